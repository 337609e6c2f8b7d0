import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// What an empty list says to do first: the song list, the playlist list and an empty playlist,
// each with its hint in the middle until there is a row.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "EmptyHints"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            for (const song of TestLibrary.songs())
                TestLibrary.deleteSong(song.songId)
            for (const playlist of TestLibrary.playlists())
                TestLibrary.runSql("DELETE FROM playlists WHERE playlistId = '" + playlist.playlistId + "'")
        }

        function openShell() {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            tryCompare(shell.stack, "busy", false)
            return shell
        }

        function open(shell, route, argument) {
            Navigator.open(route, argument)
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            tryCompare(screen.screenState, "loaded", true)
            return screen
        }

        // The hint shown on `screen`, centred in it, or null when none is visible.
        function shownHint(screen) {
            const hint = findChild(screen, "emptyHint")
            verify(hint)
            return hint.visible ? hint : null
        }

        function test_song_list_hint_until_there_is_a_song() {
            const shell = openShell()
            const home = shell.stack.currentItem
            tryVerify(() => shownHint(home) !== null)
            const hint = shownHint(home)
            compare(hint.text, "曲がまだありません。右下の＋で追加するか、メニューの IMPORT／EXPORT から読み込めます。")
            const centre = hint.mapToItem(home, hint.width / 2, hint.height / 2)
            fuzzyCompare(centre.x, home.width / 2, 2)
            verify(hint.width <= home.width)

            TestLibrary.addSong("First", "Artist", "[C]")
            home.screenState.refresh()
            tryCompare(findChild(home, "songList"), "count", 1)
            tryVerify(() => shownHint(home) === null)
        }

        function test_playlist_list_and_an_empty_playlist() {
            const shell = openShell()
            let all = open(shell, "/playlist")
            tryVerify(() => shownHint(all) !== null)
            compare(shownHint(all).text, "プレイリストがまだありません。右下の＋で作成できます。")

            const empty = TestLibrary.addPlaylist("Empty set", [])
            const songs = open(shell, "/playlist-songs", empty)
            tryVerify(() => shownHint(songs) !== null)
            compare(shownHint(songs).text, "このプレイリストにはまだ曲がありません。右上の鉛筆ボタンから曲を追加できます。")

            // Back on the list, read again since the library changed: the row replaces the hint.
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            tryCompare(findChild(all, "playlistList"), "count", 1)
            tryVerify(() => shownHint(all) === null)

            const songId = TestLibrary.addSong("In a set", "Artist", "[C]")
            const full = TestLibrary.addPlaylist("Full set", [songId])
            const fullSongs = open(shell, "/playlist-songs", full)
            tryCompare(findChild(fullSongs, "songList"), "count", 1)
            tryVerify(() => shownHint(fullSongs) === null)
        }

        // Rows that cannot be read are said instead; no hint suggests an empty library.
        function test_no_hint_over_a_problem() {
            TestLibrary.runSql("INSERT INTO songs VALUES ('binary', x'00ff', '', '', 100)")
            ignoreWarning(/^Reading the songs failed: column songName does not hold a text/)
            const shell = openShell()
            const home = shell.stack.currentItem
            tryVerify(() => home.screenState.problem.length > 0, 5000)
            compare(shownHint(home), null)
            TestLibrary.runSql("DELETE FROM songs WHERE typeof(songName) = 'blob'")
        }
    }
}
