/*
 * Converts between a song's stored music and what its form shows or takes in. The key lists and
 * keyIndex share one order, with the "none" row ahead of MusicKey::all(), so an index from one
 * fits the others. The typed texts are read by MusicRanges, and withMusic puts the form's values
 * into a song.
 */
#include "views/songs/song_music_form.h"

#include "util/music_ranges.h"
#include "util/chord_source_util.h"
#include "util/music_key.h"

namespace {
const QString noneText = QStringLiteral("なし");
}

QStringList SongMusicForm::keyNames()
{
    QStringList names{noneText};
    for (const MusicKey &key : MusicKey::all())
        names << key.displayName();
    return names;
}

QStringList SongMusicForm::keyValues()
{
    // The empty value pairs with the "none" row of keyNames(); both loops must walk the same list
    // to stay aligned.
    QStringList values{QString()};
    for (const MusicKey &key : MusicKey::all())
        values << key.chartName();
    return values;
}

int SongMusicForm::keyIndex(const QString &musicKey)
{
    const MusicKey key = MusicKey::parse(musicKey);
    if (!key.isValid())
        return 0;
    const QList<MusicKey> all = MusicKey::all();
    // The picker lists each key once, in its usual spelling: "A#" is found as "Bb".
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).pitch() == key.pitch() && all.at(i).isMinor() == key.isMinor())
            return static_cast<int>(i) + 1;
    return 0;
}

QStringList SongMusicForm::timeSignatures()
{
    return {noneText, QStringLiteral("2/4"), QStringLiteral("3/4"), QStringLiteral("4/4"), QStringLiteral("6/8"),
            QStringLiteral("12/8")};
}

QString SongMusicForm::lengthText(int seconds)
{
    return MusicRanges::lengthText(seconds);
}

int SongMusicForm::parseLength(const QString &text)
{
    return MusicRanges::parseLength(text).value_or(-1);
}

QString SongMusicForm::normalizedDigits(const QString &text)
{
    // NFKC folds more than digits: a full-width "４：０５" becomes "4:05", colon included.
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

bool SongMusicForm::isTimeSignature(const QString &text)
{
    return MusicRanges::timeSignatureInRange(text.trimmed());
}

int SongMusicForm::parseTempo(const QString &text)
{
    return MusicRanges::parseTempo(text).value_or(-1);
}

Song SongMusicForm::withMusic(Song song, const QVariantMap &edits)
{
    // Presence is tested apart from the value, so an edit to 0 or to an empty text still replaces
    // the old one.
    const auto has = [&edits](const char *key) { return edits.contains(QString::fromLatin1(key)); };
    const auto value = [&edits](const char *key) { return edits.value(QString::fromLatin1(key)); };
    if (has("musicKey"))
        song.musicKey = value("musicKey").toString();
    if (has("capo"))
        song.capo = value("capo").toInt();
    if (has("tempo"))
        song.tempo = value("tempo").toInt();
    if (has("timeSignature")) {
        const QString time = value("timeSignature").toString().trimmed();
        // The picker's "none" label is display text only; it is stored as an empty time signature.
        song.timeSignature = time == noneText ? QString() : time;
    }
    if (has("lengthSeconds"))
        song.lengthSeconds = value("lengthSeconds").toInt();
    return song;
}

QString SongMusicForm::shapesToSounding(const QString &source, int capo, const QString &musicKey)
{
    // A key without accidentals (or none) leaves the moved chords in sharps.
    return ChordSourceUtil::moveSource(source, capo, MusicKey::parse(musicKey).accidentals());
}

bool SongMusicForm::hasChords(const QString &source)
{
    // Moves the chart up by one as a trial; a text that comes out the same holds no chord to move.
    return ChordSourceUtil::moveSource(source, 1) != source;
}
