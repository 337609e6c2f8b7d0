/*
 * Keeps the playlist rows in step with the store. The first load is kept as a task, and later
 * reads wait for it, so they cannot overtake it. All reads go through readLibrary(), which also
 * records the change count that uncovered() later compares to decide whether to read again. A drop
 * changes the rows first and stores the order afterwards, and a failed store leads to reload().
 */
#include "views/playlist_all_state.h"

#include "services/failure_message.h"
#include "services/playlist_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

PlaylistAllState::PlaylistAllState(QObject *parent)
    : QObject(parent)
{
    m_loadData = loadData();
}

QCoro::Task<> PlaylistAllState::loadData()
{
    QPointer<PlaylistAllState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    const std::optional<QList<Playlist>> playlists = co_await readLibrary();
    if (!self)
        co_return;
    // Set on failure too, since refresh() relies on it to know that nothing is left to wait for.
    m_loadEnded = true;
    if (playlists) {
        m_playlists.setPlaylists(*playlists);
        m_loaded = true;
        emit loadedChanged();
    }
    finishRefresh();
}

// Gives no value when the read failed or the object is gone. A library that is not writable still
// yields its playlists, with the cause kept in m_problem.
QCoro::Task<std::optional<QList<Playlist>>> PlaylistAllState::readLibrary()
{
    QPointer<PlaylistAllState> self = this;
    PlaylistService &service = playlistService();
    const QString path = service.libraryPath();
    // Issued in this order: the count is taken before the read, so any later write raises it.
    QFuture<LibraryAccess> access = service.libraryAccess();
    QFuture<qint64> changes = service.changeCount();
    QCoro::Task<QList<Playlist>> read = service.getPlayList();

    QString problem;
    bool writable = true;
    try {
        const LibraryAccess granted = co_await access;
        if (!granted.writable()) {
            problem = libraryReadOnlyMessage(path, granted.readOnlyCause);
            writable = false;
        }
    } catch (...) {
        logScreenFailure("Opening the library", std::current_exception());
        problem = libraryOpenMessage(path, std::current_exception());
        writable = false;
    }
    // Stays -1 when the count cannot be had; readAgainIfChanged() then does not compare.
    qint64 readAt = -1;
    try {
        readAt = co_await changes;
    } catch (...) {
    }
    std::optional<QList<Playlist>> playlists;
    try {
        playlists = co_await read;
    } catch (...) {
        logScreenFailure("Reading the playlists", std::current_exception());
        // A problem found while opening the library is kept, as it came first.
        if (problem.isEmpty())
            problem = QStringLiteral("プレイリストの一覧を読み込めませんでした：")
                + failureMessage(std::current_exception());
    }
    // One check after all three waits is enough, because only locals are used until here.
    if (!self)
        co_return std::nullopt;
    m_readAt = readAt;
    if (m_problem != problem) {
        m_problem = problem;
        emit problemChanged();
    }
    if (m_writable != writable) {
        m_writable = writable;
        emit writableChanged();
    }
    co_return playlists;
}

void PlaylistAllState::movePlaylist(int oldIndex, int dropIndex)
{
    if (!m_writable)
        return;
    // The list shows the new order at once; it is read back only when storing it fails.
    if (!m_playlists.movePlaylist(oldIndex, dropIndex))
        return;
    ++m_moves;
    storeOrder(playlistService().reorderPlaylists(m_playlists.playlists()));
}

QCoro::Task<> PlaylistAllState::storeOrder(QFuture<int> stored)
{
    QPointer<PlaylistAllState> self = this;
    std::exception_ptr failure;
    try {
        co_await stored;
    } catch (...) {
        // Kept for use after the handler, since co_await is not allowed inside a catch block.
        failure = std::current_exception();
    }
    if (!self || !failure)
        co_return;
    // Nothing of the new order was stored: show the order that is.
    emit noticeRequested(QStringLiteral("並べ替えを保存できませんでした：%1元の順番に戻しました。")
                             .arg(failureMessage(failure)));
    co_await reload();
}

void PlaylistAllState::refresh()
{
    // After the first load has ended, nothing would call finishRefresh() again, and the indicator
    // would stay on.
    if (m_refreshing || m_loadEnded)
        return;
    m_refreshing = true;
    emit refreshingChanged();
}

void PlaylistAllState::finishRefresh()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit refreshingChanged();
}

void PlaylistAllState::uncovered()
{
    readAgainIfChanged();
}

QCoro::Task<> PlaylistAllState::readAgainIfChanged()
{
    QPointer<PlaylistAllState> self = this;
    co_await m_loadData;
    if (!self || m_readAt < 0)
        co_return;
    qint64 count = -1;
    try {
        count = co_await playlistService().changeCount();
    } catch (...) {
        co_return;
    }
    if (!self || count == m_readAt)
        co_return;
    co_await reload();
}

QCoro::Task<> PlaylistAllState::reload()
{
    QPointer<PlaylistAllState> self = this;
    co_await m_loadData;
    if (!self)
        co_return;
    // Taken after the first load and before the read. If m_moves is 3 here and a drop makes it 4
    // during the read, the rows read are discarded.
    const int movesBefore = m_moves;
    const std::optional<QList<Playlist>> playlists = co_await readLibrary();
    if (!self)
        co_return;
    // A read issued before a drop knows nothing of it; the rows shown are newer then.
    if (playlists && movesBefore == m_moves) {
        m_playlists.setPlaylists(*playlists);
        // Reached when the first load failed and this read is the first to succeed.
        if (!m_loaded) {
            m_loaded = true;
            emit loadedChanged();
        }
    }
}
