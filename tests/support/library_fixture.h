#pragma once

// A complete store and service set over a fresh database in a temporary folder, for tests that
// need the real SQLite layer without the shared instances.
#include "dao/playlist_dao.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QTemporaryDir>

#include <QEventLoop>

#include <exception>
#include <memory>
#include <optional>

struct LibraryFixture {
    QTemporaryDir directory;
    std::unique_ptr<DatabaseProvider> provider = std::make_unique<DatabaseProvider>(directory.filePath("databases"));
    SongDao songDao{*provider};
    PlaylistDao playlistDao{*provider};
    RelateSongToPlaylistDao relationDao{*provider};
    SongService songService{songDao, relationDao};
    PlaylistService playlistService{playlistDao, relationDao};
    RelateSongToPlaylistService relationService{relationDao};

    QString databasePath() const { return provider->path(); }

    // Another run over the same library: a provider of its own and the stores over it.
    struct Reopened {
        explicit Reopened(const LibraryFixture &library)
            : provider(std::make_unique<DatabaseProvider>(library.directory.filePath("databases")))
        {
        }
        std::unique_ptr<DatabaseProvider> provider;
        SongDao songDao{*provider};
        RelateSongToPlaylistDao relationDao{*provider};
        SongService songService{songDao, relationDao};
    };
};

// Waits, with a running event loop, for a future or a task; a failure is rethrown unchanged.
template<typename Awaitable>
struct AwaitResult;
template<typename T>
struct AwaitResult<QFuture<T>> {
    using type = T;
};
template<typename T>
struct AwaitResult<QCoro::Task<T>> {
    using type = T;
};

template<typename Awaitable>
auto await(Awaitable awaitable)
{
    using Result = typename AwaitResult<Awaitable>::type;
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<Result>, int, Result>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await awaitable;
                result.emplace(0);
            } else {
                result.emplace(co_await awaitable);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}
