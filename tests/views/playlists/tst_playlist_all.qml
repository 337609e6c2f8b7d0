import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The playlist list on the real shell: its rows, the drag that stores n … 1, the buttons, and the
// pull-down that reads nothing again.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "PlaylistAll"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        // A row's delegate appears at the view's next polish, not with the count.
        function rowAt(list, index) {
            tryVerify(() => list.itemAtIndex(index) !== null)
            return list.itemAtIndex(index)
        }

        function cleanup() {
            TestLibrary.runSql("DROP TRIGGER IF EXISTS refuse")
            TestLibrary.runSql("DELETE FROM playlists WHERE typeof(name) = 'blob'")
        }

        function openPlaylists() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist")
            tryCompare(shell.stack, "busy", false)
            return shell
        }

        // The view lays moved rows out at its next polish.
        function rowsAre(list, expected) {
            tryVerify(() => rowNames(list) === expected, 5000, rowNames(list))
            compare(rowNames(list), expected)
        }

        function rowNames(list) {
            let names = []
            for (let i = 0; i < list.count; ++i)
                names.push(list.itemAtIndex(i) ? list.itemAtIndex(i).name : "?")
            return names.join(",")
        }

        function storedOrder() {
            return TestLibrary.playlists().map(p => p.name + " " + p.itemSort).join(",")
        }

        function dragHandle(list, from, y) {
            const handle = findChild(rowAt(list, from), "dragHandle")
            const p = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, p.x, p.y)
            for (let step = 1; step <= 8; ++step)
                mouseMove(list, p.x, p.y + (y - p.y) * step / 8, 5, Qt.LeftButton)
            mouseRelease(list, p.x, y)
        }

        // Runs first (alphabetically) on the empty library of this file.
        function test_a_drag_stores_the_positions_both_ways() {
            TestLibrary.addPlaylist("C", [])
            TestLibrary.addPlaylist("B", [])
            TestLibrary.addPlaylist("A", [])
            const shell = openPlaylists()
            const screen = shell.stack.currentItem
            compare(screen.header.title, "PLAYLISTS")
            const list = findChild(screen, "playlistList")
            tryCompare(list, "count", 3)
            rowsAre(list, "A,B,C")

            // C (old index 2) to the gap before A (new index 0).
            dragHandle(list, 2, 10)
            rowsAre(list, "C,A,B")
            tryVerify(() => storedOrder() === "C 3,A 2,B 1")
            // C (old index 0) to the gap before B (new index 2): one less, since C was above it.
            dragHandle(list, 0, 2 * 56 + 10)
            rowsAre(list, "A,C,B")
            tryVerify(() => storedOrder() === "A 3,C 2,B 1")
        }

        function test_a_reorder_that_fails_puts_the_stored_order_back() {
            for (const p of TestLibrary.playlists())
                TestLibrary.runSql("DELETE FROM playlists WHERE playlistId = '" + p.playlistId + "'")
            TestLibrary.addPlaylist("C", [])
            TestLibrary.addPlaylist("B", [])
            TestLibrary.addPlaylist("A", [])
            TestLibrary.runSql("CREATE TRIGGER refuse BEFORE UPDATE OF itemSort ON playlists WHEN NEW.name = 'B'"
                               + " BEGIN SELECT RAISE(ABORT, 'refused'); END")
            const shell = openPlaylists()
            const list = findChild(shell.stack.currentItem, "playlistList")
            rowsAre(list, "A,B,C")
            ignoreWarning(/^Unhandled database failure: refused/)
            dragHandle(list, 2, 10)
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.startsWith("並べ替えを保存できませんでした："), shell.notice.text)
            rowsAre(list, "A,B,C")
            compare(storedOrder(), "A 3,B 2,C 1")
        }

        function test_a_row_that_cannot_be_read_is_said_on_screen() {
            TestLibrary.runSql("INSERT INTO playlists VALUES ('binary', x'00ff', 99)")
            ignoreWarning(/^Reading the playlists failed: column name does not hold a text/)
            const shell = openPlaylists()
            const text = findChild(shell.stack.currentItem, "problemText")
            tryVerify(() => text.text.length > 0)
            compare(text.text, "プレイリストの一覧を読み込めませんでした：ライブラリに読み取れないデータがあります。")
        }

        function test_uncovered_after_a_change_the_list_reads_again() {
            const renamed = TestLibrary.addPlaylist("Old name", [])
            const gone = TestLibrary.addPlaylist("Gone", [])
            const shell = openPlaylists()
            const screen = shell.stack.currentItem
            const list = findChild(screen, "playlistList")
            tryCompare(screen.screenState, "loaded", true)
            tryVerify(() => rowNames(list).startsWith("Gone,Old name"))
            Navigator.open("/playlist-new")
            tryCompare(shell.stack, "busy", false)
            // Deleted, renamed and made while the list is covered.
            TestLibrary.runSql("DELETE FROM playlists WHERE playlistId = '" + gone + "'")
            TestLibrary.runSql("UPDATE playlists SET name = 'New name' WHERE playlistId = '" + renamed + "'")
            TestLibrary.addPlaylist("Made since", [])
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            tryVerify(() => rowNames(list).startsWith("Made since,New name,"), 5000, rowNames(list))
            verify(rowNames(list).indexOf("Gone") < 0)
        }

        function test_buttons_open_their_routes() {
            const shell = openPlaylists()
            const screen = shell.stack.currentItem
            mouseClick(findChild(screen, "addButton"))
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 3)
            compare(shell.stack.currentItem.header.title, "プレイリストの追加")

            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            mouseClick(findChild(screen, "songsButton"))
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 1)
            compare(shell.stack.currentItem.header.title, "SONGS")
        }

        function test_tap_opens_the_playlist_songs() {
            const playlistId = TestLibrary.addPlaylist("Tapped", [])
            const shell = openPlaylists()
            const list = findChild(shell.stack.currentItem, "playlistList")
            tryVerify(() => list.count > 0 && list.itemAtIndex(0) && list.itemAtIndex(0).name === "Tapped")
            mouseClick(rowAt(list, 0), 100, 28)
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 3)
            compare(shell.stack.currentItem.argument, playlistId)
            tryCompare(shell.stack.currentItem.header, "title", "Tapped")
        }

        function test_pull_down_reads_nothing_again() {
            const shell = openPlaylists()
            const screen = shell.stack.currentItem
            const list = findChild(screen, "playlistList")
            tryCompare(screen.screenState, "loaded", true)
            const shown = list.count
            TestLibrary.addPlaylist("Added later", [])
            mousePress(list, 100, 100)
            for (let step = 1; step <= 10; ++step)
                mouseMove(list, 100, 100 + 20 * step, 10, Qt.LeftButton)
            mouseRelease(list, 100, 300)
            verify(!screen.screenState.refreshing)
            wait(400)
            compare(list.count, shown)
        }
    }
}
