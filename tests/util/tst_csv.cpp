/*
 * Holds the CSV writer and reader and the UTF-8 validator to exact results with Qt Test. A slot
 * ending in _data fills a table, and Qt runs the slot of the same name once per row. Written rows
 * are checked in both directions, since the expected text must also read back as the same records;
 * the reading table adds looser input such as LF-only files and unclosed quotes. A seeded random
 * test then joins the parts: write, encode, validate, decode and read back.
 */
#include "util/csv.h"
#include "util/utf8_validation.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using Records = QList<QStringList>;

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void writesExactly_data();
    void writesExactly();
    void reads_data();
    void reads();
    void roundTripsRandomLibraries();
    void findsInvalidUtf8_data();
    void findsInvalidUtf8();
};

static const QStringList header{"ID", "SONG NAME", "ARTIST NAME", "SCORE"};

// A row belongs here only if its text reads back to the same records, because writesExactly() also
// runs the reader on it. Input that reads well but would be written differently goes into
// reads_data().
void TestCsv::writesExactly_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty library: header alone, no line end") << Records{header} << "ID,SONG NAME,ARTIST NAME,SCORE";
    QTest::newRow("multi-line source quoted, LF kept inside")
        << Records{header, {"id-1", "Song", "Ann", "[C|G]\n[Am]\n"}}
        << "ID,SONG NAME,ARTIST NAME,SCORE\r\nid-1,Song,Ann,\"[C|G]\n[Am]\n\"";
    // The last field is a single quote character and comes out as four: one opens the field, two
    // stand for the character, one closes it.
    QTest::newRow("inner quotes doubled") << Records{{"a", "He said \"hi\"", "\""}} << "a,\"He said \"\"hi\"\"\",\"\"\"\"";
    QTest::newRow("number-like and spaced fields unquoted") << Records{{"1973", " lead", "trail ", ""}}
                                                             << "1973, lead,trail ,";
    QTest::newRow("comma and CR force quotes") << Records{{"a,b", "c\rd", "e"}} << "\"a,b\",\"c\rd\",e";
    QTest::newRow("Japanese text as it stands") << Records{{"曲名", "アーティスト　名"}} << "曲名,アーティスト　名";
    // Without the quotes the text would be "a" and CR LF, which reads as one record, so the second
    // would be lost.
    QTest::newRow("a lone empty field stays a record") << Records{{"a"}, {""}} << "a\r\n\"\"";
    QTest::newRow("no records") << Records{} << "";
}

void TestCsv::writesExactly()
{
    QFETCH(Records, records);
    QFETCH(QString, text);
    QCOMPARE(Csv::write(records), text);
    // Record by record from UTF-8, as the export streams it: the same bytes.
    QByteArray bytes;
    // appendRecord() is expected to add no line end, so the loop puts CR LF between records and
    // none after the last.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            bytes += "\r\n";
        QList<QByteArray> utf8;
        for (const QString &field : records.at(i))
            utf8 << field.toUtf8();
        // The views point into the byte arrays held by utf8, so that list must stay alive and
        // unchanged until appendRecord() returns.
        const QList<QByteArrayView> fields(utf8.cbegin(), utf8.cend());
        Csv::appendRecord(bytes, fields);
    }
    QCOMPARE(bytes, text.toUtf8());
    const Csv::ReadResult back = Csv::read(text);
    QCOMPARE(back.records, records);
    QCOMPARE(back.unclosedQuoteRecord, -1);
}

// unclosedQuoteRecord is the zero-based index of the record whose quote never closes, or -1. The
// literals are wrapped in qsizetype because a test row's values must have exactly the column's
// type.
void TestCsv::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Records>("records");
    QTest::addColumn<qsizetype>("unclosedQuoteRecord");

    const QStringList song{"id", "Name", "Artist", "src"};
    QTest::newRow("empty text") << "" << Records{} << qsizetype(-1);
    QTest::newRow("header only") << "ID,SONG NAME,ARTIST NAME,SCORE" << Records{header} << qsizetype(-1);
    QTest::newRow("header only, CR LF at the end makes no record")
        << "ID,SONG NAME,ARTIST NAME,SCORE\r\n" << Records{header} << qsizetype(-1);
    QTest::newRow("no header: the first song is a record like any other")
        << "id,Name,Artist,src\r\nid2,B,C,D" << Records{song, {"id2", "B", "C", "D"}} << qsizetype(-1);
    // An empty line in the middle is a record with one empty field, while a line end at the very
    // end of the text adds nothing.
    QTest::newRow("empty line between records") << "h\r\nid,Name,Artist,src\r\n\r\nx,y,z,w"
                                                << Records{{"h"}, song, {""}, {"x", "y", "z", "w"}} << qsizetype(-1);
    QTest::newRow("LF-only file") << "h1,h2\nid,Name,Artist,src\nx,y,z,w\n"
                                  << Records{{"h1", "h2"}, song, {"x", "y", "z", "w"}} << qsizetype(-1);
    QTest::newRow("mixed CR LF and LF") << "a\r\nb\nc" << Records{{"a"}, {"b"}, {"c"}} << qsizetype(-1);
    // CR ends a record only as part of CR LF. After the closing quote the lone CR and the "e" are
    // therefore appended to the same field.
    QTest::newRow("lone CR is text, unquoted and quoted") << "a\rb,\"c\rd\"\re\r\nf"
                                                          << Records{{"a\rb", "c\rd\re"}, {"f"}} << qsizetype(-1);
    QTest::newRow("CR CR LF: CR is text, CR LF ends") << "a\r\r\nb" << Records{{"a\r"}, {"b"}} << qsizetype(-1);
    QTest::newRow("quoted field at the end without line end") << "h\r\nid,Name,Artist,\"[C]\r\n[G]\""
                                                              << Records{{"h"}, {"id", "Name", "Artist", "[C]\r\n[G]"}}
                                                              << qsizetype(-1);
    QTest::newRow("quoted multi-line field with doubled quotes and commas")
        << "\"a\"\"b\",\"x,\ny\r\nz\"" << Records{{"a\"b", "x,\ny\r\nz"}} << qsizetype(-1);
    QTest::newRow("number-like cell stays text") << "1973,0012" << Records{{"1973", "0012"}} << qsizetype(-1);
    QTest::newRow("trailing comma makes an empty last field") << "a,\r\nb," << Records{{"a", ""}, {"b", ""}}
                                                              << qsizetype(-1);
    QTest::newRow("empty quoted field") << "\"\",a" << Records{{"", "a"}} << qsizetype(-1);
    // A quote opens a quoted field only as the field's first character, so the comma here still
    // separates.
    QTest::newRow("quote inside an unquoted field is text") << "ab\"cd,e\"" << Records{{"ab\"cd", "e\""}}
                                                            << qsizetype(-1);
    QTest::newRow("field not starting with a quote keeps its quotes") << " \"a,b\"" << Records{{" \"a", "b\""}}
                                                                      << qsizetype(-1);
    // Once closed, the field does not open again: the quote before "e" is text and the next comma
    // ends the field.
    QTest::newRow("text after a closing quote is appended") << "\"ab\"cd\"e,f" << Records{{"abcd\"e", "f"}}
                                                            << qsizetype(-1);
    // The comma and both line ends after the opening quote, even the final CR LF, belong to the
    // field. The index is 1 because "h" is record 0.
    QTest::newRow("unclosed quote runs to the end and is reported")
        << "h\r\na,\"b\r\nc,d\r\n" << Records{{"h"}, {"a", "b\r\nc,d\r\n"}} << qsizetype(1);
    // The two quotes after "a" make one quote character, so the text ends with the field still
    // open.
    QTest::newRow("quote closed only by its double at the very end") << "\"a\"\"" << Records{{"a\""}} << qsizetype(0);
}

void TestCsv::reads()
{
    QFETCH(QString, text);
    QFETCH(Records, records);
    QFETCH(qsizetype, unclosedQuoteRecord);
    const Csv::ReadResult result = Csv::read(text);
    QCOMPARE(result.records, records);
    QCOMPARE(result.unclosedQuoteRecord, unclosedQuoteRecord);
}

// Joins 0 to 11 pieces, the upper bound being exclusive. Neighbours can form new sequences, such
// as "\r" before "\n" or quotes side by side, and a count of 0 gives an empty field.
static QString randomText(QRandomGenerator &random)
{
    static const QStringList pieces{"a", "Z", "9", "1973", " ", "  ", "\"", "\"\"", ",", "\r", "\n", "\r\n", "\n\r",
                                    "曲", "ギター", "アーティスト", "　", "[C|G]", "{comment:x}", "😀", "é", "\t"};
    QString text;
    const int count = random.bounded(0, 12);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

void TestCsv::roundTripsRandomLibraries()
{
    // Fixed seeds make a failure repeatable, and the message further down names the seed to run
    // again.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        Records library{header};
        const int songs = random.bounded(0, 60);
        // A braced list is evaluated from left to right, so the fields draw from the generator in
        // a fixed order.
        for (int i = 0; i < songs; ++i)
            library.append({randomText(random), randomText(random), randomText(random), randomText(random)});

        const QByteArray file = Csv::write(library).toUtf8();
        QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
        // This holds even when the last field ends in CR LF, because such a field is quoted and
        // the file then ends with the quote.
        QVERIFY(!file.endsWith("\r\n"));
        QCOMPARE(Utf8::firstInvalidByte(file), -1);
        const Csv::ReadResult back = Csv::read(QString::fromUtf8(file));
        QVERIFY2(back.records == library, qPrintable(QStringLiteral("seed %1").arg(seed)));
        QCOMPARE(back.unclosedQuoteRecord, -1);
    }
}

// The expected offset is that of the first byte of the broken sequence, not of the byte where it
// breaks; -1 means valid.
void TestCsv::findsInvalidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("offset");

    QTest::newRow("empty") << QByteArray() << qsizetype(-1);
    QTest::newRow("ASCII, Japanese, 4-byte emoji") << QByteArray("a\xE6\x9B\xB2\xF0\x9F\x98\x80z") << qsizetype(-1);
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9,x") << qsizetype(3);
    QTest::newRow("stray continuation byte") << QByteArray("ab\x80") << qsizetype(2);
    // C0 AF carries the bits of U+002F, which has to be encoded as the single byte 2F.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << qsizetype(0);
    QTest::newRow("overlong three-byte") << QByteArray("x\xE0\x80\xAF") << qsizetype(1);
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << qsizetype(0);
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << qsizetype(0);
    QTest::newRow("truncated at the end") << QByteArray("ok\xE6\x9B") << qsizetype(2);
    // The letters A and B are written as escapes because a plain A after \xE6 would be read as
    // another hex digit of it.
    QTest::newRow("missing continuation") << QByteArray("\xE6\x41\x42") << qsizetype(0);
    // A decoder puts U+FFFD in place of bad bytes, so finding it in decoded text does not prove
    // that the input was broken.
    QTest::newRow("U+FFFD itself is valid") << QByteArray("\xEF\xBF\xBD") << qsizetype(-1);
    QTest::newRow("overlong four-byte zero") << QByteArray("a\xF0\x80\x80\x80") << qsizetype(1);
    QTest::newRow("overlong four-byte U+FFFF") << QByteArray("\xF0\x8F\xBF\xBF") << qsizetype(0);
    QTest::newRow("lowest four-byte U+10000 is valid") << QByteArray("\xF0\x90\x80\x80") << qsizetype(-1);
    QTest::newRow("highest U+10FFFF is valid") << QByteArray("\xF4\x8F\xBF\xBF") << qsizetype(-1);
    // No code point starts with F5 … FF, whatever follows them.
    for (int lead = 0xF5; lead <= 0xFF; ++lead) {
        // Three continuation bytes follow the lead, so the row cannot fail for being too short;
        // only the lead at offset 2 is wrong.
        QByteArray bytes("ok");
        bytes += char(lead);
        bytes += "\x80\x80\x80";
        QTest::addRow("lead byte %02X", lead) << bytes << qsizetype(2);
    }
}

void TestCsv::findsInvalidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, offset);
    QCOMPARE(Utf8::firstInvalidByte(bytes), offset);

    // Qt's own decoder must agree on whether the bytes are UTF-8 at all.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so it must come before hasError().
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for the
    // next call.
    [[maybe_unused]] const QString decoded = decoder(bytes);
    QCOMPARE(decoder.hasError(), offset >= 0);
}

QTEST_GUILESS_MAIN(TestCsv)

#include "tst_csv.moc"
