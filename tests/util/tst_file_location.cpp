/*
 * Checks how a location from a file dialog becomes a local path and a name to show, and how a
 * title becomes a file name. The location tests take a URL or a plain string together with the
 * dialog's folder, and compare the path first and then the name shown for it. The name tests go
 * from fitting a stem to the length limits up to the full cleaning, which also replaces
 * characters, guards device names and falls back to a given name.
 */
#include "util/file_location.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

class TestFileLocation : public QObject
{
    Q_OBJECT

private slots:
    // The location and the folder are QVariants because each may hold a URL or a string, and the
    // folder may be unset. An empty expected path means that the location names no local file.
    void resolvesWhatDialogsHandBack_data()
    {
        QTest::addColumn<QVariant>("location");
        QTest::addColumn<QVariant>("folder");
        QTest::addColumn<QString>("path");

        const QVariant folderUrl = QUrl::fromLocalFile(QStringLiteral("/home/u/My Songs"));
        QTest::newRow("file URL, percent-encoded")
            << QVariant(QUrl(QStringLiteral("file:///home/u/My%20Songs/a%23b.csv"))) << QVariant()
            << QStringLiteral("/home/u/My Songs/a#b.csv");
        QTest::newRow("typed name: relative URL, inside the dialog's folder")
            << QVariant(QUrl(QStringLiteral("mine2.csv"))) << folderUrl << QStringLiteral("/home/u/My Songs/mine2.csv");
        // QUrl takes "#" as the start of a fragment, so its path here is only "new list ". The
        // fragment has to be joined on again to get the typed name.
        QTest::newRow("typed name with a space and a #")
            << QVariant(QUrl(QStringLiteral("new list #2.csv"))) << folderUrl
            << QStringLiteral("/home/u/My Songs/new list #2.csv");
        QTest::newRow("relative file URL") << QVariant(QUrl(QStringLiteral("file:mine2.csv"))) << folderUrl
                                           << QStringLiteral("/home/u/My Songs/mine2.csv");
        QTest::newRow("typed sub-folder and ..") << QVariant(QUrl(QStringLiteral("../backup/x.csv"))) << folderUrl
                                                 << QStringLiteral("/home/u/backup/x.csv");
        QTest::newRow("folder handed as a plain path") << QVariant(QUrl(QStringLiteral("mine2.csv")))
                                                       << QVariant(QStringLiteral("/data/")) << QStringLiteral("/data/mine2.csv");
        QTest::newRow("file URL as text") << QVariant(QStringLiteral("file:///tmp/out.csv")) << folderUrl
                                          << QStringLiteral("/tmp/out.csv");
        // A string without a scheme is taken literally: decoding %20 or cutting at "#" would name
        // another file.
        QTest::newRow("plain path: % and # are part of the name")
            << QVariant(QStringLiteral("/tmp/100%20 #1.csv")) << folderUrl << QStringLiteral("/tmp/100%20 #1.csv");
        QTest::newRow("plain relative path") << QVariant(QStringLiteral("sub//a.csv")) << folderUrl
                                             << QStringLiteral("/home/u/My Songs/sub/a.csv");
        // The expected path is worked out at run time because it depends on where the test is
        // started.
        QTest::newRow("no folder: the working folder") << QVariant(QUrl(QStringLiteral("w.csv"))) << QVariant()
                                                       << QDir::current().absoluteFilePath(QStringLiteral("w.csv"));
        QTest::newRow("web address names no local file")
            << QVariant(QUrl(QStringLiteral("https://example.com/a.csv"))) << folderUrl << QString();
        QTest::newRow("resource names no local file") << QVariant(QStringLiteral("qrc:/a.csv")) << folderUrl << QString();
        QTest::newRow("nothing") << QVariant(QUrl()) << folderUrl << QString();
    }

    void resolvesWhatDialogsHandBack()
    {
        QFETCH(QVariant, location);
        QFETCH(QVariant, folder);
        QFETCH(QString, path);
        QCOMPARE(FileLocation::localPath(location, folder), path);
        // A message names the real file, or the address when there is none.
        QCOMPARE(FileLocation::shownName(location, folder).isEmpty(), location.toString().isEmpty());
        if (!path.isEmpty())
            QCOMPARE(FileLocation::shownName(location, folder), QDir::toNativeSeparators(path));
    }

    // Two limits apply together: the number passed in bounds the stem without its extension, and
    // 255 bounds the bytes of the whole name.
    void fitsNamesToWhatTheFileSystemTakes()
    {
        const QString kanji = QStringLiteral("楽");
        QCOMPARE(FileLocation::fittedFileName("Song", ".pdf", 120), "Song.pdf");
        // 251 bytes before ".pdf": 83 characters of 3 bytes.
        QCOMPARE(FileLocation::fittedFileName(kanji.repeated(100), ".pdf", 120), kanji.repeated(83) + ".pdf");
        QCOMPARE(FileLocation::fittedFileName(QString(200, 'x'), ".pdf", 120), QString(120, 'x') + ".pdf");
        // A family of four is one character of 25 bytes: whole or not at all.
        const QString family = QStringLiteral("👨\u200D👩\u200D👧\u200D👦");
        // 100 letters and six families make 250 bytes, 254 with the extension; a seventh family
        // would make 279.
        QCOMPARE(FileLocation::fittedFileName(QString(230, 'x').left(100) + family.repeated(7), ".pdf", 200),
                 QString(100, 'x') + family.repeated(6) + ".pdf");
        QVERIFY(QFile::encodeName(FileLocation::fittedFileName(family.repeated(20), ".pdf", 500)).size() <= 255);
        // One character longer than any name: nothing fits.
        QCOMPARE(FileLocation::fittedFileName("e" + QString(200, QChar(0x0301)), ".pdf", 500), QString());
    }

    // One cleaner for every name the application proposes or writes: the PDF's and ChordPro's.
    void makesNamesSafeOnEveryDesktop_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("name");

        const QString yo = QStringLiteral("夜");
        const QString family = QStringLiteral("👨\u200D👩\u200D👧\u200D👦");
        QTest::newRow("plain") << "Song" << "Song.pdf";
        QTest::newRow("characters no desktop takes") << "a/b\\c:d*e?f\"g<h>i|j\tk\u007Fl\u2028m" << "a_b_c_d_e_f_g_h_i_j_k_l_m.pdf";
        // The slashes become underscores first, giving ".._.._etc_passwd"; then the leading dots
        // go.
        QTest::newRow("no way out of the folder") << "../../etc/passwd" << "_.._etc_passwd.pdf";
        QTest::newRow("dots and blanks at the ends") << " ..hidden. " << "hidden.pdf";
        QTest::newRow("nothing left") << "..." << "無題.pdf";
        QTest::newRow("Windows device name") << "con" << "_con.pdf";
        // Windows reserves a device name even when an extension follows, so the part before the
        // first dot decides.
        QTest::newRow("device name before an extension") << "LPT1.txt" << "_LPT1.txt.pdf";
        QTest::newRow("device name within a longer word") << "Console" << "Console.pdf";
        QTest::newRow("long name cut") << QString(200, 'x') << QString(120, 'x') + ".pdf";
        // The emoji takes two UTF-16 units, 120 and 121. A cut at 120 would leave half of it, so
        // it goes as a whole.
        QTest::newRow("no half surrogate pair") << QString(119, 'x') + "😀" << QString(119, 'x') + ".pdf";
        // 76 characters take 228 bytes and the family 25 more, which is 253 where only 251 are
        // free beside ".pdf".
        QTest::newRow("no half emoji family") << yo.repeated(76) + family << yo.repeated(76) + ".pdf";
        // The 83 characters take 249 bytes. The "e" alone would still fit at 250, but its accent
        // brings it to 252, so both go.
        QTest::newRow("no accent torn from its letter") << yo.repeated(83) + "e\u0301" << yo.repeated(83) + ".pdf";
        // The blank fits as byte 250 and the next character does not, so blanks must be trimmed
        // again after the cut.
        QTest::newRow("a cut name ends in no blank") << yo.repeated(83) + " " + yo.repeated(5) << yo.repeated(83) + ".pdf";
        QTest::newRow("nothing fits") << "e" + QString(200, QChar(0x0301)) << "無題.pdf";
    }

    void makesNamesSafeOnEveryDesktop()
    {
        QFETCH(QString, stem);
        QFETCH(QString, name);
        QCOMPARE(FileLocation::safeFileName(stem, ".pdf", QStringLiteral("無題")), name);
        QVERIFY(QFile::encodeName(name).size() <= FileLocation::maxNameBytes);
    }
};

QTEST_GUILESS_MAIN(TestFileLocation)

#include "tst_file_location.moc"
