#include "services/chordpro_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which files a folder or a drop gives the ChordPro import.
class TestChordProFiles : public QObject
{
    Q_OBJECT

    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    static QStringList shown(const QList<ChordProFiles::Found> &found)
    {
        QStringList names;
        for (const ChordProFiles::Found &file : found)
            names << file.shownName;
        return names;
    }

private slots:
    // Subfolders are searched; hidden files and folders, other extensions and folders named like
    // ChordPro files are left out; a link back up the tree does not make the list endless; the
    // order is the file manager's (case ignored, numbers by value).
    void aFolderGivesItsChordProFiles()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("songs"));
        for (const char *name : {"b.cho", "A10.chordpro", "a9.CHO", "a009b.cho", "sub/c.pro", "sub/deeper/d.crd", "e.chopro",
                                 "notes.txt", "cho", ".hidden.cho", ".hidden/h.cho", "folder.cho/x.txt"})
            touch(root + u'/' + QString::fromLatin1(name));
        QVERIFY(QFile::link(root, root + QStringLiteral("/sub/loop")));

        const QList<ChordProFiles::Found> found = ChordProFiles::inFolder(root);
        QCOMPARE(shown(found), (QStringList{"a9.CHO", "a009b.cho", "A10.chordpro", "b.cho", "e.chopro", "sub/c.pro",
                                            "sub/deeper/d.crd"}));
        QCOMPARE(found.first().path, root + QStringLiteral("/a9.CHO"));
        QVERIFY(ChordProFiles::inFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    // A drop: a folder stands for its files, named under the folder's name; a file for itself
    // whatever its extension; each file once.
    void aDropGivesFoldersFilesAndEachOnce()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("set/one.cho")));
        touch(dir.filePath(QStringLiteral("loose.txt")));
        const QList<ChordProFiles::Found> found = ChordProFiles::expand(
            {dir.filePath(QStringLiteral("loose.txt")), dir.filePath(QStringLiteral("set")),
             dir.filePath(QStringLiteral("set/one.cho")), dir.filePath(QStringLiteral("gone.cho"))});
        QCOMPARE(shown(found), (QStringList{"loose.txt", "set/one.cho", "gone.cho"}));
        QCOMPARE(found[1].path, dir.filePath(QStringLiteral("set/one.cho")));
    }
};

QTEST_GUILESS_MAIN(TestChordProFiles)
#include "tst_chordpro_files.moc"
