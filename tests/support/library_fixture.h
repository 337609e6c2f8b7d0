#pragma once

// A complete store and service set over a fresh database in a temporary folder, for tests that
// need the real SQLite layer without the shared instances.
#include "dao/playlist_dao.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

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
};

// Waits, with a running event loop, for a future or a task; a failure is rethrown unchanged.
template<typename Awaitable>
auto await(Awaitable &&awaitable)
{
    return QCoro::waitFor(std::forward<Awaitable>(awaitable));
}
