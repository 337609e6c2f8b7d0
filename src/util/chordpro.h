#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QStringView>

// ChordPro, the plain-text format that other chord tools read and write, to and from our songs.
// Pure and stateless: the files, the song service and the texts shown to the user live in
// ChordProService.
//
// Capo and key: our songs hold the sounding chords and the sounding key, and the capo only changes
// what the sheet shows (the shapes, a capo lower). In ChordPro {key} and the chords are the shapes
// the player fingers and the capo raises them ({key: C}{capo: 2} sounds in D). So a file gets the
// shapes: the chords and the key moved down by the capo, spelt as the sheet spells them (the
// accidentals of the key shown); reading moves the key and every chord up by the file's capo.
// A song comes back as it was (a key spelt with more accidentals than its other name comes back
// as that name), a file of another tool comes back to the same shapes.
//
// Writing: {title}, {artist} (when there is one), the song's music ({key}, {capo}, {tempo},
// {time}, {duration}, each when known), a set-list entry's note as a {comment}, then the sheet as
// laid out by ChordSourceUtil: every run of bar rows becomes one grid section in which each bar is
// one measure of four cells, comment rows become {comment: …}, text rows plain lines, page breaks
// {new_page}.
//
// Reading gives the same back (grids to bar rows, inline chords to a bar row followed by the
// lyrics, comments, page breaks, title, artist and the music) and lists every directive it does
// not carry: among them a music directive whose value our songs cannot hold (a key that is no key,
// a capo, tempo or length out of range) or that comes again in the same song (a key change), with
// its value. Music is read in the forms other tools write: {meta: key G} as {key: G}, "A minor"
// and "Amin" as Am, "120 BPM", a tempo or a length with a fraction (rounded to whole ones), a
// length as seconds, m:ss or h:mm:ss. A grid measure of more than four cells (beats) puts each
// chord into the slot of its beat (cell k of n into slot k·4/n).
//
// Text rows are written so that common readers (ChordPro, ChordSheetJS) show them as the text they
// are, and our reading gives them back exactly:
// - a row without "#", "[" and "{" as a plain line; after a U+200B ZERO WIDTH SPACE when it is
//   blank at the start or end of a sheet (readers skip those) or starts with that character: a
//   line that starts with it and holds no chords is a text row, read as written after it;
// - any other row as a comment, "{comment: …}", whose argument starts with one ZERO WIDTH SPACE
//   (an odd count of them: a text row; an even count: a comment row; half of them, rounded down,
//   are the text's own), since other readers take "#" in a lyrics line for a comment, "[" for a
//   chord and "{" for a directive, and refuse a file in which "[" or "{" is not closed.
// Old readers (chordii) look for chords even in a comment and break on a "[" that is not closed:
// in the argument of every comment we write "[" is U+2060 WORD JOINER and U+FF3B FULLWIDTH LEFT
// SQUARE BRACKET, and a WORD JOINER of the text two of them; reading turns them back.
// Directive arguments are written with "\\", "\{" and "\}" for a backslash and braces, as
// ChordSheetJS reads them (it refuses a lone backslash), and read back the same way.
namespace ChordPro {

struct Song
{
    QString name;
    QString artist;
    QString source;
    // The music, as our songs hold it (see Song): the key as a chart writes it ("Bb"; empty: not
    // known), the capo (0: none), the tempo (0: not known), the time signature, the length in
    // seconds (0: not known).
    QString key {};
    int capo = 0;
    int tempo = 0;
    QString time {};
    int duration = 0;
    // A set-list entry's note, written as a comment row at the top of the song's sheet (and read
    // back as that row: reading never fills it).
    QString note {};

    friend bool operator==(const Song &, const Song &) = default;
};

// Something in a file that our songs cannot hold, with how often it occurred.
struct Dropped
{
    enum class Kind {
        Directive,   // a directive we do not carry: `name` is its name as written, in lower case
        GridMargin,  // text before the first or after the last bar line of a grid row
        Chord,       // an inline chord that our bars hold as an empty slot ("[/]", "[.]"): `name`
                     // is it as written
        Measure,     // a grid measure whose chords could not each keep the slot of their beat
                     // (more than four, or two on the beats of one slot): they were moved up to
                     // the next free slots, the ones past the fourth into the fourth. `name` is
                     // the measure's cells as written, joined with blanks.
    };
    Kind kind = Kind::Directive;
    QString name;
    qsizetype count = 0;
    // A music directive refused for its value (no key, a capo out of range, a second key in the
    // song, …): the value as written. Counted apart from the same directive with another value.
    QString value {};

    friend bool operator==(const Dropped &, const Dropped &) = default;
};

struct ReadResult
{
    // Songs in the order of the file. A stretch of the file without a title, an artist, a line
    // or a page break (such as the blank end after a last {new_song}) is no song.
    QList<Song> songs;
    // In the order of first occurrence.
    QList<Dropped> dropped;
};

// One song as a ChordPro text, its chords moved by keyShift semitones (a playlist entry's key),
// and its {key} with them; both then moved down by its capo (the shapes).
QString write(const Song &song, int keyShift = 0);
// Several songs in one file, separated by {new_song}; each with its own key shift.
QString write(const QList<Song> &songs, const QList<int> &keyShifts);

// Reads a whole file's text (a leading byte-order mark is skipped). Never fails: what it cannot
// read is carried as text or listed in `dropped`.
ReadResult read(QStringView text);

// A file name for a song, without folder: "name - artist.chordpro" (or "name.chordpro"), every
// character that some file system refuses (control characters, < > : " / \ | ? *) replaced by
// "_", no leading or trailing space or dot, no name that Windows reserves for a device, at most
// 120 UTF-16 units before the extension and 255 bytes in all as the file system stores the name
// (cut between characters as the user sees them). Never empty, never a path.
QString fileName(const QString &name, const QString &artist);
// `fileName`, or "… (2).chordpro", "… (3).chordpro" … when `taken` already holds it; compared
// without case, because Windows and macOS do. Adds the chosen name to `taken` (folded).
QString uniqueFileName(const QString &name, const QString &artist, QSet<QString> &taken);

} // namespace ChordPro
