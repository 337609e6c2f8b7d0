// Runs one Qt Quick Test file against the real "Velmora" QML module. Every run gets a fresh
// working directory, so the screens' shared database ("databases/VLMR.db") starts empty.
#include "app/app_setup.h"
#include "library_damage.h"
#include "db/database_provider.h"
#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/common/screen_state.h"
#include "views/common/stage_settings.h"
#include "views/playlists/playlist_songs_state.h"

#include <QApplication>
#include <QCoroTask>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListView>
#include <QMetaProperty>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

// `TestLibrary` in the tests: fills and reads the shared library through the services, waiting for
// each request, so that a test can prepare songs and playlists and check what was stored.
class TestLibrary : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString addSong(const QString &songName, const QString &artistName, const QString &source)
    {
        const QString songId = UuidUtil::createUuid();
        QCoro::waitFor(songService().createSong(songId, songName, artistName, source));
        return songId;
    }

    // Songs as maps with songId, songName, artistName, source and itemSort, top first.
    Q_INVOKABLE QVariantList songs() { return toMaps(QCoro::waitFor(songService().getSongs())); }

    // Gives the song the music in `music` ("musicKey", "capo", "tempo", "timeSignature",
    // "lengthSeconds"; a missing one is none).
    Q_INVOKABLE void setSongMusic(const QString &songId, const QVariantMap &music)
    {
        Song song = QCoro::waitFor(songService().getSongById(songId));
        song.musicKey = music.value("musicKey").toString();
        song.capo = music.value("capo").toInt();
        song.tempo = music.value("tempo").toInt();
        song.timeSignature = music.value("timeSignature").toString();
        song.lengthSeconds = music.value("lengthSeconds").toInt();
        // A future of the store, not a task: its result waits for the write and says how it failed.
        songService().updateSong(song).result();
    }

    Q_INVOKABLE void deleteSong(const QString &songId) { QCoro::waitFor(songService().delete_(songId)); }

    Q_INVOKABLE QString addPlaylist(const QString &name, const QStringList &songIds)
    {
        QList<Song> chosen;
        for (const QString &songId : songIds)
            chosen.append(Song{songId, {}, {}, {}, 0});
        const QString playlistId = UuidUtil::createUuid();
        QCoro::waitFor(playlistService().createPlaylist(playlistId, name, chosen));
        return playlistId;
    }

    Q_INVOKABLE QVariantList playlistSongs(const QString &playlistId)
    {
        return toMaps(QCoro::waitFor(songService().getSongsByPlaylistId(playlistId)));
    }

    // Playlists as maps with playlistId, name and itemSort, top first.
    Q_INVOKABLE QVariantList playlists()
    {
        QVariantList maps;
        for (const Playlist &playlist : QCoro::waitFor(playlistService().getPlayList()))
            maps.append(QVariantMap{{"playlistId", playlist.playlistId}, {"name", playlist.name},
                                    {"itemSort", playlist.itemSort}});
        return maps;
    }

    // The entry of the song in the playlist as a map with songKey and itemSort; empty when none.
    Q_INVOKABLE QVariantMap relation(const QString &playlistId, const QString &songId)
    {
        return QCoro::waitFor(readRelation(playlistId, songId));
    }

    Q_INVOKABLE void setSongKey(const QString &playlistId, const QString &songId, int songKey)
    {
        relateSongToPlaylistService().updateSongKey(playlistId, songId, songKey);
        relation(playlistId, songId);
    }

    // Stores `note` as the note of the song's entry in the playlist, its key shift and capo kept.
    Q_INVOKABLE void setEntryNote(const QString &playlistId, const QString &songId, const QString &note)
    {
        RelateSongToPlaylist entry = QCoro::waitFor(relateSongToPlaylistService().getRelation(playlistId, songId));
        entry.note = note;
        // A future of the store: its result waits for the write and says how it failed.
        relateSongToPlaylistService().updateEntry(entry).result();
    }

    // A file in the run's working directory, written as UTF-8; gives its absolute path.
    Q_INVOKABLE QString writeTextFile(const QString &name, const QString &text)
    {
        QFile file(QDir::current().absoluteFilePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    // A file in the run's working directory, written as Latin-1 (not UTF-8 beyond ASCII).
    Q_INVOKABLE QString writeLatin1File(const QString &name, const QString &text)
    {
        QFile file(QDir::current().absoluteFilePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    // The file's bytes as UTF-8 text, or null when it cannot be read.
    Q_INVOKABLE QVariant readTextFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // The shared library file, absolute.
    Q_INVOKABLE QString libraryPath() { return QDir::current().absoluteFilePath(QStringLiteral("databases/VLMR.db")); }

    // Runs SQL on the library file through a connection of its own, as another program would
    // (a row the application would never write, a trigger that makes a write fail).
    // Keeps the library's worker busy for `ms` milliseconds, without waiting: the requests made
    // meanwhile wait behind it, so their answers cannot come at once.
    Q_INVOKABLE void occupyLibrary(int ms)
    {
        dbProvider().run([ms](DatabaseConnection &) { QThread::msleep(ulong(ms)); });
    }

    // Holds the library's worker, without waiting, until releaseLibrary(): the requests made
    // meanwhile wait behind it, however long the test takes. Released again at the end of a test
    // that failed halfway (a test case's cleanup calls releaseLibrary()).
    Q_INVOKABLE void holdLibrary()
    {
        releaseLibrary();
        m_hold = std::make_shared<QSemaphore>();
        dbProvider().run([hold = m_hold](DatabaseConnection &) { hold->acquire(); });
    }
    Q_INVOKABLE void releaseLibrary()
    {
        if (m_hold)
            m_hold->release();
        m_hold.reset();
    }

    Q_INVOKABLE void runSql(const QString &sql)
    {
        QDir().mkpath(QFileInfo(libraryPath()).absolutePath());
        SQLite::Database db(libraryPath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(sql.toStdString());
    }

    Q_INVOKABLE bool makeFolder(const QString &path) { return QDir().mkpath(QDir::current().absoluteFilePath(path)); }
    Q_INVOKABLE bool removePath(const QString &path)
    {
        const QString absolute = QDir::current().absoluteFilePath(path);
        return QFileInfo(absolute).isDir() ? QDir(absolute).removeRecursively() : QFile::remove(absolute);
    }

    // A library of three songs whose file is damaged (its songs still read).
    Q_INVOKABLE void writeDamagedLibrary()
    {
        writeLibrary(libraryPath(), 3);
        damageLibrary(libraryPath());
    }

    // Closes the shared library's connection; the next request opens the file again.
    Q_INVOKABLE void closeLibrary()
    {
        dbProvider().runReplacing([](std::unique_ptr<DatabaseConnection> &connection) { connection.reset(); }).waitForFinished();
    }

    // Puts the whole write-ahead log of a database that is no library beside the library file.
    Q_INVOKABLE void plantForeignLog()
    {
        plantLogOf(libraryPath(), QDir::current().absoluteFilePath(QStringLiteral("other.db")), true, [](SQLite::Database &db) {
            db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, a TEXT)");
            db.exec("INSERT INTO notes(a) VALUES ('a note')");
        });
    }

    // A library file that is no database at all: not even its version reads.
    Q_INVOKABLE void writeUnopenableLibrary()
    {
        QDir().mkpath(QFileInfo(libraryPath()).absolutePath());
        QFile file(libraryPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(8192, 'g')) != 8192)
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }

    // Puts a folder where the settings file should be, so that writing it fails; or takes it away.
    Q_INVOKABLE bool blockSettingsFile(bool blocked)
    {
        const QString file =
            QSettings(QCoreApplication::applicationName(), QCoreApplication::applicationName()).fileName();
        if (!blocked)
            return QDir(file).removeRecursively();
        QFile::remove(file);
        return QDir().mkpath(file);
    }

    // A sound library file of `songs` songs ("Song 1", …) at `name`, below the test's folder.
    Q_INVOKABLE void writeLibraryFile(const QString &name, int songs)
    {
        writeLibrary(QDir::current().absoluteFilePath(name), songs);
    }

    // Makes every later write of the shared library fail as on a read-only file (reads still
    // work), or lets writes through again.
    Q_INVOKABLE void setLibraryReadOnly(bool readOnly)
    {
        dbProvider()
            .run([readOnly](DatabaseConnection &c) {
                c.execute(readOnly ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF"));
            })
            .waitForFinished();
    }

    // Reload cycles of playlist songs screens that are running.
    Q_INVOKABLE int playlistSongsCycles() { return PlaylistSongsState::runningCycles(); }

    // First reads begun by the screens so far.
    Q_INVOKABLE int screenReadsBegun() { return ScreenState::firstReadsBegun(); }

    // What the next run of the application finds in the settings file: the properties of a new
    // StageSettings, by name.
    Q_INVOKABLE QVariantMap restartedStageSettings()
    {
        const StageSettings settings;
        QVariantMap found;
        const QMetaObject *type = settings.metaObject();
        for (int i = type->propertyOffset(); i < type->propertyCount(); ++i)
            found.insert(QString::fromLatin1(type->property(i).name()), type->property(i).read(&settings));
        return found;
    }

private:
    // Catches inside the coroutine: QCoro::waitFor does not return from a task that failed.
    static QCoro::Task<QVariantMap> readRelation(QString playlistId, QString songId)
    {
        try {
            const RelateSongToPlaylist entry = co_await relateSongToPlaylistService().getRelation(playlistId, songId);
            co_return QVariantMap{{"songKey", entry.songKey}, {"itemSort", entry.itemSort}};
        } catch (...) {
            co_return QVariantMap{};
        }
    }

    static QVariantList toMaps(const QList<Song> &songs)
    {
        QVariantList maps;
        for (const Song &song : songs)
            maps.append(QVariantMap{{"songId", song.songId}, {"songName", song.songName},
                                    {"artistName", song.artistName}, {"source", song.source},
                                    {"itemSort", song.itemSort}, {"musicKey", song.musicKey},
                                    {"capo", song.capo}, {"tempo", song.tempo},
                                    {"timeSignature", song.timeSignature}, {"lengthSeconds", song.lengthSeconds}});
        return maps;
    }

    // The library's worker waits on it while held.
    std::shared_ptr<QSemaphore> m_hold;
};

// `TestKeys` in the tests: key presses the test library of Qt Quick cannot send, such as the
// auto-repeated key-downs of a held key or pedal.
class TestKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A key-down of `key` to the window of `item`, marked as repeated by a key held down.
    Q_INVOKABLE void autoRepeatPress(QQuickItem *item, int key, int modifiers = Qt::NoModifier)
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return;
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, true);
        QCoreApplication::sendEvent(window, &event);
    }

    // Fresh presses and releases of `key`, `count` of them, delivered at once with no event handled
    // in between (QtTest's keyClick lets the events waiting run after each key). Their time stamps
    // are those of a quick hand: a press a fifth of a second after the release before.
    Q_INVOKABLE void quickPresses(QQuickItem *item, int key, int count)
    {
        for (int i = 0; i < count; ++i) {
            timedKey(item, true, key, 200);
            timedKey(item, false, key, 80);
        }
    }

    // A press (or release) of `key` to the window of `item`, time-stamped `after` milliseconds after
    // the event sent here before, on a clock of these events' own: the time between two events is
    // what the test says, however long a loaded machine takes to deliver them. (The clock is far
    // ahead of the one of QtTest's key events: a release sent here and a press sent by QtTest are
    // never taken for a repeat.)
    Q_INVOKABLE void timedKey(QQuickItem *item, bool press, int key, int after, bool autoRepeat = false)
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return;
        m_clock += quint64(std::max(0, after));
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
        event.setTimestamp(m_clock);
        QCoreApplication::sendEvent(window, &event);
    }

private:
    quint64 m_clock = quint64(1) << 40;
};

// `TestDesktop` in the tests: what a desktop hands the application from outside the window — files
// dropped from a file manager, choices made in a widget dialog.
class TestDesktop : public QObject
{
    Q_OBJECT

    static inline QtMessageHandler s_nextHandler = nullptr;

    static void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        s_nextHandler(type, context, text);
    }

public:
    using QObject::QObject;

    // From now on in this test run, the offscreen platform's note on every widget window with a
    // size limit (a widget dialog) is dropped: it says nothing about the application. Everything
    // else goes to the test's own handler (installed when the tests start).
    Q_INVOKABLE void dropOffscreenNotes()
    {
        const QtMessageHandler previous = qInstallMessageHandler(dropPlatformNotes);
        if (previous != dropPlatformNotes)
            s_nextHandler = previous;
    }

    // Drags the local files or folders `paths` from outside onto the middle of `item` and drops
    // them there, as a file manager does. True when the drop was taken.
    Q_INVOKABLE bool dropFiles(QQuickItem *item, const QStringList &paths)
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return false;
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }

    // The widget file dialog that is shown, if any.
    static QFileDialog *shownFileDialog()
    {
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                dialog = found;
        return dialog;
    }

    // Presses the dialog's accept button; false when it has none or it is disabled.
    static bool pressAccept(QFileDialog *dialog)
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!accept || !accept->isEnabled())
            return false;
        QTest::mouseClick(accept, Qt::LeftButton);
        return true;
    }

    // In the file dialog that is shown (a widget dialog), goes to `folder`, selects the files
    // `names` with Ctrl+click on each in its list, and presses the accept button. False when
    // there is no such dialog or a file is not listed.
    Q_INVOKABLE bool chooseFiles(const QString &folder, const QStringList &names)
    {
        QFileDialog *dialog = shownFileDialog();
        if (!dialog)
            return false;
        dialog->setDirectory(folder);
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        if (!list)
            return false;
        const auto indexOf = [list](const QString &name) {
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
                const QModelIndex index = list->model()->index(row, 0, root);
                if (index.data().toString() == name)
                    return index;
            }
            return QModelIndex();
        };
        // The folder is read on a thread of the file system model.
        for (const QString &name : names)
            if (!QTest::qWaitFor([&] { return indexOf(name).isValid(); }, 5000))
                return false;
        list->setFocus();
        for (const QString &name : names) {
            const QModelIndex index = indexOf(name);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualRect(index).center());
        }
        return pressAccept(dialog);
    }

    // In the folder dialog that is shown (a widget dialog), goes to `folder`, waits until its
    // subfolders `listed` are listed, and, with `andAccept`, presses the accept button with nothing
    // selected. False when there is no such dialog or a subfolder is not listed.
    Q_INVOKABLE bool chooseFolder(const QString &folder, const QStringList &listed, bool andAccept = true)
    {
        QFileDialog *dialog = shownFileDialog();
        if (!dialog)
            return false;
        dialog->setDirectory(folder);
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        if (!list)
            return false;
        const auto isListed = [list](const QString &name) {
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                if (list->model()->index(row, 0, root).data().toString() == name)
                    return true;
            return false;
        };
        for (const QString &name : listed)
            if (!QTest::qWaitFor([&] { return isListed(name); }, 5000))
                return false;
        if (!andAccept)
            return true;
        return pressAccept(dialog);
    }

    // The texts of the buttons of the widget dialog that is shown, and its size: what a user reads
    // on it ("開く|キャンセル|960x600"); empty when none is shown.
    Q_INVOKABLE QString shownDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QStringList texts;
            if (auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
                for (QAbstractButton *button : buttons->buttons())
                    texts << button->text();
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisible())
                    texts << label->text();
            // The first listed entry's size and date columns, as the detail view shows them.
            if (auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"))) {
                const QModelIndex root = list->rootIndex();
                if (list->model()->rowCount(root) > 0)
                    texts << list->model()->index(0, 3, root).data().toString();
            }
            texts << QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height());
            return texts.join(u'|');
        }
        return {};
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Settings of this run's own: the test files run side by side, and one's dark sheet or
        // zoom must not reach another.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_directory.filePath(QStringLiteral("config")));
        QDir::setCurrent(m_directory.path());
        setUpApplication();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestLibrary"), new TestLibrary(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("TestKeys"), new TestKeys(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("TestDesktop"), new TestDesktop(engine));
    }

private:
    QTemporaryDir m_directory;
};

// A widget application, as Velmora is: its widget dialogs (files, printing) need one.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "velmora", nullptr, &setup);
}

#include "qml_test_runner.moc"
