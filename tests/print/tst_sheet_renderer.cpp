// Chord sheets on paper, checked through the PDF's own text (poppler's pdftotext, as a reader
// would select and search it) and fonts (pdffonts).
#include "app/app_setup.h"
#include "file_size_limit.h"
#include "print/sheet_renderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

namespace {

QString runPoppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s is missing: `scripts/install-deps test` installs poppler-utils", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, in reading order, in compatibility normal form (NFKC), as a PDF viewer's
// search compares it (exact characters are checked by everyKanjiAndKanaComesBackAsItself).
QStringList pageTexts(const QString &pdf)
{
    QStringList pages = runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

const QRegularExpression whiteSpace(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);

// The PDF's text as pdftotext gives it back, exactly (no normal form), without any white space.
QString plainText(const QString &pdf)
{
    QString text = runPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.remove(whiteSpace);
    return text;
}

// The characters of JIS X 0208 rows `first` … `last` (row 4 hiragana, 5 katakana, 16–47 the
// level-1 kanji), in table order.
QString jisRows(int first, int last)
{
    QStringDecoder eucJp("EUC-JP");
    if (!eucJp.isValid())
        qFatal("no EUC-JP decoder (Qt without ICU)");
    QString characters;
    for (int row = first; row <= last; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            const char bytes[2] = {char(0xA0 + row), char(0xA0 + cell)};
            const QString c = eucJp.decode(QByteArrayView(bytes, 2));
            if (c.size() == 1 && c != QChar::ReplacementCharacter)
                characters += c;
        }
    }
    return characters;
}

// Each of `words` appears in `text`, in this order; the failure names the first one out of place.
// A song with its texts, printed in the given key shift.
PrintedSong printed(const QString &name, const QString &artist, const QString &source, int keyShift)
{
    PrintedSong printed;
    printed.song.songName = name;
    printed.song.artistName = artist;
    printed.song.source = source;
    printed.keyShift = keyShift;
    return printed;
}

void verifyInOrder(const QString &text, const QStringList &words)
{
    qsizetype at = 0;
    for (const QString &written : words) {
        const QString word = written.normalized(QString::NormalizationForm_KC);
        const qsizetype found = text.indexOf(word, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" missing or out of order in:\n%2").arg(word, text)));
        at = found + word.size();
    }
}

} // namespace

class TestSheetRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // To look at the pages: VELMORA_KEEP_PDF=1 keeps them and says where.
        if (qEnvironmentVariableIsSet("VELMORA_KEEP_PDF")) {
            m_dir.setAutoRemove(false);
            qInfo("PDFs kept in %s", qPrintable(m_dir.path()));
        }
    }

    // Every chord transposed, the comments and the lyrics, in order; "[nextpage]" starts a paper
    // page; the title heads the first page; both fonts embedded.
    void songKeepsEveryRowInOrder()
    {
        const QString source = QStringLiteral("{comment:イントロ}\n"
                                              "[C|Am][F|G7][Dm7b5]\n"
                                              "ここから歌詞 first lyric\n"
                                              "[nextpage]\n"
                                              "{comment:サビ}\n"
                                              "[E/G#][Bb]\n"
                                              "last lyric line");
        const QString path = m_dir.filePath(QStringLiteral("song.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, PrintedSheets::song(printed(QStringLiteral("夜の歌"), QStringLiteral("バンド"),
                                                                    source, 2))),
                 QString());

        const QStringList pages = pageTexts(path);
        QCOMPARE(pages.size(), 2);
        verifyInOrder(pages[0], {QStringLiteral("夜の歌 - バンド"), QStringLiteral("イントロ"), QStringLiteral("D"),
                                 QStringLiteral("Bm"), QStringLiteral("G"), QStringLiteral("A7"),
                                 QStringLiteral("Em7b5"), QStringLiteral("ここから歌詞 first lyric")});
        QVERIFY(!pages[0].contains(QStringLiteral("サビ")));
        verifyInOrder(pages[1], {QStringLiteral("サビ"), QStringLiteral("F#/A#"), QStringLiteral("C"),
                                 QStringLiteral("last lyric line")});
        // A song without a key still says how it is moved, so its later page carries the name and
        // that key line.
        verifyInOrder(pages[1], {QStringLiteral("夜の歌 - バンド・キー +2"), QStringLiteral("サビ")});
        // Untransposed chords are gone (the shift is applied, not printed beside the original).
        QVERIFY(!pages[1].contains(QStringLiteral("E/G#")));

        // Real fonts: the paper copy of the Japanese UI font and the carried chord font, both
        // embedded.
        const QString fonts = runPoppler(QStringLiteral("pdffonts"), {path});
        const QStringList fontRows = fonts.split(QLatin1Char('\n')).mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
        QVERIFY2(fontRows.size() >= 2, qPrintable(fonts));
        QVERIFY2(fonts.contains(QStringLiteral("VelmoraNotoSansJP")), qPrintable(fonts));
        for (const QString &row : fontRows)
            QVERIFY2(row.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes "))), qPrintable(fonts));

        const QString info = runPoppler(QStringLiteral("pdfinfo"), {path});
        const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        QVERIFY2(info.contains(letter ? QStringLiteral("(letter)") : QStringLiteral("(A4)")), qPrintable(info));
    }

    // The paper chosen on the settings screen wins over the locale's, both ways.
    void chosenPaperIsUsed_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<QString>("shown");
        QTest::newRow("A4") << PaperSize::A4 << QStringLiteral("(A4)");
        QTest::newRow("Letter") << PaperSize::Letter << QStringLiteral("(letter)");
    }

    void chosenPaperIsUsed()
    {
        QFETCH(PaperSize, paper);
        QFETCH(QString, shown);
        PrintedSheets sheets = PrintedSheets::song(printed(QStringLiteral("Paper"), QStringLiteral("Band"), QStringLiteral("[C|G]"), 0));
        sheets.paper = paper;
        const QString path = m_dir.filePath(QStringLiteral("paper.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, sheets), QString());
        const QString info = runPoppler(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(shown), qPrintable(info));
    }

    // A sheet page far longer than a paper page flows onto more paper pages between rows: every
    // row once, in order, each bar row whole on one page; a text row taller than a whole page
    // continues on the next between its lines.
    void longSheetFlowsWithoutLosingARow()
    {
        QStringList lines;
        for (int i = 1; i <= 150; ++i) {
            lines << QStringLiteral("[A|E][B%1]").arg(i % 2 ? QString() : QStringLiteral("m"))
                  << QStringLiteral("lyric%1 end").arg(i, 3, 10, QLatin1Char('0'));
        }
        QStringList words;
        for (int i = 1; i <= 600; ++i)
            words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
        // Under the length beyond which lines wrap anywhere (as in the viewer), taller than a page.
        lines << words.join(QLatin1Char(' ')) << QStringLiteral("after the long row");
        const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, PrintedSheets::song(printed(QStringLiteral("Long"), QStringLiteral("Song"),
                                                                    lines.join(QLatin1Char('\n')), 0))),
                 QString());

        const QStringList pages = pageTexts(path);
        QVERIFY2(pages.size() >= 5, qPrintable(QString::number(pages.size())));
        const QString all = pages.join(QLatin1Char('\n'));
        QStringList expected;
        for (int i = 1; i <= 150; ++i)
            expected << QStringLiteral("lyric%1 end").arg(i, 3, 10, QLatin1Char('0'));
        expected << words << QStringLiteral("after the long row");
        verifyInOrder(all, expected);
        for (int i = 1; i <= 150; ++i)
            QCOMPARE(all.count(QStringLiteral("lyric%1 ").arg(i, 3, 10, QLatin1Char('0'))), 1);
        // A bar row is never cut: each page holds whole rows, two chords per row.
        for (const QString &page : pages) {
            QCOMPARE(page.count(QRegularExpression(QStringLiteral("\\bA\\b"))),
                     page.count(QRegularExpression(QStringLiteral("\\bE\\b"))));
        }
        // The page numbers of a song longer than one page.
        QVERIFY(pages.first().contains(QStringLiteral("1 / %1").arg(pages.size())));
        QVERIFY(pages.last().contains(QStringLiteral("%1 / %1").arg(pages.size())));
    }

    // Every character of the text comes back from the PDF as itself, not as a radical or a
    // compatibility character that looks the same: all level-1 kanji of JIS X 0208, the kana,
    // and the punctuation and spaces of Japanese text; in the song's text rows, title and set
    // list name.
    void everyKanjiAndKanaComesBackAsItself()
    {
        const QString kanji = jisRows(16, 47);
        QCOMPARE(kanji.size(), 2965);
        const QString kana = jisRows(4, 5);
        QCOMPARE(kana.size(), 83 + 86);
        // Spaces are no glyphs: a reader puts a space of its own where the gap is.
        const QString punctuation = QStringLiteral("、。・〈〉「」『』〜ー…／");
        const QString all = kanji + kana + punctuation;
        QStringList lines;
        for (qsizetype at = 0; at < all.size(); at += 20)
            lines << all.mid(at, 20);
        PrintedSheets sheets;
        sheets.setList = true;
        sheets.playlistName = QStringLiteral("長い歌の青い夜");
        sheets.songs = {
            printed(QStringLiteral("長い歌"), QStringLiteral("西の竜"), QStringLiteral("[C]\n") + lines.join(u'\n'), 0)};
        const QString path = m_dir.filePath(QStringLiteral("kanji.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, sheets), QString());

        const QString text = plainText(path);
        for (const QString &name : {QStringLiteral("長い歌の青い夜"), QStringLiteral("長い歌-西の竜")})
            QVERIFY2(text.contains(name), qPrintable(name));
        QStringList wrong;
        for (const QString &line : lines) {
            QString written = line;
            written.remove(whiteSpace);
            if (!text.contains(written))
                wrong << line;
        }
        if (!wrong.isEmpty()) {
            // Name the characters that came back as something else.
            QStringList changed;
            for (const QString &line : std::as_const(wrong)) {
                for (const QChar c : line) {
                    if (!c.isSpace() && !text.contains(c))
                        changed << QStringLiteral("%1 U+%2").arg(c).arg(c.unicode(), 4, 16, QLatin1Char('0'));
                }
            }
            QFAIL(qPrintable(QStringLiteral("%1 of %2 lines differ; missing: %3")
                                 .arg(wrong.size())
                                 .arg(lines.size())
                                 .arg(changed.join(QStringLiteral(", ")))));
        }
    }

    // Bar rows at the foot of a paper page: every row goes to the next page when it does not fit,
    // none is lost or doubled. Each row carries its own number in its chords, read back in order.
    void everyBarRowOnceInOrder()
    {
        const QStringList digits = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                                    QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Cm"),
                                    QStringLiteral("Dm"), QStringLiteral("Em")};
        const int rows = 200;
        QStringList source;
        for (int i = 0; i < rows; ++i) {
            source << QStringLiteral("[%1|%2|%3]").arg(digits[i / 100], digits[i / 10 % 10], digits[i % 10]);
            // A comment every few rows moves the foot of each page to another place in a row.
            if (i % 7 == 3)
                source << QStringLiteral("{comment:c%1}").arg(i);
        }
        const QString path = m_dir.filePath(QStringLiteral("bars.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, PrintedSheets::song(printed(QStringLiteral("Bars"), QStringLiteral("Rows"),
                                                                    source.join(u'\n'), 0))),
                 QString());

        const QStringList pages = pageTexts(path);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QList<int> numbers;
        const QRegularExpression chordRow(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*$"));
        for (const QString &page : pages) {
            for (const QString &line : page.split(u'\n')) {
                const QRegularExpressionMatch match = chordRow.match(line);
                if (!match.hasMatch())
                    continue;
                int number = 0;
                for (int k = 1; k <= 3; ++k) {
                    const qsizetype digit = digits.indexOf(match.captured(k));
                    number = digit < 0 ? -1 : (number < 0 ? -1 : number * 10 + int(digit));
                }
                if (number >= 0)
                    numbers << number;
            }
        }
        QList<int> expected(rows);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(numbers, expected);
    }

    // A set list: the running order with the keys first, then every song on its own pages in its
    // entry's key, each page with the footer "playlist — n / N".
    void setListListsAndTransposesEverySong()
    {
        PrintedSheets sheets;
        sheets.setList = true;
        sheets.playlistName = QStringLiteral("金曜ライブ");
        sheets.songs = {printed(QStringLiteral("One"), QStringLiteral("Alpha"), QStringLiteral("[C]\nfirst words"), 2),
                        printed(QStringLiteral("Two"), QStringLiteral("Beta"), QStringLiteral("[G|D]\nsecond words"), -3),
                        printed(QStringLiteral("Three"), QStringLiteral("Gamma"), QStringLiteral("[Am]\nthird words"), 0)};
        const QString path = m_dir.filePath(QStringLiteral("set.pdf"));
        QList<int> progress;
        QCOMPARE(SheetRenderer::writePdf(path, sheets, [&](int done, int total) { progress << done << total; }),
                 QString());
        QCOMPARE(progress.mid(progress.size() - 2), (QList<int>{6, 6}));

        const QStringList pages = pageTexts(path);
        QCOMPARE(pages.size(), 4);
        verifyInOrder(pages[0], {QStringLiteral("金曜ライブ"), QStringLiteral("1"), QStringLiteral("One"),
                                 QStringLiteral("Alpha"), QStringLiteral("+2"), QStringLiteral("2"),
                                 QStringLiteral("Two"), QStringLiteral("Beta"), QStringLiteral("−3"),
                                 QStringLiteral("3"), QStringLiteral("Three"), QStringLiteral("Gamma"),
                                 QStringLiteral("0")});
        verifyInOrder(pages[1], {QStringLiteral("One - Alpha"), QStringLiteral("D"), QStringLiteral("first words")});
        verifyInOrder(pages[2], {QStringLiteral("Two - Beta"), QStringLiteral("E"), QStringLiteral("B"),
                                 QStringLiteral("second words")});
        verifyInOrder(pages[3], {QStringLiteral("Three - Gamma"), QStringLiteral("Am"), QStringLiteral("third words")});
        for (int i = 0; i < pages.size(); ++i)
            verifyInOrder(pages[i], {QStringLiteral("金曜ライブ — %1 / 4").arg(i + 1)});
    }

    // The songs' music on paper: the running order names each key, capo, tempo, length and note and
    // adds up the set; every song is headed by its key line (and its note), and its chords are
    // moved and spelt as the viewer shows them, with a capo as the shapes to play.
    void setListCarriesTheMusic()
    {
        PrintedSheets sheets;
        sheets.setList = true;
        sheets.playlistName = QStringLiteral("土曜ライブ");
        PrintedSong one = printed(QStringLiteral("One"), QStringLiteral("Alpha"), QStringLiteral("[Bb|Eb|Gb]\nfirst words"), 2);
        one.song.musicKey = QStringLiteral("Bb");
        one.song.tempo = 96;
        one.song.timeSignature = QStringLiteral("6/8");
        one.song.lengthSeconds = 215;
        one.note = QStringLiteral("2回目のサビでカット");
        PrintedSong two = printed(QStringLiteral("Two"), QStringLiteral("Beta"), QStringLiteral("[A|D|E7]\nsecond words"), 0);
        two.song.musicKey = QStringLiteral("A");
        two.song.capo = 2;
        PrintedSong three = printed(QStringLiteral("Three"), QStringLiteral("Gamma"), QStringLiteral("[Am|Bb]\nthird words"), -3);
        three.song.lengthSeconds = 185;
        // Written by another tool, every value out of range: read as not known, never printed.
        PrintedSong four = printed(QStringLiteral("Four"), QStringLiteral("Delta"), QStringLiteral("[C]\nfourth words"), 0);
        four.song.musicKey = QStringLiteral("zz");
        four.song.capo = 99;
        four.song.tempo = 99999;
        four.song.timeSignature = QStringLiteral("0/0");
        four.song.lengthSeconds = 2147483647;
        four.capo = 4;
        sheets.songs = {one, two, three, four};
        const QString path = m_dir.filePath(QStringLiteral("music.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, sheets), QString());

        const QStringList pages = pageTexts(path);
        QCOMPARE(pages.size(), 5);
        verifyInOrder(pages[0], {QStringLiteral("キー"), QStringLiteral("カポ"), QStringLiteral("テンポ"),
                                 QStringLiteral("長さ"), QStringLiteral("One"), QStringLiteral("Alpha"),
                                 QStringLiteral("B♭ → C"), QStringLiteral("96"), QStringLiteral("3:35"),
                                 QStringLiteral("2回目のサビでカット"), QStringLiteral("Two"), QStringLiteral("Beta"),
                                 QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Three"),
                                 QStringLiteral("Gamma"), QStringLiteral("キー −3"), QStringLiteral("3:05"),
                                 QStringLiteral("Four"), QStringLiteral("Delta"), QStringLiteral("キー 0"),
                                 QStringLiteral("4"), QStringLiteral("合計 6:40(長さ不明の 2 曲を除く)")});
        for (const QString &page : pages) {
            for (const QString &unshown : {QStringLiteral("99999"), QStringLiteral("0/0"), QStringLiteral("596523"),
                                           QStringLiteral("zz"), QStringLiteral("99")})
                QVERIFY2(!page.contains(unshown), qPrintable(unshown));
        }
        verifyInOrder(pages[1], {QStringLiteral("One - Alpha"), QStringLiteral("キー B♭ → C・テンポ 96・6/8"),
                                 QStringLiteral("2回目のサビでカット"), QStringLiteral("C"), QStringLiteral("F"),
                                 QStringLiteral("Ab"), QStringLiteral("first words")});
        verifyInOrder(pages[2], {QStringLiteral("Two - Beta"), QStringLiteral("キー A・カポ 2(G の形)"),
                                 QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("D7"),
                                 QStringLiteral("second words")});
        // A song whose key is not known says how it is moved, moved with sharps as always.
        verifyInOrder(pages[3], {QStringLiteral("Three - Gamma"), QStringLiteral("キー −3"), QStringLiteral("F#m"),
                                 QStringLiteral("G"), QStringLiteral("third words")});
        verifyInOrder(pages[4], {QStringLiteral("Four - Delta"), QStringLiteral("カポ 4"), QStringLiteral("fourth words")});
    }

    // The running order prints every key as played whole and wraps long names rather than cutting
    // them; a song without an artist has no dangling " - " in the title, the running header or the
    // PDF's title.
    void runningOrderKeepsKeysAndNamesWhole()
    {
        PrintedSheets sheets;
        sheets.setList = true;
        sheets.playlistName = QStringLiteral("日曜ライブ");
        const QString longName = QStringLiteral("とても長い曲名がここに続いて二行目まで届くほどの長さになっている歌");
        const QString longArtist = QStringLiteral("長い名前のアーティストとその仲間たちのバンド");
        PrintedSong sharpMinor = printed(longName, longArtist, QStringLiteral("[C#m]\nla"), 1);
        sharpMinor.song.musicKey = QStringLiteral("C#m");
        PrintedSong flat = printed(QStringLiteral("Flat"), QStringLiteral("Band"), QStringLiteral("[Bb]\nla"), 5);
        flat.song.musicKey = QStringLiteral("Bb");
        flat.capo = 3;
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("[G|C]") << QStringLiteral("line%1").arg(i);
        PrintedSong solo = printed(QStringLiteral("Solo"), QString(), lines.join(u'\n'), 0);
        solo.song.musicKey = QStringLiteral("G");
        sheets.songs = {sharpMinor, flat, solo};
        const QString path = m_dir.filePath(QStringLiteral("order.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, sheets), QString());

        const QStringList pages = pageTexts(path);
        QVERIFY(pages.size() >= 5);
        // Nothing elided: the keys whole, the names in full (over two lines).
        QVERIFY2(!pages[0].contains(QChar(0x2026)), qPrintable(pages[0]));
        verifyInOrder(pages[0], {QStringLiteral("C♯m → Dm"), QStringLiteral("B♭ → E♭"), QStringLiteral("G")});
        QString order = plainText(path);
        order = order.left(order.indexOf(QStringLiteral("la")));
        for (const QString &name : {longName, longArtist})
            for (const QString &part : {name.left(10), name.right(10)})
                QVERIFY2(order.contains(part.normalized(QString::NormalizationForm_KC)) || order.contains(part),
                         qPrintable(part + u'\n' + order));
        // The song without an artist: its title and its later pages' header.
        qsizetype first = 1;
        while (first < pages.size() && !pages[first].contains(QStringLiteral("Solo")))
            ++first;
        const QString soloFirst = pages.value(first);
        QVERIFY2(soloFirst.contains(QStringLiteral("Solo")) && !soloFirst.contains(QStringLiteral("Solo -")),
                 qPrintable(soloFirst));
        QVERIFY2(pages.last().contains(QStringLiteral("Solo・キー G")), qPrintable(pages.last()));

        const QString song = m_dir.filePath(QStringLiteral("solo.pdf"));
        QCOMPARE(SheetRenderer::writePdf(song, PrintedSheets::song(solo)), QString());
        const QString info = runPoppler(QStringLiteral("pdfinfo"), {song});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Solo\\n"))), qPrintable(info));
    }

    // The paper font's copy is kept in the cache folder, for the next run to load.
    void paperFontIsKeptInTheCache()
    {
        const QDir fonts(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/paper-fonts"));
        const QStringList kept = fonts.entryList({QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
        QCOMPARE(kept.size(), 2);
        QVERIFY2(kept[0].startsWith(QStringLiteral("Bold-")) && kept[1].startsWith(QStringLiteral("Regular-")),
                 qPrintable(kept.join(u' ')));
        QVERIFY(QFileInfo(fonts.filePath(kept[1])).size() > 1000000);
        // Nothing half-written is left beside them.
        QCOMPARE(fonts.entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A song longer than a page: each later page is headed by its name and key line.
    void laterPagesCarryTheKeyLine()
    {
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("[G|C]") << QStringLiteral("line%1").arg(i, 3, 10, QLatin1Char('0'));
        PrintedSong headed = printed(QStringLiteral("Long"), QStringLiteral("Song"), lines.join(u'\n'), 0);
        headed.song.musicKey = QStringLiteral("G");
        headed.song.capo = 3;
        headed.song.tempo = 140;
        const QString path = m_dir.filePath(QStringLiteral("headed.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, PrintedSheets::song(headed)), QString());

        const QStringList pages = pageTexts(path);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        verifyInOrder(pages[0], {QStringLiteral("Long - Song"), QStringLiteral("キー G・カポ 3(E の形)・テンポ 140"),
                                 QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("line001")});
        for (qsizetype i = 1; i < pages.size(); ++i)
            verifyInOrder(pages[i], {QStringLiteral("Long - Song・キー G・カポ 3(E の形)・テンポ 140"), QStringLiteral("line")});
        verifyInOrder(pages.join(u'\n'), {QStringLiteral("line119"), QStringLiteral("line120")});
    }

    // A path that cannot be written: a sentence naming it, and nothing left there.
    void unwritablePathIsNamed()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("a-file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = blocker + QStringLiteral("/song.pdf");
        const QString message = SheetRenderer::writePdf(
            path, PrintedSheets::song(printed(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("[C]"), 0)));
        QVERIFY2(message.contains(path) && message.contains(QStringLiteral("保存できませんでした")), qPrintable(message));
        QVERIFY(!QFile::exists(path));
    }

    // A disk that fills up while the PDF is written, early or at its very end: the PDF that was
    // there stays as it was, and nothing half-written is left beside it.
    void fullDiskLeavesThePdfThatWasThere()
    {
        const PrintedSheets sheets =
            PrintedSheets::song(printed(QStringLiteral("満杯"), QStringLiteral("B"), QStringLiteral("[C|G]\nwords"), 0));
        const QString path = m_dir.filePath(QStringLiteral("full.pdf"));
        QCOMPARE(SheetRenderer::writePdf(path, sheets), QString());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray before = written.readAll();
        written.close();
        QVERIFY(before.startsWith("%PDF"));

        for (const qsizetype limit : {qsizetype(0), before.size() / 2, before.size() - 16}) {
            QString message;
            {
                const FileSizeLimit full{rlim_t(limit)};
                QVERIFY(full.set());
                message = SheetRenderer::writePdf(path, sheets);
            }
            QVERIFY2(message.startsWith(QStringLiteral("「%1」に保存できませんでした").arg(path)),
                     qPrintable(QStringLiteral("%1: %2").arg(limit).arg(message)));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), before);
            written.close();
            QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("full.pdf*")}, QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("full.pdf")});
        }
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char *argv[])
{
    // A cache folder of this run's own: the paper font's copy is made and kept there.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QGuiApplication app(argc, argv);
    setUpApplication();
    TestSheetRenderer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sheet_renderer.moc"
