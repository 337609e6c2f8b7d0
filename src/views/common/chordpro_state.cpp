/*
 * Carries a screen's import and export requests to ChordProService and reports back through
 * signals. The invokable methods turn dialog or drop locations into local paths, then start a
 * coroutine, which gives control back to the window at its first wait. Each coroutine sets busy,
 * awaits the service, and clears busy before it emits the closing signal, so a handler of that
 * signal already sees the state as idle. After a wait, a QPointer tells whether the state still
 * exists, and no member may be touched until that has been checked.
 */
#include "views/common/chordpro_state.h"

#include "views/songs/song_music_form.h"

#include "services/backup_service.h"
#include "services/chordpro_files.h"

#include "services/failure_message.h"
#include "services/relate_song_to_playlist_service.h"
#include "util/file_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

ChordProState::ChordProState(QObject *parent)
    : QObject(parent)
    , m_service(songService(), &backupService())
{
}

QString ChordProState::songFileName(const QString &name, const QString &artist)
{
    return ChordProService::songFileName(name, artist);
}

QString ChordProState::fileNameOf(SongScreenState *screenState)
{
    // A null screen state counts as an empty Song, so the name is then built from that song's
    // default title and artist.
    const Song song = screenState ? screenState->song() : Song{};
    return ChordProService::songFileName(song.songName, song.artistName);
}

void ChordProState::setBusy(bool busy)
{
    // runImportFound leaves busy set when it hands over to runImport, which sets it again; the
    // comparison keeps that second call from emitting another signal.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ChordProState::exportLibrary(const QVariant &folder)
{
    const QString path = FileLocation::localPath(folder);
    // An empty path means the location has no local file; the export then ends at once with a
    // failure message, and busy is not raised.
    if (path.isEmpty()) {
        emit exportFinished(false, notLocalMessage(NotLocal::SaveInFolder, FileLocation::shownName(folder)));
        return;
    }
    runExportLibrary(path, FileLocation::shownName(folder));
}

void ChordProState::exportSong(SongScreenState *screenState, const QVariantMap &edits, const QVariant &location,
                               const QVariant &folder)
{
    // Without a loaded song the request is dropped silently: exportFinished is not emitted, so a
    // caller must not wait for it.
    if (!screenState || !screenState->loaded())
        return;
    const Song song = screenState->song();
    // An edit counts whenever its key is present, even when its text is empty: {"artistName": ""}
    // writes an empty artist, while a map without that key keeps the stored one.
    const auto field = [&edits](const char *key, const QString &stored) {
        const QVariant edited = edits.value(QString::fromLatin1(key));
        return edited.isValid() ? edited.toString() : stored;
    };
    const QString path = FileLocation::localPath(location, folder);
    if (path.isEmpty()) {
        emit exportFinished(false, notLocalMessage(NotLocal::SaveInFolder, FileLocation::shownName(location, folder)));
        return;
    }
    Song written = SongMusicForm::withMusic(song, edits);
    written.songName = field("songName", song.songName);
    written.artistName = field("artistName", song.artistName);
    written.source = field("source", song.source);
    runExportSong(ChordProService::toChordPro(written), path, FileLocation::shownName(location, folder));
}

void ChordProState::exportPlaylist(const QString &playlistId, const QVariant &location, bool oneFile,
                                   const QVariant &folder)
{
    const QString path = FileLocation::localPath(location, folder);
    if (path.isEmpty()) {
        emit exportFinished(false, notLocalMessage(NotLocal::SaveInFolder, FileLocation::shownName(location, folder)));
        return;
    }
    runExportPlaylist(playlistId, path, FileLocation::shownName(location, folder), oneFile);
}

void ChordProState::importFiles(const QVariantList &locations, const QVariant &folder)
{
    QStringList paths;
    QStringList shownNames;
    for (const QVariant &location : locations) {
        // Both lists get one entry per location, because they are paired by index later on. A
        // location without a local path therefore stays in as an empty path instead of being
        // skipped.
        paths << FileLocation::localPath(location, folder);
        shownNames << FileLocation::shownName(location, folder);
    }
    if (!paths.isEmpty())
        runImport(paths, shownNames);
}

void ChordProState::importFolder(const QVariant &folder)
{
    const QString path = FileLocation::localPath(folder);
    // Even a folder that is not local goes through the import, so that the user gets an answer in
    // the result text rather than none.
    if (path.isEmpty())
        runImportFound({}, {FileLocation::shownName(folder)});
    else
        runImportFound({path}, {});
}

QStringList ChordProState::importDropped(const QVariantList &locations)
{
    QStringList paths;
    QStringList notLocal;
    QStringList csvFiles;
    for (const QVariant &location : locations) {
        const QString path = FileLocation::localPath(location);
        // Only files go to the CSV list: "Songs.CSV" is given back because case is ignored, but a
        // folder named "old.csv" is searched like any other folder.
        if (path.isEmpty())
            notLocal << FileLocation::shownName(location);
        else if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                 && !QFileInfo(path).isDir())
            csvFiles << path;
        else
            paths << path;
    }
    if (!paths.isEmpty() || !notLocal.isEmpty())
        runImportFound(paths, notLocal);
    return csvFiles;
}

QCoro::Task<> ChordProState::runImportFound(QStringList paths, QStringList notLocal)
{
    QPointer<ChordProState> self = this;
    setBusy(true);
    // The lambda copies paths because the listing runs on another thread and may outlast this
    // state; the coroutine keeps its own copy for the message below.
    QFuture<QList<ChordProFiles::Found>> listing =
        QtConcurrent::run([paths] { return ChordProFiles::expand(paths); });
    const QList<ChordProFiles::Found> found = co_await listing;
    if (!self)
        co_return;
    QStringList filePaths;
    QStringList shownNames;
    for (const ChordProFiles::Found &file : found) {
        filePaths << file.path;
        shownNames << file.shownName;
    }
    // An empty path stands for a location that is no file here: the import names it as such.
    for (const QString &name : std::as_const(notLocal)) {
        filePaths << QString();
        shownNames << name;
    }
    // Each name in notLocal has added an entry, so the list is empty only when no location was
    // foreign and the search found nothing; naming the paths alone is therefore complete.
    if (filePaths.isEmpty()) {
        QStringList folders;
        for (const QString &path : std::as_const(paths))
            folders << QStringLiteral("「%1」").arg(QDir::toNativeSeparators(path));
        setBusy(false);
        // The leading dot serves the first extension and the separator the others: two extensions
        // a and b give ".a .b".
        const QString extensions = u'.' + ChordProFiles::extensions().join(QStringLiteral(" ."));
        showResult({QStringLiteral("%1に ChordPro ファイル（%2）はありませんでした。何も読み込んでいません。")
                        .arg(folders.join(u'、'), extensions)});
        emit importFinished(0);
        co_return;
    }
    co_await runImport(std::move(filePaths), std::move(shownNames));
}

void ChordProState::showResult(const QStringList &lines)
{
    m_resultText = lines.join(u'\n');
    m_resultLines.setStringList(lines);
    emit resultChanged();
}

void ChordProState::finishExport(const ChordProExportResult &result, const QString &shownFolder)
{
    setBusy(false);
    emit exportFinished(result.ok(), result.notice(shownFolder));
}

QCoro::Task<> ChordProState::runExportLibrary(QString folder, QString shownFolder)
{
    QPointer<ChordProState> self = this;
    setBusy(true);
    ChordProExportResult result;
    try {
        QCoro::Task<ChordProExportResult> exporting = m_service.exportLibrary(folder);
        result = co_await exporting;
    } catch (...) {
        result.error = failedRequestText(FailedRequest::ReadForExport, std::current_exception());
    }
    if (!self)
        co_return;
    finishExport(result, shownFolder);
}

QCoro::Task<> ChordProState::runExportSong(ChordPro::Song song, QString path, QString shownName)
{
    QPointer<ChordProState> self = this;
    setBusy(true);
    QFuture<QString> saving = ChordProService::saveSong(path, std::move(song));
    // An empty string is the success value here; any other text is the message to show.
    const QString error = co_await saving;
    if (!self)
        co_return;
    setBusy(false);
    emit exportFinished(error.isEmpty(), error.isEmpty() ? QStringLiteral("「%1」に保存しました").arg(shownName) : error);
}

QCoro::Task<> ChordProState::runExportPlaylist(QString playlistId, QString path, QString shownName, bool oneFile)
{
    QPointer<ChordProState> self = this;
    setBusy(true);
    QList<ChordPro::Song> songs;
    QList<int> keys;
    try {
        QCoro::Task<QList<Song>> reading = songService().getSongsByPlaylistId(playlistId);
        const QList<Song> entries = co_await reading;
        for (const Song &song : entries) {
            // The playlist entry, not the song, supplies capo, note and key, so the same song can
            // be written differently for two playlists. The loop touches no member, which is why
            // the state need not be checked after each read.
            QCoro::Task<RelateSongToPlaylist> relation = relateSongToPlaylistService().getRelation(playlistId, song.songId);
            const RelateSongToPlaylist entry = co_await relation;
            ChordPro::Song written = ChordProService::toChordPro(song, entry.capo);
            written.note = entry.note;
            songs.append(written);
            // songs and keys grow together and must keep the same length and order, since the
            // service gets them as two separate lists.
            keys.append(KeyShift::clamp(entry.songKey));
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        setBusy(false);
        emit exportFinished(false, failedRequestText(FailedRequest::ReadForExport, failure));
        co_return;
    }
    if (!self)
        co_return;
    if (oneFile) {
        QFuture<QString> saving = ChordProService::saveSongs(path, std::move(songs), std::move(keys));
        const QString error = co_await saving;
        if (!self)
            co_return;
        setBusy(false);
        emit exportFinished(error.isEmpty(),
                            error.isEmpty() ? QStringLiteral("「%1」に保存しました").arg(shownName) : error);
        co_return;
    }
    QFuture<ChordProExportResult> saving = ChordProService::saveToFolder(path, std::move(songs), std::move(keys));
    const ChordProExportResult result = co_await saving;
    if (!self)
        co_return;
    finishExport(result, shownName);
}

QCoro::Task<> ChordProState::runImport(QStringList paths, QStringList shownNames)
{
    QPointer<ChordProState> self = this;
    setBusy(true);
    // The application owns the import, so that closing the screen does not cut it off.
    QCoro::Task<ChordProImportResult> importing =
        m_service.importFiles(std::move(paths), std::move(shownNames), QCoreApplication::instance());
    const ChordProImportResult result = co_await importing;
    if (!self)
        co_return;
    setBusy(false);
    showResult(result.lines());
    emit importFinished(int(result.songCount()));
}
