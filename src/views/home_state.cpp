/*
 * Shows the library's songs and keeps the rows in step with what is stored. The constructor starts
 * the first load, and later reads go through reload(), which waits for that load; both use
 * readLibrary() for the library's state and applySongs() for the rows. Two numbers guard against
 * stale rows: m_readAt tells whether the library changed since the last read, and m_moves whether
 * a drop overtook a read.
 */
#include "views/home_state.h"

#include "services/failure_message.h"
#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

HomeState::HomeState(QObject *parent)
    : QObject(parent)
{
    m_loadData = loadData();
}

QCoro::Task<> HomeState::loadData()
{
    QPointer<HomeState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    const std::optional<QList<Song>> songs = co_await readLibrary();
    if (!self || !songs)
        co_return;
    applySongs(*songs);
}

QCoro::Task<std::optional<QList<Song>>> HomeState::readLibrary()
{
    QPointer<HomeState> self = this;
    SongService &service = songService();
    const QString path = service.libraryPath();
    // Issued in this order: the count is taken before the read, so any later write raises it.
    QFuture<LibraryAccess> access = service.libraryAccess();
    QFuture<qint64> changes = service.changeCount();
    // The three requests are under way before the first wait, so awaiting them one after another
    // does not change the order they were issued in.
    QCoro::Task<QList<Song>> read = service.getSongs();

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
    // Stays -1 when the count cannot be had, and readAgainIfChanged() then has nothing to compare
    // with and does no read.
    qint64 readAt = -1;
    try {
        readAt = co_await changes;
    } catch (...) {
    }
    std::optional<QList<Song>> songs;
    try {
        songs = co_await read;
    } catch (...) {
        logScreenFailure("Reading the songs", std::current_exception());
        // A problem with opening the library is the cause and keeps its message; the failed read
        // is reported alone when opening went well.
        if (problem.isEmpty())
            problem = QStringLiteral("曲の一覧を読み込めませんでした：") + failureMessage(std::current_exception());
    }
    // Up to here the coroutine works on locals, so it can outlive the screen; the members follow
    // from this point.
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
    co_return songs;
}

void HomeState::applySongs(const QList<Song> &songs)
{
    m_songs.setSongs(songs);
    // Raised by the first successful read and left up, so a later failed read does not take the
    // screen back to its loading state.
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void HomeState::moveSong(int oldIndex, int dropIndex)
{
    if (!m_writable)
        return;
    // The list shows the new order at once; it is read back only when storing it fails.
    if (!m_songs.moveSong(oldIndex, dropIndex))
        return;
    // Marks reads already under way as older than the rows shown; see reload().
    ++m_moves;
    storeOrder(songService().reorderSongs(m_songs.songs()));
}

QCoro::Task<> HomeState::storeOrder(QFuture<int> stored)
{
    QPointer<HomeState> self = this;
    std::exception_ptr failure;
    try {
        co_await stored;
    } catch (...) {
        failure = std::current_exception();
    }
    // On success the rows already show the stored order, so there is nothing left to do.
    if (!self || !failure)
        co_return;
    // Nothing of the new order was stored: show the order that is.
    emit noticeRequested(QStringLiteral("並べ替えを保存できませんでした：%1元の順番に戻しました。")
                             .arg(failureMessage(failure)));
    co_await reload(false);
}

void HomeState::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    reload(true);
}

void HomeState::uncovered()
{
    readAgainIfChanged();
}

QCoro::Task<> HomeState::readAgainIfChanged()
{
    QPointer<HomeState> self = this;
    // The first load sets m_readAt; comparing earlier would find -1 and miss a change.
    co_await m_loadData;
    if (!self || m_readAt < 0)
        co_return;
    qint64 count = -1;
    try {
        count = co_await songService().changeCount();
    } catch (...) {
        co_return;
    }
    if (!self || count == m_readAt)
        co_return;
    co_await reload(false);
}

QCoro::Task<> HomeState::reload(bool indicator)
{
    QPointer<HomeState> self = this;
    // The first load first, so that the two reads cannot arrive out of order.
    co_await m_loadData;
    if (!self)
        co_return;
    // For example, with m_moves at 3 when the read starts and a drop during it making 4, the rows
    // read are discarded and the dropped order stays on show.
    const int movesBefore = m_moves;
    const std::optional<QList<Song>> songs = co_await readLibrary();
    if (!self)
        co_return;
    // A read issued before a drop knows nothing of it; the rows shown are newer then.
    if (songs && movesBefore == m_moves)
        applySongs(*songs);
    // Lowered after a failed read too, or refresh() would ignore further pulls. Reloads without
    // the indicator leave the flag to the refresh that raised it.
    if (indicator) {
        m_refreshing = false;
        emit refreshingChanged();
    }
}
