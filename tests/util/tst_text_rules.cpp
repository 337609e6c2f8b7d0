/*
 * Checks how TextRules counts and cuts characters as a reader sees them, cleans up an edit of a
 * one-line field, and carries an edit of the displayed text back into the stored text. Each slot
 * ending in _data fills a table, and the slot of the same name without that ending runs once per
 * row and fetches the columns by name, so names and types must agree between the two. The rows
 * share only the constant strings below.
 */
#include "util/text_rules.h"

#include <QTest>

using namespace TextRules;

class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void countsCharactersAsSeen_data();
    void countsCharactersAsSeen();
    void oneLineEdits_data();
    void oneLineEdits();
    void untouchedTextComesBackExactly_data();
    void untouchedTextComesBackExactly();
    void editsKeepWhatWasNotTouched_data();
    void editsKeepWhatWasNotTouched();
};

// One code point but two UTF-16 units in a QString, so 60 of them have size() 120 and must still
// count as 60.
static const QString guitar = QStringLiteral("🎸");
static const QString eAcute = QStringLiteral("e\u0301"); // e and a combining accent
// Three emoji held together by two zero-width joiners: 2 + 1 + 2 + 1 + 2 = 8 units that count as
// one character.
static const QString family = QStringLiteral("👨\u200d👩\u200d👧");

void TestTextRules::countsCharactersAsSeen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("leftCount");
    QTest::addColumn<QString>("left");

    QTest::newRow("empty") << QString() << 0 << 3 << QString();
    QTest::newRow("Latin and Japanese") << QStringLiteral("ab曲") << 3 << 2 << QStringLiteral("ab");
    QTest::newRow("surrogate pairs are one each") << guitar.repeated(60) << 60 << 50 << guitar.repeated(50);
    QTest::newRow("a combining accent belongs to its letter") << eAcute + eAcute << 2 << 1 << eAcute;
    QTest::newRow("a joined emoji is one") << family + "x" << 2 << 1 << family;
    QTest::newRow("CR LF is one") << QStringLiteral("a\r\nb") << 3 << 2 << QStringLiteral("a\r\n");
}

void TestTextRules::countsCharactersAsSeen()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, leftCount);
    QFETCH(QString, left);
    QCOMPARE(characterCount(text), count);
    QCOMPARE(leftCharacters(text, leftCount), left);
}

// The limit is in characters as seen, the cursor in UTF-16 units, so the two part as soon as an
// emoji or a combining accent is involved.
void TestTextRules::oneLineEdits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cursor");

    QTest::newRow("typing is kept") << "ab" << "abc" << 100 << "abc" << 3;
    // CR LF gives one space, but LF followed by CR is no pair: LF, CR and the line separator give
    // three. The cursor is 2 + 1 + 2 + 1 + 2 + 3 + 1 = 12.
    QTest::newRow("pasted line breaks and tabs become spaces")
        << "" << QStringLiteral("曲A\r\n曲B\tタブ\n\r\u2028x") << 100 << QStringLiteral("曲A 曲B タブ   x") << 12;
    // With a limit of -1 nothing is cut. The cursor stands after the inserted "1 2", before the
    // old "b".
    QTest::newRow("pasted in the middle, cursor after it") << "ab" << "a1\n2b" << -1 << "a1 2b" << 4;
    QTest::newRow("60 guitars fit a limit of 100") << "" << guitar.repeated(60) << 100 << guitar.repeated(60) << 120;
    // The "a" takes one of the 100 characters, which leaves 99 guitars; the cursor is 1 + 99 * 2 =
    // 199.
    QTest::newRow("cut at 100 characters, never in a pair")
        << "a" << "a" + guitar.repeated(120) << 100 << "a" + guitar.repeated(99) << 199;
    QTest::newRow("a combining accent is not cut from its letter")
        << "x" << "x" + eAcute.repeated(3) << 2 << "x" + eAcute << 3;
    QTest::newRow("a full field takes nothing more") << QString(100, 'x') << QString(100, 'x') + "y" << 100
                                                     << QString(100, 'x') << 100;
    // Both emoji begin with the same high surrogate. A comparison unit by unit would count that
    // half as unchanged and split the new emoji, so the edit has to start at 2 and end at 4.
    QTest::newRow("an insertion next to an emoji of the same high half stays whole")
        << "ab" + guitar << "ab" + QStringLiteral("🎹") + guitar << 100 << "ab" + QStringLiteral("🎹") + guitar << 4;
    QTest::newRow("an over-long field may shrink") << QString(150, 'x') << QString(149, 'x') << 100
                                                   << QString(149, 'x') << 149;
    // The insertion is dropped whole, and the cursor goes back to where it was tried, at 0.
    QTest::newRow("an over-long field does not grow")
        << QString(150, 'x') << "y" + QString(150, 'x') << 100 << QString(150, 'x') << 0;
    // The three characters replaced leave room for three new ones, so "12345" is cut to "123" and
    // the length stays 150.
    QTest::newRow("replacing in an over-long field keeps its length at most")
        << "abc" + QString(147, 'x') << "12345" + QString(147, 'x') << 100 << "123" + QString(147, 'x') << 3;
    QTest::newRow("untouched tabs outside the edit stay") << "a\tb" << "a\tbc" << 100 << "a\tbc" << 4;
}

void TestTextRules::oneLineEdits()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QFETCH(int, cursor);
    const FieldEdit edit = oneLineEdit(before, after, limit);
    QCOMPARE(edit.text, kept);
    QCOMPARE(edit.cursor, cursor);
}

void TestTextRules::untouchedTextComesBackExactly_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR LF") << "[C]\r\n[nextpage]\r\n[G]\r\n" << "[C]\n[nextpage]\n[G]\n";
    QTest::newRow("lone CR") << "a\rb" << "a\nb";
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << "a\nb\nc";
    QTest::newRow("no-break space") << QStringLiteral("A\u00a0B") << "A B";
    // CR CR LF is a lone CR and then a CR LF pair, so it shows as two line ends.
    QTest::newRow("mixed, ending in an empty line") << QStringLiteral("x\r\ny\nz\r\r\n") << "x\ny\nz\n\n";
    QTest::newRow("empty") << "" << "";
}

void TestTextRules::untouchedTextComesBackExactly()
{
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QCOMPARE(shownText(raw), shown);
    // The shown text alone cannot tell which line end or space stood where; the merge has to take
    // that from raw.
    QCOMPARE(mergeEditedText(raw, shown), raw);
}

void TestTextRules::editsKeepWhatWasNotTouched_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("stored");

    QTest::newRow("a changed line keeps the CR LF of every line")
        << "[C]\r\n[nextpage]\r\n[G]\r\n[Am]" << "[C]\n[nextpage]\n[G7]\n[Am]" << "[C]\r\n[nextpage]\r\n[G7]\r\n[Am]";
    QTest::newRow("two separate edits: the lines between keep their ends")
        << "a\r\nb\r\nc\r\nd\r\ne" << "A\nb\nc\nd\nE" << "A\r\nb\r\nc\r\nd\r\nE";
    QTest::newRow("a typed line takes the usual line end")
        << "a\r\nb\r\nc" << "a\nnew\nb\nc" << "a\r\nnew\r\nb\r\nc";
    // The lone CR goes with the line it ended, and the lines around it keep their CR LF.
    QTest::newRow("a removed line") << "a\r\nb\rc\r\nd" << "a\nc\nd" << "a\r\nc\r\nd";
    // The change lies inside a single line, so keeping whole untouched lines is not enough: the
    // spaces on both sides of "X " must survive too.
    QTest::newRow("a no-break space outside the change stays")
        << QStringLiteral("A\u00a0B C\u00a0D") << "A B X C D" << QStringLiteral("A\u00a0B X C\u00a0D");
    QTest::newRow("separators of untouched lines stay")
        << QStringLiteral("a\u2028b\u2029c\rd") << "a\nb\nC\nd" << QStringLiteral("a\u2028b\u2029C\rd");
    // There is no line end to copy from, so the new one stays LF.
    QTest::newRow("text added at the end of a text without line ends") << "abc" << "abc\nd" << "abc\nd";
    QTest::newRow("everything replaced") << "x\r\ny" << "1\n2\n3" << "1\r\n2\r\n3";
}

void TestTextRules::editsKeepWhatWasNotTouched()
{
    QFETCH(QString, raw);
    QFETCH(QString, edited);
    QFETCH(QString, stored);
    QCOMPARE(mergeEditedText(raw, edited), stored);
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_text_rules.moc"
