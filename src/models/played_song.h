#pragma once

#include "models/relate_song_to_playlist.h"
#include "models/song.h"
#include "util/music_key.h"

#include <QList>
#include <QString>

// What a song's music comes to where it is played — alone, or at an entry of a set list — worked
// out once from the song, the entry (if any) and this computer's spelling, passed in as plain
// values. Every sheet, next-song line, running-order row, PDF and ChordPro file reads it here, so
// that no two of them can disagree:
// - each stored value is read by MusicRanges' reading rule (out of range: not known);
// - the key shift is held within −7 … +7;
// - the capo is the entry's own when it has one, else the song's;
// - the key texts, long and short, say the shift of a song whose key is not known (「キー +5」).
class PlayedSong
{
public:
    PlayedSong() = default;
    // A song on its own, moved by `keyShift` (a song screen's own shift), with its own capo.
    PlayedSong(const Song &song, qint64 keyShift, ChordSpelling spelling);
    // A song at an entry of a set: the entry's key shift, capo (−1: the song's own) and note.
    PlayedSong(const Song &song, const RelateSongToPlaylist &entry, ChordSpelling spelling);

    // The song with its music as read (values out of range as not known).
    const Song &song() const { return m_song; }
    int keyShift() const { return m_key.keyShift(); }
    // The capo played here: 0 (none) … 11.
    int capo() const { return m_key.capo(); }
    // The entry's own capo (−1: the song's), as the entry holds it.
    int entryCapo() const { return m_entryCapo; }
    const QString &note() const { return m_note; }
    ChordSpelling spelling() const { return m_spelling; }
    // The key, the shapes and how every chord is moved and spelt.
    const SheetKey &key() const { return m_key; }
    int tempo() const { return m_song.tempo; }
    const QString &timeSignature() const { return m_song.timeSignature; }
    int lengthSeconds() const { return m_song.lengthSeconds; }

    // The sheet's heading, on the first page and the paper's header:
    // 「キー G → A・カポ 2（G の形）・テンポ 120・4/4」, 「キー +5・テンポ 96」 without a key.
    QString heading() const;
    // The same, shorter, for the viewers' bottom bar: 「G → A・カポ 2・テンポ 120・4/4」.
    QString compactHeading() const;
    // For a line about this song from another (the next-song text): 「A・カポ 2」, 「キー +2」.
    QString shortText() const;
    // The key as a running order names it: "G → A", "A" when not moved, 「キー +2」 (the shift) when
    // the song's key is not known.
    QString keyText() const;
    // The capo, tempo and length as a running order's columns show them: "2", "120", "3:45"; empty
    // when none or not known.
    QString capoText() const;
    QString tempoText() const;
    QString lengthText() const;
    // A running-order row's details in one line: "G → A・カポ 2・3:45".
    QString detailText() const;

    // How long `songs` play together: 「合計 48:30」, with 「（長さ不明の 2 曲を除く）」 when some
    // lengths are not known; empty when none is known. The same words on screen and on paper.
    static QString totalLengthText(const QList<PlayedSong> &songs);
    // The same for lengths already added up: `seconds` known, `unknown` songs without one.
    static QString totalLengthText(qint64 seconds, qsizetype unknown);

private:
    Song m_song;
    SheetKey m_key;
    int m_entryCapo = -1;
    QString m_note;
    ChordSpelling m_spelling = ChordSpelling::Auto;
};
