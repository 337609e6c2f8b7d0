/*
 * Checks that ChordPro::write() and ChordPro::read() carry songs to ChordPro text and back. Most
 * tables fix one direction: a sheet with the exact file text expected, or a file with the song and
 * the list of dropped items expected. Round trips over random songs, over all keys with all capos
 * and over fixture files then join the two. A recurring rule is that a song holds its key and
 * chords as they sound, while a file holds the shapes played under the capo, so writing moves
 * chords down by the capo and reading moves them up.
 */
#include "util/chord_source_util.h"
#include "util/chordpro.h"
#include "util/music_key.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using ChordPro::Dropped;

// Lets a whole Song be a column type in the table of reads().
Q_DECLARE_METATYPE(ChordPro::Song)

namespace {

// The files compared here begin with this line, as write() puts the title first. The default name
// matches the "S" given to most test songs.
QString head(const QString &name = "S") { return "{title: " + name + "}\n"; }

QString fixture(const char *name)
{
    // CHORDPRO_FIXTURES has to be defined by the build as a string literal, since it is joined to
    // "/" at compile time.
    QFile file(QStringLiteral(CHORDPRO_FIXTURES "/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return QString::fromUtf8(file.readAll());
}

// How common ChordPro readers show a line outside a grid, as far as a text row goes: nothing when
// they show something else or refuse the whole file. Their rules (ChordPro 6, ChordSheetJS 15):
// - chordii 4.5 looks for chords in a comment too and breaks on a "[" that is not closed;
// - "{comment: …}" shows its argument, trimmed; in it "\\", "\{" and "\}" stand for the
//   character after the backslash, any other backslash makes ChordSheetJS refuse the file, and a
//   brace not so written ends or breaks the directive;
// - in a lyrics line "#" starts a comment (ChordPro at the start, ChordSheetJS anywhere), "["
//   a chord, "{" a directive and "%{" an expression (ChordSheetJS anywhere), and ChordSheetJS
//   refuses a file in which "[" or "{" is not closed; "]", "}", "|" and "\" are text.
std::optional<QString> shownByOtherReaders(const QString &line)
{
    // The dot has to match everything because an argument may hold a carriage return or U+2028.
    // The pattern takes one blank after the colon and leaves further ones in the argument.
    static const QRegularExpression comment(QStringLiteral("^\\{(?:comment|c): ?(.*)\\}$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch match = comment.match(line); match.hasMatch()) {
        const QString argument = match.captured(1);
        QString shown;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument[i];
            // Escaped braces are stepped over below, so a brace seen here is a bare one. "[" has
            // no escape at all, which is why write() has to replace it with another character.
            if (c == u'{' || c == u'}' || c == u'[')
                return std::nullopt;
            if (c == u'\\') {
                // A backslash counts only before a backslash or a brace; one at the very end, or
                // before any other character, makes the file unreadable for some readers.
                if (i + 1 == argument.size() || !QStringView(u"\\{}").contains(argument[i + 1]))
                    return std::nullopt;
                // Moves on to the escaped character, which the line below then adds: "\{x\}" is
                // shown as "{x}".
                ++i;
            }
            shown += argument[i];
        }
        return shown.trimmed();
    }
    if (line.contains(u'#') || line.contains(u'[') || line.contains(u'{'))
        return std::nullopt;
    return line;
}

// A text as a reader shows it to the eye: without zero width spaces and word joiners, a full-width
// bracket for a bracket, trimmed.
QString visible(QString text)
{
    // Applied to both sides of a comparison, so a row that itself contains these marks or a
    // full-width bracket still compares equal.
    return text.remove(QChar(0x200B)).remove(QChar(0x2060)).replace(QChar(0xFF3B), u'[').trimmed();
}

// What the sheet shows: the rows of every page.
QList<ChordSourceUtil::Page> shown(const QString &source) { return ChordSourceUtil::layoutSheet(source, 0); }

} // namespace

// The slots follow Qt Test's pairing, x_data with x. Most rows are checked against whole texts or
// whole songs, so a change in either direction of the mapping shows up in several tests at once.
class TestChordPro : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void otherReadersShowTextRows_data();
    void otherReadersShowTextRows();
    void titleAndArtistKeepTheirBraces();
    void reportsWhatItDoesNotCarry();
    void transposesForAPlaylistEntry();
    void carriesTheSongsMusic();
    void readsMusicDirectives_data();
    void readsMusicDirectives();
    void writesSeveralSongs();
    void roundTripsRandomSongs();
    void readsOtherToolsFiles();
    void namesFiles_data();
    void namesFiles();
    void keepsFileNamesApart();
    void capoMovesTheFilesShapes_data();
    void capoMovesTheFilesShapes();
    void everyKeyAndCapoRoundTrips();
    void writesTheShapesOfTheKeyPlayed();
    void readsGridBeats_data();
    void readsGridBeats();
};

// One line of the sheet (or a few) and what the file holds after the title.
void TestChordPro::writes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("sheet");

    // Builds the expected section: the widest row's number of measures times four cells, then rows
    // that each end in their own line feed.
    const auto grid = [](int measures, const QString &rows) {
        return QStringLiteral("{start_of_grid: %1x4}\n").arg(measures) + rows + "{end_of_grid}\n";
    };
    QTest::newRow("one slot") << "[C]" << grid(1, "| C . . . |\n");
    QTest::newRow("two slots") << "[C|G]" << grid(1, "| C G . . |\n");
    QTest::newRow("first and fourth") << "[F|||G]" << grid(1, "| F . . G |\n");
    QTest::newRow("first and third, empty fourth") << "[C||G|]" << grid(1, "| C . G . |\n");
    QTest::newRow("four slots") << "[C|G|Am|F]" << grid(1, "| C G Am F |\n");
    QTest::newRow("empty bar") << "[]" << grid(1, "| . . . . |\n");
    // The slots past the fourth are joined with "~", so the measure still has four cells and
    // reading can split them again.
    QTest::newRow("pieces beyond four join the fourth cell") << "[C|D|E|F|G|A]" << grid(1, "| C D E F~G~A |\n");
    QTest::newRow("spaces inside a piece dropped") << "[C | G7 sus]" << grid(1, "| C G7sus . . |\n");
    // The count in the header is 3 from the last row, although the rows before it have two
    // measures and one.
    QTest::newRow("N is the widest row of the section")
        << "[C][G]\n[Am]\n[F][C][G]" << grid(3, "| C . . . | G . . . |\n| Am . . . |\n| F . . . | C . . . | G . . . |\n");
    QTest::newRow("text ends a section, a new one starts")
        << "[C]\nla\n[G][D]" << grid(1, "| C . . . |\n") + "la\n" + grid(2, "| G . . . | D . . . |\n");
    QTest::newRow("comment") << "{comment:Intro}" << "{comment: Intro}\n";
    // The captured text is " a\b} [C] {b", which starts with a blank; with the one written after
    // the colon that makes two. The backslash is doubled, the braces are escaped, and "[" becomes
    // a word joiner and a full-width bracket.
    QTest::newRow("comment: only the captured text; braces escaped")
        << "x {comment: a\\b} [C] {b} y" << "{comment:  a\\\\b\\} \u2060\uFF3BC] \\{b}\n";
    QTest::newRow("text rows, Japanese, inner blank kept") << "歌詞　です\n\nB" << "歌詞　です\n\nB\n";
    // The line feed before the marker leaves an empty row at the end of page one, hence the blank
    // line in the file.
    QTest::newRow("page break") << "A\n[nextpage]\nB" << "A\n\n{new_page}\nB\n";
    QTest::newRow("page break inside a line") << "A[nextpage]\nB" << "A\n{new_page}\nB\n";
    // Written plainly, this row would be read as the song's title. The zero width space at the
    // start of the comment marks it as a text row for reading.
    QTest::newRow("text that reads as a directive is a marked comment")
        << "{title: not a title}" << "{comment: " + QString(QChar(0x200B)) + "\\{title: not a title\\}}\n";
    // Reading skips blank lines around the sheet, so the first and last empty rows would be lost
    // without a mark; the one between A and B needs none.
    QTest::newRow("blank lines at the edges are escaped, inner ones not")
        << "\nA\n\nB\n" << QString(QChar(0x200B)) + "\nA\n\nB\n" + QChar(0x200B) + "\n";
    QTest::newRow("empty sheet") << "" << QString(QChar(0x200B)) + "\n";
    // A "%" in the first cell would be read back as "repeat the measure before", so it is written
    // as an empty cell. In the fourth cell it stays.
    QTest::newRow("slash and dot pieces are empty cells; a leading % is no repeat")
        << "[%|/|.|%]" << grid(1, "| . . . % |\n");
}

void TestChordPro::writes()
{
    QFETCH(QString, source);
    QFETCH(QString, sheet);
    QCOMPARE(ChordPro::write({"S", "", source}), head() + sheet);
}

// A file, and the song that is read from it.
void TestChordPro::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ChordPro::Song>("song");

    const auto sheet = [](const QString &source) { return ChordPro::Song{"S", "", source}; };
    QTest::newRow("grid cells to slots, trailing empties dropped")
        << head() + "{start_of_grid: 2x4}\n| C . G . | C G Am F |\n{end_of_grid}\n" << sheet("[C||G][C|G|Am|F]");
    QTest::newRow("empty measure") << head() + "{sog}\n| . . . . |\n{eog}" << sheet("[]");
    QTest::newRow("slash is empty") << head() + "{sog}\n| C / / G |\n{eog}" << sheet("[C|||G]");
    // "%" copies G, so the measures so far are C, G, G, and "%%" on the next row repeats the last
    // two of them, G and G.
    QTest::newRow("% repeats the measure, %% the two before")
        << head() + "{sog}\n| C . . . | G . . . | % |\n| %% |\n{eog}" << sheet("[C][G][G]\n[G][G]");
    QTest::newRow("% with nothing before is an empty bar") << head() + "{sog}\n| % |\n{eog}" << sheet("[]");
    // A tilde opens further pieces at its place: "F~G" in the fourth cell gives pieces four and
    // five, and "A~B C" gives three pieces from two cells.
    QTest::newRow("tilde gives further pieces") << head() + "{sog}\n| C . . F~G |\n| A~B C |\n{eog}"
                                                << sheet("[C|||F|G]\n[A|B|C]");
    // "Intro" and "end" stand outside the bar lines and are dropped. The 2 glued to ":|" belongs
    // to the bar line and is not taken for a chord.
    QTest::newRow("bar line kinds, glued bar lines, margins dropped")
        << head() + "{start_of_grid shape=\"1+4x4+1\"}\nIntro ||: C . . . :|2 G . . . |. end\n|Am|D|\n{eog}"
        << sheet("[C][G]\n[Am][D]");
    QTest::newRow("blank lines inside a grid skipped, text kept")
        << head() + "{sog}\n| C |\n\nsolo ad lib\n{eog}" << sheet("[C]\nsolo ad lib");
    // One blank after the colon is removed and the rest is kept, so two blanks before f leave one.
    QTest::newRow("comment forms")
        << head() + "{comment: a}\n{c:b}\n{comment_italic: c}\n{ci: d}\n{cb: e}\n{comment:  f }"
        << sheet("{comment:a}\n{comment:b}\n{comment:c}\n{comment:d}\n{comment:e}\n{comment: f }");
    QTest::newRow("page breaks") << head() + "A\n{new_page}\nB\n{np}\nC" << sheet("A[nextpage]\nB[nextpage]\nC");
    QTest::newRow("title and artist forms")
        << "{t:Name}\n{artist: Ann}\nx" << ChordPro::Song{"Name", "Ann", "x"};
    QTest::newRow("subtitle is the artist") << "{title: N}\n{st: Bob}" << ChordPro::Song{"N", "Bob", ""};
    QTest::newRow("artist wins over an earlier subtitle")
        << "{title: N}\n{subtitle: Live}\n{artist: Bob}" << ChordPro::Song{"N", "Bob", ""};
    // The chords of a line become one bar row above its lyrics. Where nothing but blanks remains,
    // as around [G], no lyrics row follows.
    QTest::newRow("inline chords: a bar row, then the lyrics")
        << head() + "[Am]lyrics [F]more\n[C]\n  [G]  \n" << sheet("[Am][F]\nlyrics more\n[C]\n[G]");
    QTest::newRow("inline chord with a bar line inside") << head() + "[C|G]la" << sheet("[C|G]\nla");
    QTest::newRow("blank lines around the sheet skipped, CR LF read")
        << "{title: S}\r\n\r\nA\r\n\r\nB\r\n\r\n" << sheet("A\n\nB");
    QTest::newRow("directive names in any case, blanks around")
        << "  {TITLE: S}  \n{Comment: x}" << sheet("{comment:x}");
    QTest::newRow("escaped line is text as written") << head() + QChar(0x200B) + "{key: G}" << sheet("{key: G}");
    // In a sheet, a comment wins over bars, so a chord that spelt one out would turn the whole row
    // into a comment row.
    QTest::newRow("chords that spell a comment lose their braces")
        << head() + "{sog}\n| {comment:x} } . . |\n{eog}" << sheet("[comment:x|]");
    // "[nextpage]" followed by a line feed is a page marker in a sheet. The blank added after the
    // bar keeps the row a bar row.
    QTest::newRow("a row ending in [nextpage] stays a bar row")
        << head() + "{sog}\n| nextpage |\n{eog}\nB" << sheet("[nextpage] \nB");
    // A "]" inside a piece would close the bar too early. After it is removed, "]." is just ".",
    // an empty cell.
    QTest::newRow("a right bracket in a chord is dropped") << head() + "{sog}\n| C] ]. G |\n{eog}" << sheet("[C||G]");
    QTest::newRow("no title: empty name") << "[C]x" << ChordPro::Song{"", "", "[C]\nx"};
    // A backslash before a backslash or brace is an escape; before another character, as in "\y",
    // it stands for itself.
    QTest::newRow("escapes in directive arguments")
        << "{title: a\\\\b\\}}\n{artist: \\{x\\y}\n{comment: c\\}d}" << ChordPro::Song{"a\\b}", "{x\\y", "{comment:c}d}"};
    // One leading zero width space marks a text row and is removed. Two mean a comment whose text
    // starts with one, and three a text row that starts with one.
    QTest::newRow("comment marked as a text row")
        << head() + "{comment: \u200B# note}\n{c:\u200B\u200Bkept}\n{comment: \u200B\u200B\u200Bx}"
        << sheet("# note\n{comment:\u200Bkept}\n\u200Bx");
    QTest::newRow("a marked text row with chords is read as a line")
        << head() + "{comment: \u200B[C~]la}" << sheet("[C]\nla");
}

void TestChordPro::reads()
{
    QFETCH(QString, text);
    QFETCH(ChordPro::Song, song);
    const ChordPro::ReadResult result = ChordPro::read(text);
    // The whole song is compared after this, so music fields the table does not mention have to
    // keep their defaults.
    QCOMPARE(result.songs.size(), 1);
    QCOMPARE(result.songs[0], song);
}

// A text row, the line we write for it, and that line read by other tools and by ours: other
// readers show the row's text, ours gives the row back exactly.
void TestChordPro::otherReadersShowTextRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("line");

    const QString zw(QChar(0x200B));
    const auto marked = [&](const QString &argument) { return "{comment: " + zw + argument + "}"; };
    QTest::newRow("hash first") << "# note" << marked("# note");
    QTest::newRow("hash after blanks") << "   # note" << marked("   # note");
    QTest::newRow("hash inside") << "C# の形で" << marked("C# の形で");
    QTest::newRow("a directive") << "{key: G}" << marked("\\{key: G\\}");
    QTest::newRow("a title") << "{title: fake}" << marked("\\{title: fake\\}");
    // The row's own zero width space is written twice and the mark adds a third, so reading can
    // tell the two uses apart.
    QTest::newRow("a directive after a zero width space")
        << zw + "{key: G}" << "{comment: " + zw + zw + zw + "\\{key: G\\}}";
    QTest::newRow("unclosed bracket") << "lyric [ unclosed" << marked("lyric \u2060\uFF3B unclosed");
    // A "[" is written as one word joiner and a full-width bracket. A word joiner of the text
    // itself is doubled, which keeps the same two characters typed by hand from coming back as
    // "[".
    QTest::newRow("word joiners and a full-width bracket of the text")
        << "[\u2060\uFF3B\u2060" << marked("\u2060\uFF3B\u2060\u2060\uFF3B\u2060\u2060");
    QTest::newRow("unclosed brace") << "x { y" << marked("x \\{ y");
    QTest::newRow("an expression") << "100%{x} off" << marked("100%\\{x\\} off");
    // The backslash is doubled here only because the braces make this row a comment; in the plain
    // line of the next row it stays single.
    QTest::newRow("backslash beside braces") << "a\\b {c}" << marked("a\\\\b \\{c\\}");
    QTest::newRow("closing marks alone are plain") << "] and } | \\ alone" << "] and } | \\ alone";
    QTest::newRow("zero width space first, plain") << zw + "x" << zw + zw + "x";
    QTest::newRow("line separators inside stay") << "x {\u2028y\rz" << marked("x \\{\u2028y\rz");
    QTest::newRow("Japanese lyrics plain") << "歌詞　です" << "歌詞　です";
}

void TestChordPro::otherReadersShowTextRows()
{
    QFETCH(QString, row);
    QFETCH(QString, line);
    QCOMPARE(ChordPro::write({"S", "", row}), head() + line + "\n");
    const std::optional<QString> shown = shownByOtherReaders(line);
    QVERIFY2(shown.has_value(), qPrintable(line));
    // Other readers show the substitutes that write() uses, so both texts are reduced to what the
    // eye sees. Our own reader has to give the row back exactly, which the next check covers.
    QCOMPARE(visible(*shown), visible(row));
    QCOMPARE(ChordPro::read(head() + line + "\n").songs.value(0).source, row);
}

void TestChordPro::titleAndArtistKeepTheirBraces()
{
    const ChordPro::Song song{"AC\\DC {live}", "x}y", "la"};
    const QString file = ChordPro::write(song);
    QCOMPARE(file, "{title: AC\\\\DC \\{live\\}}\n{artist: x\\}y}\nla\n");
    QCOMPARE(ChordPro::read(file).songs, QList<ChordPro::Song>{song});
}

void TestChordPro::reportsWhatItDoesNotCarry()
{
    // The text mixes what is taken with what is not: a second title, a key that does not exist,
    // two chorus blocks, a grid margin and a second capo.
    const ChordPro::ReadResult result = ChordPro::read(QString(
        "{title: A}\n{title: again}\n{key: H}\n{soc}\n[C]la\n{eoc}\n{soc}\n{sog}\nA | C |\n{eog}\n{eoc}\n{capo: 2}\n"
        "{capo: 3}"));
    // Equal items are merged and counted, in the order of their first appearance: both {soc} lines
    // make one entry with 2. A refused key or capo also keeps its value.
    const QList<Dropped> expected{
        {Dropped::Kind::Directive, "title", 1},        {Dropped::Kind::Directive, "key", 1, "H"},
        {Dropped::Kind::Directive, "soc", 2},          {Dropped::Kind::Directive, "eoc", 2},
        {Dropped::Kind::GridMargin, "", 1},            {Dropped::Kind::Directive, "capo", 1, "3"},
    };
    QCOMPARE(result.dropped, expected);
    // What stands inside a chorus is carried all the same; so is the first capo (the chords were
    // its shapes).
    QCOMPARE(result.songs.value(0).source, "[D]\nla\n[D]");
    // The first capo stays, and it explains the source above: the file's C under capo 2 sounds as
    // D.
    QCOMPARE(result.songs.value(0).capo, 2);

    QVERIFY(ChordPro::read(QString("{title: Clean}\n[C]x")).dropped.isEmpty());

    // A slash or a dot as an inline chord becomes an empty slot, and is named.
    const ChordPro::ReadResult slashes = ChordPro::read(QString("{title: A}\n[C|/]la [.]x [ / ]y"));
    QCOMPARE(slashes.dropped, (QList<Dropped>{{Dropped::Kind::Chord, "/", 2}, {Dropped::Kind::Chord, ".", 1}}));
    // "[C|/]" ends in an empty slot, which is dropped, leaving [C]; the two other chords become
    // empty bars of their own.
    QCOMPARE(slashes.songs.value(0).source, "[C][][]\nla x y");
}

void TestChordPro::transposesForAPlaylistEntry()
{
    // The shift of 2 moves bar chords with their bass notes, G/B to A/C#, but leaves the comment
    // alone, although "Am" in it looks like a chord.
    QCOMPARE(ChordPro::write({"S", "", "{comment:Am stays}\n[C|G/B||Bb]\nA"}, 2),
             head() + "{comment: Am stays}\n{start_of_grid: 1x4}\n| D A/C# . C |\n{end_of_grid}\nA\n");
}

void TestChordPro::writesSeveralSongs()
{
    // The shifts go by position: the first song moves up 1 and the second stays.
    const QString text = ChordPro::write({{"A", "x", "[C]"}, {"B", "", "la"}}, {1, 0});
    QCOMPARE(text, "{title: A}\n{artist: x}\n{start_of_grid: 1x4}\n| C# . . . |\n{end_of_grid}\n"
                   "{new_song}\n{title: B}\nla\n");
    // A closing {ns} with only blank lines after it must not add a third, empty song.
    const ChordPro::ReadResult back = ChordPro::read(text + "{ns}\n\n");
    QCOMPARE(back.songs, (QList<ChordPro::Song>{{"A", "x", "[C#]"}, {"B", "", "la"}}));
}

// Any song of ours comes back with the same name, artist and sheet text, when it keeps to what
// the mapping expresses: pieces without blanks, "~", "." and "/", and no empty trailing piece.
void TestChordPro::roundTripsRandomSongs()
{
    QRandomGenerator random(15);
    // The list has chords with a bass note, brackets, Japanese text and dots inside, and "%",
    // which is special as a first cell.
    const QStringList chords{"C", "G", "Am", "F#m7", "Bb", "D/F#", "E7(#9)", "コード", "N.C.", "%"};
    // Most of these words need an escape, a mark or care at the edges when written as text, a
    // title or a comment.
    const QStringList words{"歌詞", "さくら", "la", " ", "　", "{x}", "[", "Ünïcödé", "😀", "#", "\\", "}", "\u200B"};
    const auto text = [&](int maxWords) {
        QString t;
        for (int i = random.bounded(maxWords + 1); i > 0; --i)
            t += words[random.bounded(words.size())];
        return t;
    };
    for (int round = 0; round < 500; ++round) {
        QStringList lines;
        for (int l = random.bounded(1, 12); l > 0; --l) {
            // The cases 3 and 4 both fall to the default, so about two rows in five are bar rows.
            switch (random.bounded(5)) {
            case 0:
                lines << "{comment:" + text(3) + "}";
                break;
            case 1:
                lines << text(4);
                break;
            case 2:
                lines << "[nextpage]";
                break;
            default: {
                QString row;
                for (int b = random.bounded(1, 5); b > 0; --b) {
                    QStringList pieces;
                    for (int p = random.bounded(7); p > 0; --p)
                        pieces << (random.bounded(3) == 0 ? QString() : chords[random.bounded(chords.size())]);
                    // A leading % reads back as a repeat; an empty last piece is dropped.
                    if (!pieces.isEmpty() && pieces.front() == "%")
                        pieces.front() = "C";
                    // Reading drops empty slots at the end of a measure, so "[C||]" would come
                    // back as "[C]"; such rows are trimmed before the comparison.
                    while (!pieces.isEmpty() && pieces.back().isEmpty())
                        pieces.removeLast();
                    row += "[" + pieces.join('|') + "]";
                }
                lines << row;
            }
            }
        }
        // "[nextpage]" without a line feed after it is a bar, and comes back as "[nextpage] ".
        if (lines.back() == "[nextpage]")
            lines.back() = "[C]";
        const ChordPro::Song song{text(3), random.bounded(2) ? text(2) : QString(),
                                  lines.join('\n')};
        const QString file = ChordPro::write(song);
        const ChordPro::ReadResult back = ChordPro::read(file);
        QVERIFY2(back.songs.size() == 1, qPrintable(file));
        // A file of our own must be read without losing anything, even when the song holds braces,
        // brackets and hashes.
        QVERIFY2(back.dropped.isEmpty(), qPrintable(file));
        QVERIFY2(back.songs[0] == song, qPrintable(file));
        // Writing the song that was read must give the same file, so export and import can be
        // repeated without drift.
        QCOMPARE(ChordPro::write(back.songs[0]), file);
    }
}

void TestChordPro::readsOtherToolsFiles()
{
    {
        const ChordPro::ReadResult r = ChordPro::read(fixture("inline_lyrics.cho"));
        QCOMPARE(r.songs.size(), 1);
        QCOMPARE(r.songs[0].name, "夜明けのうた");
        QCOMPARE(r.songs[0].artist, "青空バンド");
        // The line starting with "#" is a remark to other tools but is kept here as a text row, so
        // nothing of the file disappears.
        QCOMPARE(r.songs[0].source, "# A song typed in a text editor: chords over the lyrics, as most songbooks do it.\n"
                                    "\n[G][D]\n朝が来る まえに\n[Em][C]\nひかりを さがして\n\n{comment:サビ}\n"
                                    "[C][G/B]\nla la la");
        QCOMPARE(r.songs[0].key, "G");
        QCOMPARE(r.dropped, QList<Dropped>());
        const QList<ChordSourceUtil::Page> pages = shown(r.songs[0].source);
        // Row 2 is the first bar row, after the remark and the blank line; its two bars come from
        // the chords over the first lyrics line.
        QCOMPARE(pages[0][2].bars.size(), 2);
        QCOMPARE(pages[0][2].bars[1][0], "D");
    }
    {
        const ChordPro::ReadResult r = ChordPro::read(fixture("grid_crlf.chopro"));
        // Capo 2: the shapes sound a tone higher.
        ChordPro::Song grid{"Grid Song", "Trio", "[D][D][A|E||Bm]\n[G][A|E||Bm][G]"};
        grid.capo = 2;
        QCOMPARE(r.songs, (QList<ChordPro::Song>{grid}));
        // The only loss is the text beside the bar lines; capo, key and chords are all taken into
        // the song.
        QCOMPARE(r.dropped, (QList<Dropped>{{Dropped::Kind::GridMargin, "", 1}}));
    }
    {
        const ChordPro::ReadResult r = ChordPro::read(fixture("chorus.chordpro"));
        ChordPro::Song chorus{"Chorus Style", "Band",
                              "Verse line without chords\n[F][C]\nSing it loud[nextpage]\n{comment:fade out}"};
        chorus.tempo = 120;
        QCOMPARE(r.songs, (QList<ChordPro::Song>{chorus, {"Second", "", "[Am]\nonly"}}));
        QCOMPARE(r.dropped, (QList<Dropped>{{Dropped::Kind::Directive, "define", 1},
                                            {Dropped::Kind::Directive, "start_of_chorus", 1},
                                            {Dropped::Kind::Directive, "end_of_chorus", 1}}));
    }
    QCOMPARE(ChordPro::read(fixture("bom.cho")).songs.value(0).name, "With BOM");

    // Whatever a foreign file held, what we write of it reads back to the same file.
    for (const char *name : {"inline_lyrics.cho", "grid_crlf.chopro", "chorus.chordpro"}) {
        const ChordPro::ReadResult first = ChordPro::read(fixture(name));
        // The first writing may differ from the foreign file, so the comparison starts from our
        // own text: reading and writing that must change nothing.
        const QString written = ChordPro::write(first.songs, {});
        QCOMPARE(ChordPro::write(ChordPro::read(written).songs, {}), written);
    }
}

void TestChordPro::namesFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("file");

    QTest::newRow("name and artist") << "夜明け" << "青空" << "夜明け - 青空.chordpro";
    QTest::newRow("no artist") << "Song" << "" << "Song.chordpro";
    QTest::newRow("unsafe characters") << "a/b\\c:d*e?f\"g<h>i|j\tk" << "" << "a_b_c_d_e_f_g_h_i_j_k.chordpro";
    // Slashes become "_" first and leading dots are then removed, so "../../etc/passwd" can only
    // name a file within the chosen folder.
    QTest::newRow("no way out of the folder") << "../../etc/passwd" << "" << "_.._etc_passwd.chordpro";
    QTest::newRow("dots and blanks at the ends") << " ..hidden. " << "" << "hidden.chordpro";
    QTest::newRow("nothing left") << "..." << "" << "無題.chordpro";
    QTest::newRow("empty") << "" << "" << "無題.chordpro";
    QTest::newRow("device name of Windows") << "con" << "" << "_con.chordpro";
    QTest::newRow("long name cut") << QString(200, 'x') << "" << QString(120, 'x') + ".chordpro";
    // 119 letters and an emoji of two UTF-16 units make 121. A cut at 120 would leave half of the
    // pair, so the emoji goes as a whole.
    QTest::newRow("no half surrogate pair") << QString(119, 'x') + "😀" << "" << QString(119, 'x') + ".chordpro";
    // 255 bytes of UTF-8 is what the common file systems take as a name, extension included.
    const QString yo = QStringLiteral("夜");
    // The extension takes 9 of the 255 bytes, leaving 246. 45 characters of 3 bytes make 135, the
    // separator 3, and 36 more characters 108: exactly 246.
    QTest::newRow("Japanese name cut by its bytes") << yo.repeated(45) << QStringLiteral("空").repeated(40)
                                                    << yo.repeated(45) + " - " + QStringLiteral("空").repeated(36) + ".chordpro";
    // 81 characters take 243 bytes; "e" and one accent would fill the 246 but lose the second
    // accent, so the whole accented letter is dropped.
    QTest::newRow("never inside a character") << yo.repeated(81) + "e\u0301\u0301" << ""
                                              << yo.repeated(81) + ".chordpro";
    // The blank is byte 244 and the next character would end at 247, so the cut falls after the
    // blank, which is then removed too.
    QTest::newRow("a cut name ends in no blank") << yo.repeated(81) + " " + yo.repeated(5) << ""
                                                 << yo.repeated(81) + ".chordpro";
}

void TestChordPro::namesFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, artist);
    QFETCH(QString, file);
    QCOMPARE(ChordPro::fileName(name, artist), file);
}

void TestChordPro::keepsFileNamesApart()
{
    // Each call adds the name it returns to taken, so the results below depend on the order of the
    // calls.
    QSet<QString> taken;
    QCOMPARE(ChordPro::uniqueFileName("Song", "", taken), "Song.chordpro");
    // Names that differ only in case count as the same, because some file systems treat them so;
    // the third call therefore has to go on to (3).
    QCOMPARE(ChordPro::uniqueFileName("song", "", taken), "song (2).chordpro");
    QCOMPARE(ChordPro::uniqueFileName("Song", "", taken), "Song (3).chordpro");
    QCOMPARE(ChordPro::uniqueFileName("a/b", "", taken), "a_b.chordpro");
    // The names are compared after unsafe characters are replaced: "a/b" has already taken "a_b".
    QCOMPARE(ChordPro::uniqueFileName("a_b", "", taken), "a_b (2).chordpro");
}

// The song's music is written after its title and artist, and read back into the song.
void TestChordPro::carriesTheSongsMusic()
{
    ChordPro::Song song{"Song", "Artist", "[C|G]\nla"};
    song.key = "Bb";
    song.capo = 3;
    song.tempo = 96;
    song.time = "6/8";
    song.duration = 245;
    const QString file = ChordPro::write(song);
    // The file's key is G, not Bb: three semitones down for the capo. The duration of 245 seconds
    // is written as 4 minutes and 5 seconds.
    QVERIFY2(file.startsWith("{title: Song}\n{artist: Artist}\n{key: G}\n{capo: 3}\n{tempo: 96}\n{time: 6/8}\n"
                             "{duration: 4:05}\n"),
             qPrintable(file));
    const ChordPro::ReadResult read = ChordPro::read(file);
    QCOMPARE(read.dropped, QList<Dropped>());
    QCOMPARE(read.songs, (QList<ChordPro::Song>{song}));

    // Only what is known is written; a playlist entry's shift moves the key with the chords (Bb up 2
    // is C, played as A shapes at fret 3).
    const ChordPro::Song plain{"Plain", "", "[C]"};
    QVERIFY(!ChordPro::write(plain).contains("{key") && !ChordPro::write(plain).contains("{capo"));
    QVERIFY(ChordPro::write(song, 2).contains("{key: A}\n"));
    QCOMPARE(ChordPro::read(ChordPro::write(plain)).songs, (QList<ChordPro::Song>{plain}));

    // Music after the last song has no song to go to: it is listed, not lost silently.
    const ChordPro::ReadResult trailing = ChordPro::read(QString("{title: T}\n[C]\n{new_song}\n{tempo: 90}\n{capo: 1}\n"));
    QCOMPARE(trailing.songs.size(), 1);
    // The capo after {new_song} must not reach back to the finished song, whose chords would then
    // move.
    QCOMPARE(trailing.songs[0].capo, 0);
    QCOMPARE(trailing.dropped,
             (QList<Dropped>{{Dropped::Kind::Directive, "tempo", 1, "90"}, {Dropped::Kind::Directive, "capo", 1, "1"}}));
}

// What other tools write: each value our songs can hold is taken, the others are listed.
void TestChordPro::readsMusicDirectives_data()
{
    QTest::addColumn<QString>("directive");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("capo");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("dropped");
    QTest::newRow("key with a flat sign") << "{key: B♭m}" << "Bbm" << 0 << 0 << "" << 0 << "";
    QTest::newRow("key, no blank") << "{key:F#}" << "F#" << 0 << 0 << "" << 0 << "";
    QTest::newRow("no key") << "{key: H}" << "" << 0 << 0 << "" << 0 << "key: H";
    QTest::newRow("key A minor") << "{key: A minor}" << "Am" << 0 << 0 << "" << 0 << "";
    QTest::newRow("key Amin") << "{key: Amin}" << "Am" << 0 << 0 << "" << 0 << "";
    QTest::newRow("key Eb major") << "{key: Eb major}" << "Eb" << 0 << 0 << "" << 0 << "";
    // "Am" is already minor, so the extra word makes the value unreadable as a key; it is listed
    // rather than half used.
    QTest::newRow("key Am minor") << "{key: Am minor}" << "" << 0 << 0 << "" << 0 << "key: Am minor";
    QTest::newRow("capo 11") << "{capo: 11}" << "" << 11 << 0 << "" << 0 << "";
    QTest::newRow("capo 12") << "{capo: 12}" << "" << 0 << 0 << "" << 0 << "capo: 12";
    QTest::newRow("capo in words") << "{capo: two}" << "" << 0 << 0 << "" << 0 << "capo: two";
    QTest::newRow("tempo") << "{tempo: 300}" << "" << 0 << 300 << "" << 0 << "";
    QTest::newRow("tempo too slow") << "{tempo: 19}" << "" << 0 << 0 << "" << 0 << "tempo: 19";
    QTest::newRow("tempo with a fraction, rounded") << "{tempo: 120.5}" << "" << 0 << 121 << "" << 0 << "";
    QTest::newRow("tempo in BPM") << "{tempo: 120 BPM}" << "" << 0 << 120 << "" << 0 << "";
    QTest::newRow("tempo in words") << "{tempo: fast}" << "" << 0 << 0 << "" << 0 << "tempo: fast";
    QTest::newRow("time") << "{time: 12/8}" << "" << 0 << 0 << "12/8" << 0 << "";
    QTest::newRow("time 0/0") << "{time: 0/0}" << "" << 0 << 0 << "" << 0 << "time: 0/0";
    QTest::newRow("time in full-width digits") << "{time: ４/４}" << "" << 0 << 0 << "" << 0 << "time: ４/４";
    QTest::newRow("time in words") << "{time: waltz}" << "" << 0 << 0 << "" << 0 << "time: waltz";
    QTest::newRow("duration in seconds") << "{duration: 245}" << "" << 0 << 0 << "" << 245 << "";
    QTest::newRow("duration in seconds with a fraction") << "{duration: 21.2005}" << "" << 0 << 0 << "" << 21 << "";
    QTest::newRow("duration as m:ss") << "{duration: 3:07}" << "" << 0 << 0 << "" << 187 << "";
    // 1 hour, 2 minutes and 5 seconds: 3600 + 120 + 5 = 3725.
    QTest::newRow("duration as h:mm:ss") << "{duration: 1:02:05}" << "" << 0 << 0 << "" << 3725 << "";
    QTest::newRow("duration with seconds past 59") << "{duration: 3:75}" << "" << 0 << 0 << "" << 0 << "duration: 3:75";
    // 99:59 is 5999 seconds, so 6000 is the first value refused.
    QTest::newRow("duration over 99:59") << "{duration: 6000}" << "" << 0 << 0 << "" << 0 << "duration: 6000";
    // Key G under capo 3 sounds as Bb, which is what the song stores. The meta form has to give
    // the same result as the short directives.
    QTest::newRow("meta forms") << "{meta: key G}\n{meta: capo 3}\n{meta: tempo 120}\n{meta: time 3/4}\n{meta: duration 4:05}"
                                << "Bb" << 3 << 120 << "3/4" << 245 << "";
    QTest::newRow("meta we do not carry") << "{meta: album Live}" << "" << 0 << 0 << "" << 0 << "meta: album Live";
    // A song has a single key: the first one stays and the later one is listed with its value.
    QTest::newRow("a key change") << "{key: G}\n[G]\n{key: A}" << "G" << 0 << 0 << "" << 0 << "key: A";
}

void TestChordPro::readsMusicDirectives()
{
    QFETCH(QString, directive);
    QFETCH(QString, key);
    QFETCH(int, capo);
    QFETCH(int, tempo);
    QFETCH(QString, time);
    QFETCH(int, duration);
    QFETCH(QString, dropped);
    const ChordPro::ReadResult read = ChordPro::read(QString("{title: T}\n" + directive + "\n[C]"));
    QCOMPARE(read.songs.size(), 1);
    const ChordPro::Song song = read.songs.first();
    QCOMPARE(song.key, key);
    QCOMPARE(song.capo, capo);
    QCOMPARE(song.tempo, tempo);
    QCOMPARE(song.time, time);
    QCOMPARE(song.duration, duration);
    // The table's text "key: H" is split at the first ": " into the directive's name and its
    // value. An empty text means that nothing may be listed.
    QList<Dropped> listed;
    if (!dropped.isEmpty())
        listed.append({Dropped::Kind::Directive, dropped.section(": ", 0, 0), 1, dropped.section(": ", 1)});
    QCOMPARE(read.dropped, listed);
}

// A file's {key} and chords are the shapes under its capo; the song holds them as they sound.
void TestChordPro::capoMovesTheFilesShapes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("source");

    QTest::newRow("capo 0: as written") << "{key: G}\n[G]la [D/F#]x" << "G" << "[G][D/F#]\nla x";
    QTest::newRow("D shapes at fret 2 sound in E") << "{key: D}\n{capo: 2}\n[D]la" << "E" << "[E]\nla";
    // The capo stands last, yet the chords before it move as well, so the shift can be applied
    // only once the whole song has been read.
    QTest::newRow("capo after the chords, grid with slash chords")
        << "{key: C}\n{sog}\n| C . G/B . | Am . F . |\n{eog}\n{capo: 2}" << "D" << "[D||A/C#][Bm||G]";
    QTest::newRow("into sharps") << "{key: G}\n{capo: 4}\n[G|C|D]\n[Em]" << "B" << "[B|E|F#]\n[G#m]";
    // Am up 1 is Bbm, a key with flats, so the F chord becomes Gb and not F#.
    QTest::newRow("minor into flats") << "{key: Am}\n{capo: 1}\n[Am]a [Dm]b [E7]c [F]d" << "Bbm"
                                      << "[Bbm][Ebm][F7][Gb]\na b c d";
    // E up 11 semitones is Eb, one semitone below; the chords follow and are spelt with flats.
    QTest::newRow("capo 11") << "{key: E}\n{capo: 11}\n[E|A|B7]" << "Eb" << "[Eb|Ab|Bb7]";
    QTest::newRow("A shapes at fret 3 sound in C") << "{key: A}\n{capo: 3}\n[A|D|E|F#m]" << "C" << "[C|F|G|Am]";
    QTest::newRow("flat shapes") << "{key: Db}\n{capo: 7}\n[Db|Gb|Ab/C]" << "Ab" << "[Ab|Db|Eb/G]";
    QTest::newRow("no key: the chords move all the same") << "{capo: 5}\n[C|G]\n{comment: [C] stays}"
                                                          << "" << "[F|C]\n{comment:[C] stays}";
    QTest::newRow("long forms") << "{meta: key Bb}\n{meta: capo 3}\n[Bb]" << "Db" << "[Db]";
}

void TestChordPro::capoMovesTheFilesShapes()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, source);
    const ChordPro::ReadResult read = ChordPro::read(head() + file);
    QCOMPARE(read.dropped, QList<Dropped>());
    QCOMPARE(read.songs.size(), 1);
    const ChordPro::Song song = read.songs[0];
    QCOMPARE(song.key, key);
    QCOMPARE(song.source, source);

    // Written again, the song gives the file's shapes, key and capo: read without the capo, both
    // files hold the same chords.
    const QString written = ChordPro::write(song);
    QCOMPARE(ChordPro::read(written).songs, QList<ChordPro::Song>{song});
    // Matches both {capo: 3} and {meta: capo 3}. With the line removed, reading leaves the chords
    // where the file has them, which makes the shapes of the two files comparable.
    static const QRegularExpression capo(QStringLiteral("\\{(meta: )?capo:? \\d+\\}\n?"));
    const ChordPro::Song shapes = ChordPro::read(QString(head() + file).remove(capo)).songs.value(0);
    const ChordPro::Song writtenShapes = ChordPro::read(QString(written).remove(capo)).songs.value(0);
    QCOMPARE(writtenShapes.key, shapes.key);
    QCOMPARE(writtenShapes.source, shapes.source);
}

// Every key in every capo: a song of chords of its key goes out as the shapes a capo lower and
// comes back unchanged.
void TestChordPro::everyKeyAndCapoRoundTrips()
{
    for (const MusicKey &key : MusicKey::all()) {
        const QString inC = key.isMinor() ? "[Am|Dm|E7][F|G/B]\nla\n[C]" : "[C|F|G7/B][Am|Dm7|Em]\nla\n[F]";
        // The pitch of the template's own key: 9 for A minor, 0 for C. For E minor, pitch 4, the
        // template moves by 4 - 9 = -5.
        const int from = key.isMinor() ? 9 : 0;
        ChordPro::Song song{"S", "", ChordSourceUtil::moveSource(inC, key.pitch() - from, key.accidentals())};
        song.key = key.chartName();
        for (int capo = 0; capo <= 11; ++capo) {
            song.capo = capo;
            const QString file = ChordPro::write(song);
            const MusicKey shapes = key.shifted(-capo);
            QVERIFY2(file.contains("{key: " + shapes.chartName() + "}\n"), qPrintable(file));
            QCOMPARE(file.contains("{capo:"), capo > 0);
            // The chords are the shapes: the chart moved down by the capo.
            const ChordPro::Song asShapes = ChordPro::read(QString(file).remove(QRegularExpression("\\{capo: \\d+\\}\n"))).songs.value(0);
            // The expected shapes are moved from the template in a single step, independent of the
            // route that write() took through the sounding key.
            QCOMPARE(asShapes.source, ChordSourceUtil::moveSource(inC, shapes.pitch() - from, shapes.accidentals()));
            // With its capo line kept, the same file has to give back the sounding chords in their
            // original spelling, for each of the twelve capos.
            QCOMPARE(ChordPro::read(file).songs, QList<ChordPro::Song>{song});
        }
    }
}

// A song in A with capo 2 is played as G shapes: the file says so. A set-list entry writes the
// shapes of the key it is played in, with its own capo, and its note on top.
void TestChordPro::writesTheShapesOfTheKeyPlayed()
{
    ChordPro::Song song{"S", "", "[A|D|E]"};
    song.key = "A";
    song.capo = 2;
    QCOMPARE(ChordPro::write(song), head() + "{key: G}\n{capo: 2}\n{start_of_grid: 1x4}\n| G C D . |\n{end_of_grid}\n");

    // Moved up 2 into B, capo 4 for this set: G shapes again; the note leads the sheet.
    song.capo = 4;
    song.note = "ゆっくり {x} [y";
    // Up 2 makes A into B, and capo 4 takes B down to G, so the shapes equal those above although
    // both numbers differ.
    const QString entry = ChordPro::write(QList<ChordPro::Song>{song}, {2});
    QCOMPARE(entry, head() + "{key: G}\n{capo: 4}\n{comment: ゆっくり \\{x\\} \u2060\uFF3By}\n{start_of_grid: 1x4}\n| G C D . |\n"
                             "{end_of_grid}\n");
    const ChordPro::Song back = ChordPro::read(entry).songs.value(0);
    // G shapes under capo 4 are read as B. The entry's shift is now part of the key and chords,
    // and the note has become an ordinary comment row.
    QCOMPARE(back.key, "B");
    QCOMPARE(back.source, "{comment:ゆっくり {x} [y}\n[B|E|F#]");

    // The key and the chords are spelt alike: into flats, and from a key stored with sharps.
    song.note.clear();
    song.capo = 0;
    QVERIFY(ChordPro::write(QList<ChordPro::Song>{song}, {-2}).contains("{key: G}"));
    // Down 7 from A gives D, and the chords A, D, E become D, G, A.
    const QString flats = ChordPro::write(QList<ChordPro::Song>{song}, {-7});
    QVERIFY2(flats.contains("{key: D}") && flats.contains("| D G A . |"), qPrintable(flats));
    const QString intoEb = ChordPro::write(QList<ChordPro::Song>{{"S", "", "[C|F|G|Ab]"}}, {3});
    QVERIFY2(intoEb.contains("| D# G# A# B |"), qPrintable(intoEb));  // no key: sharps, as the sheet shows them
    // A# and Bb are the same pitch. The file is spelt in Bb, and the chords A# and D# are respelt
    // with it.
    ChordPro::Song sharpKey{"S", "", "[A#|D#|F|Gm]"};
    sharpKey.key = "A#";
    const QString bflat = ChordPro::write(sharpKey);
    QVERIFY2(bflat.contains("{key: Bb}\n") && bflat.contains("| Bb Eb F Gm |"), qPrintable(bflat));
    ChordPro::Song moved{"S", "", "[C|F|G7|Am]"};
    moved.key = "C";
    // The key decides the spelling: in C up 3 the chords come out as Eb, Ab and Bb7, while the
    // song without a key above gets D#, G# and A#.
    const QString eflat = ChordPro::write(QList<ChordPro::Song>{moved}, {3});
    QVERIFY2(eflat.contains("{key: Eb}\n") && eflat.contains("| Eb Ab Bb7 Cm |"), qPrintable(eflat));
}

// Grid cells are beats: a measure of more than four puts each chord into the slot of its beat, and
// says which measures it had to squeeze.
void TestChordPro::readsGridBeats_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("merged");

    // Six cells share four slots. The fifth cell starts at 4/6 of the measure, past the half but
    // before three quarters, so Am goes into the third slot.
    QTest::newRow("6/8: beats 1 and 5") << "| C . . . Am . |" << "[C||Am]" << "";
    QTest::newRow("6/8: beats 1 and 4") << "| C . . G . . |" << "[C||G]" << "";
    QTest::newRow("eighths") << "| C . G . Am . F . | D . . . . . . Em |" << "[C|G|Am|F][D|||Em]" << "";
    // C and G both fall into the first quarter of the measure. They take slots one and two in
    // order, and the measure is listed with its cells because their beats are lost.
    QTest::newRow("two chords on one slot's beats") << "| C G . . Am . |" << "[C|G|Am]" << "C G . . Am .";
    // Six chords cannot keep their beats in four slots, so each becomes a piece in order and the
    // measure is listed.
    QTest::newRow("more than four chords") << "| C D E F G A |" << "[C|D|E|F|G|A]" << "C D E F G A";
    QTest::newRow("four cells as before") << "| C . . G~A |" << "[C|||G|A]" << "";
}

void TestChordPro::readsGridBeats()
{
    QFETCH(QString, row);
    QFETCH(QString, source);
    QFETCH(QString, merged);
    const ChordPro::ReadResult read = ChordPro::read(head() + "{start_of_grid}\n" + row + "\n{end_of_grid}\n");
    QCOMPARE(read.songs.value(0).source, source);
    QList<Dropped> dropped;
    // An empty third column means that the beats fitted, and then the list of dropped items must
    // be empty too.
    if (!merged.isEmpty())
        dropped.append({Dropped::Kind::Measure, merged, 1});
    QCOMPARE(read.dropped, dropped);
}

QTEST_APPLESS_MAIN(TestChordPro)
#include "tst_chordpro.moc"
