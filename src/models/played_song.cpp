/*
 * Turns a song, alone or as a set-list entry, into the values and texts shown for it. The
 * constructors do the deciding: they pass the song through the reading rules and settle key shift
 * and capo in m_key. The text methods then only format what is stored, and the static ones add up
 * the lengths of a list.
 */
#include "models/played_song.h"

#include "util/music_ranges.h"
#include "util/song_heading.h"

#include <QStringList>

namespace {

// The song's music by the reading rule, whatever the song came from (the library has read it so
// already; a screen's properties or a file may not have).
Song readMusic(Song song)
{
    // Starts from what the song already carries, and each reader gets the same variable, so one
    // value covers all five fields.
    unsigned outOfRange = static_cast<unsigned>(song.outOfRange);
    song.musicKey = MusicRanges::readKey(song.musicKey, &outOfRange);
    song.capo = MusicRanges::readCapo(song.capo, &outOfRange);
    song.tempo = MusicRanges::readTempo(song.tempo, &outOfRange);
    song.timeSignature = MusicRanges::readTimeSignature(song.timeSignature, &outOfRange);
    song.lengthSeconds = MusicRanges::readLength(song.lengthSeconds, &outOfRange);
    song.outOfRange = static_cast<int>(outOfRange);
    return song;
}

} // namespace

// m_key is built from the cleaned m_song, not from the parameter, so m_song has to stay declared
// before it in the class: members are initialised in declaration order.
PlayedSong::PlayedSong(const Song &song, qint64 keyShift, ChordSpelling spelling)
    : m_song(readMusic(song))
    , m_key(m_song.musicKey, KeyShift::clamp(keyShift), m_song.capo, spelling)
    , m_spelling(spelling)
{
}

PlayedSong::PlayedSong(const Song &song, const RelateSongToPlaylist &entry, ChordSpelling spelling)
    : m_song(readMusic(song))
    , m_entryCapo(MusicRanges::readEntryCapo(entry.capo))
    , m_note(MusicRanges::readNote(entry.note))
    , m_spelling(spelling)
{
    // A negative entry capo leaves the choice to the song: with a song capo of 3, -1 gives 3,
    // while 0 is a real choice and gives 0.
    m_key = SheetKey(m_song.musicKey, KeyShift::clamp(entry.songKey), m_entryCapo >= 0 ? m_entryCapo : m_song.capo,
                     spelling);
}

QString PlayedSong::heading() const
{
    return SongHeading::text(m_key, m_song.tempo, m_song.timeSignature);
}

QString PlayedSong::compactHeading() const
{
    return SongHeading::compactText(m_key, m_song.tempo, m_song.timeSignature);
}

QString PlayedSong::shortText() const
{
    return m_key.shortText();
}

QString PlayedSong::keyText() const
{
    if (!m_key.original().isValid())
        return QStringLiteral("キー ") + KeyShift::text(m_key.keyShift());
    if (m_key.original() == m_key.sounding())
        return m_key.sounding().displayName();
    return m_key.original().displayName() + QStringLiteral(" → ") + m_key.sounding().displayName();
}

QString PlayedSong::capoText() const
{
    return capo() > 0 ? QString::number(capo()) : QString();
}

QString PlayedSong::tempoText() const
{
    return m_song.tempo > 0 ? QString::number(m_song.tempo) : QString();
}

QString PlayedSong::lengthText() const
{
    return SongLength::text(m_song.lengthSeconds);
}

QString PlayedSong::detailText() const
{
    QStringList parts{keyText()};
    if (capo() > 0)
        parts << QStringLiteral("カポ ") + capoText();
    // An empty length is dropped before joining, as it would leave a trailing "・".
    parts << lengthText();
    parts.removeAll(QString());
    return parts.join(u'・');
}

QString PlayedSong::totalLengthText(const QList<PlayedSong> &songs)
{
    qint64 seconds = 0;
    qsizetype unknown = 0;
    // Lengths of 200, 0 and 100 give 300 seconds and one unknown song.
    for (const PlayedSong &song : songs) {
        if (song.lengthSeconds() > 0)
            seconds += song.lengthSeconds();
        else
            ++unknown;
    }
    return totalLengthText(seconds, unknown);
}

QString PlayedSong::totalLengthText(qint64 seconds, qsizetype unknown)
{
    // Without a known length there is no total to show, even when `unknown` is above zero.
    if (seconds <= 0)
        return {};
    // The 64-bit sum is capped at INT_MAX so that it fits the cast to int.
    QString text = QStringLiteral("合計 ") + SongLength::text(static_cast<int>(std::min<qint64>(seconds, INT_MAX)));
    if (unknown > 0)
        text += QStringLiteral("（長さ不明の %1 曲を除く）").arg(unknown);
    return text;
}
