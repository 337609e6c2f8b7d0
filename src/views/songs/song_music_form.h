#pragma once

#include "models/song.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the song form needs to show and read a song's music: the keys to choose from, the time
// signatures offered, and the typed tempo and length read as numbers (see MusicFields).
class SongMusicForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The keys as the picker lists them: "なし" first, then the 24 keys by their display names
    // ("B♭", "F♯m"); keyValues() gives, at the same places, what is stored ("" and "Bb", "F#m").
    Q_INVOKABLE static QStringList keyNames();
    Q_INVOKABLE static QStringList keyValues();
    // The place of `musicKey` in those lists (0, "なし", for none or a key that is no key).
    Q_INVOKABLE static int keyIndex(const QString &musicKey);
    // "なし" and the common time signatures.
    Q_INVOKABLE static QStringList timeSignatures();
    // "4:05", "" for 0.
    Q_INVOKABLE static QString lengthText(int seconds);
    // Seconds, 0 for an empty text, -1 for a text that is no length of 0–99:59.
    Q_INVOKABLE static int parseLength(const QString &text);
    // `text` with full-width digits as their ASCII forms (as an input method types them), trimmed.
    Q_INVOKABLE static QString normalizedDigits(const QString &text);
    // Whether `text` is a time signature a song can hold ("7/8"; the empty text too).
    Q_INVOKABLE static bool isTimeSignature(const QString &text);
    // Beats per minute, 0 for an empty text, -1 for a text that is no tempo of 20–300.
    Q_INVOKABLE static int parseTempo(const QString &text);

    // A chart typed as the shapes played with `capo`, moved up to the chords that sound, as the
    // song keeps them; spelt in the accidentals of `musicKey`, the key it sounds in (sharps when
    // it has none). Comments and text rows stay as they are.
    Q_INVOKABLE static QString shapesToSounding(const QString &source, int capo, const QString &musicKey);
    // Whether the chart holds a chord that moving it would change.
    Q_INVOKABLE static bool hasChords(const QString &source);

    // `song` with the music fields `edits` holds ("musicKey", "capo", "tempo", "timeSignature",
    // "lengthSeconds"); a field missing from it stays as it is.
    static Song withMusic(Song song, const QVariantMap &edits);
};
