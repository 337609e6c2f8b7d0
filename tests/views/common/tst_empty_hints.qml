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

        // The inked lines of `item` as the window shows it: for each, the width its ink spans.
        function inkedLines(item) {
            const image = grabImage(root)
            const box = item.mapToItem(root, 0, 0, item.width, item.height)
            const lines = []
            let inLine = false
            for (let y = Math.max(0, Math.floor(box.y)); y < Math.min(image.height, box.y + box.height); ++y) {
                let left = -1
                let right = -1
                for (let x = Math.max(0, Math.floor(box.x)); x < Math.min(image.width, box.x + box.width); ++x) {
                    const pixel = image.pixel(x, y)
                    if ((pixel.r + pixel.g + pixel.b) / 3 < 0.8) {
                        if (left < 0)
                            left = x
                        right = x
                    }
                }
                if (left < 0) {
                    inLine = false
                } else if (!inLine) {
                    inLine = true
                    lines.push([left, right])
                } else {
                    const line = lines[lines.length - 1]
                    line[0] = Math.min(line[0], left)
                    line[1] = Math.max(line[1], right)
                }
            }
            return lines.map(line => line[1] - line[0] + 1)
        }

        // A hint too long for one line breaks between its phrases, never leaving a sentence's last
        // characters alone on a line (「す。」).
        function test_hints_break_between_phrases() {
            const window = root.Window.window
            for (const width of [1024, 800]) {
                window.width = width
                root.width = width
                tryCompare(root.Window, "width", width)
                const shell = openShell()
                const home = shell.stack.currentItem
                tryVerify(() => shownHint(home) !== null)
                const songHint = shownHint(home)
                waitForRendering(songHint)
                for (const line of inkedLines(songHint))
                    verify(line > 4 * songHint.font.pixelSize, width + ": " + inkedLines(songHint))
                const all = open(shell, "/playlist")
                tryVerify(() => shownHint(all) !== null)
                const hint = shownHint(all)
                waitForRendering(hint)
                const lines = inkedLines(hint)
                compare(lines.length, 2, width + ": " + lines)
                // 「プレイリストがまだありません。」 over 「右下の＋で作成できます。」, centred.
                verify(lines[1] > 10 * hint.font.pixelSize, width + ": " + lines)
                verify(lines[0] > lines[1], width + ": " + lines)
                shell.destroy()
            }
            window.width = 800
            root.width = 800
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
