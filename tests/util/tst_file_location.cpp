#include "util/file_location.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

class TestFileLocation : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("plain path: % and # are part of the name")
            << QVariant(QStringLiteral("/tmp/100%20 #1.csv")) << folderUrl << QStringLiteral("/tmp/100%20 #1.csv");
        QTest::newRow("plain relative path") << QVariant(QStringLiteral("sub//a.csv")) << folderUrl
                                             << QStringLiteral("/home/u/My Songs/sub/a.csv");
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

    void fitsNamesToWhatTheFileSystemTakes()
    {
        const QString kanji = QStringLiteral("楽");
        QCOMPARE(FileLocation::fittedFileName("Song", ".pdf", 120), "Song.pdf");
        // 251 bytes before ".pdf": 83 characters of 3 bytes.
        QCOMPARE(FileLocation::fittedFileName(kanji.repeated(100), ".pdf", 120), kanji.repeated(83) + ".pdf");
        QCOMPARE(FileLocation::fittedFileName(QString(200, 'x'), ".pdf", 120), QString(120, 'x') + ".pdf");
        // A family of four is one character of 25 bytes: whole or not at all.
        const QString family = QStringLiteral("👨\u200D👩\u200D👧\u200D👦");
        QCOMPARE(FileLocation::fittedFileName(QString(230, 'x').left(100) + family.repeated(7), ".pdf", 200),
                 QString(100, 'x') + family.repeated(6) + ".pdf");
        QVERIFY(QFile::encodeName(FileLocation::fittedFileName(family.repeated(20), ".pdf", 500)).size() <= 255);
        // One character longer than any name: nothing fits.
        QCOMPARE(FileLocation::fittedFileName("e" + QString(200, QChar(0x0301)), ".pdf", 500), QString());
    }
};

QTEST_GUILESS_MAIN(TestFileLocation)

#include "tst_file_location.moc"
