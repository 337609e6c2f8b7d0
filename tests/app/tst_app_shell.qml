import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The page stack: the start screen, the route table and the navigation operations.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "AppShell"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        function createShell() {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            return shell
        }

        function settle(shell) {
            tryCompare(shell.stack, "busy", false)
        }

        function titleOf(shell) {
            return shell.stack.currentItem.header.title
        }

        function test_start_shows_the_song_list() {
            const shell = createShell()
            compare(shell.stack.depth, 1)
            compare(titleOf(shell), "SONGS")
        }

        // The start holds the song list only; once a frame is drawn every other screen's file is
        // loaded in the background, and each route then opens its screen from it.
        function test_screens_are_loaded_after_the_start() {
            const shell = createShell()
            waitForRendering(shell)
            for (const route in shell.routes) {
                tryVerify(() => shell._screens[route] && shell._screens[route].status === Component.Ready, 5000, route)
                compare(shell.screenFor(route)[0], shell._screens[route])
            }
        }

        function test_unknown_route_shows_the_song_list_data() {
            return [
                { tag: "not in the table", route: "/nowhere" },
                { tag: "no name", route: "" },
                { tag: "a near miss", route: "/view/" }
            ]
        }

        function test_unknown_route_shows_the_song_list(data) {
            const shell = createShell()
            const start = shell.stack.currentItem
            Navigator.open(data.route)
            settle(shell)
            compare(shell.stack.depth, 2)
            verify(shell.stack.currentItem !== start)
            compare(titleOf(shell), "SONGS")
        }

        function test_back_to_start_from_three_screens_leaves_a_fresh_song_list() {
            const shell = createShell()
            const start = shell.stack.currentItem
            Navigator.open("/new")
            settle(shell)
            Navigator.open("/playlist")
            settle(shell)
            Navigator.open("/new")
            settle(shell)
            compare(shell.stack.depth, 4)

            Navigator.backToStart()
            settle(shell)
            compare(shell.stack.depth, 1)
            compare(titleOf(shell), "SONGS")
            verify(shell.stack.currentItem !== start)
        }

        function test_covered_screen_keeps_its_state() {
            const songId = TestLibrary.addSong("Covered", "Kept", "[C]")
            const shell = createShell()
            const home = shell.stack.currentItem
            const list = findChild(home, "songList")
            tryCompare(list, "count", 1)

            Navigator.open("/view", songId)
            settle(shell)
            tryCompare(shell.stack.currentItem.header, "title", "Covered - Kept")
            Navigator.close()
            settle(shell)
            compare(shell.stack.depth, 1)
            verify(shell.stack.currentItem === home)
            compare(list.count, 1)
        }

        function test_open_in_place_and_close() {
            const shell = createShell()
            Navigator.open("/new")
            settle(shell)
            Navigator.openInPlace("/playlist")
            settle(shell)
            compare(shell.stack.depth, 2)
            Navigator.close()
            settle(shell)
            compare(shell.stack.depth, 1)
            compare(titleOf(shell), "SONGS")
            // Closing the only screen would leave an empty window: it stays.
            Navigator.close()
            settle(shell)
            compare(shell.stack.depth, 1)
        }

        function test_close_to_bottom_keeps_the_bottom_screen() {
            const shell = createShell()
            const bottom = shell.stack.currentItem
            Navigator.open("/new")
            settle(shell)
            Navigator.open("/new")
            settle(shell)
            Navigator.closeToBottom()
            settle(shell)
            compare(shell.stack.depth, 1)
            verify(shell.stack.currentItem === bottom)
        }

        // A display setting that this computer cannot keep still holds for the run, and says so.
        function test_a_display_setting_that_cannot_be_kept_is_said() {
            const shell = createShell()
            verify(TestLibrary.blockSettingsFile(true))
            ignoreWarning(/settings file could not be written/)
            const dark = StageSettings.dark
            StageSettings.dark = !dark
            compare(StageSettings.dark, !dark)
            tryCompare(shell.notice, "text", "表示の設定を保存できませんでした。次の起動では元の設定に戻ります。")
            verify(shell.notice.shown)
            StageSettings.dark = dark
            verify(TestLibrary.blockSettingsFile(false))
        }

        function test_notice_outlives_the_screen_and_goes_after_four_seconds() {
            const shell = createShell()
            Navigator.open("/new")
            settle(shell)
            Navigator.backToStart()
            Navigator.showNotice("追加しました")
            const shownAt = Date.now()
            settle(shell)
            compare(shell.notice.text, "追加しました")
            verify(shell.notice.shown)
            // The plus button rises above it instead of being covered.
            const add = findChild(shell.stack.currentItem, "addButton")
            const addBottom = () => add.mapToItem(shell, 0, add.height).y
            tryVerify(() => addBottom() <= shell.height - shell.notice.height)
            // Timed from the notice itself, so that a slow settle above shortens the wait here.
            wait(Math.max(0, 3400 - (Date.now() - shownAt)))
            verify(shell.notice.shown)
            tryCompare(shell.notice, "shown", false, 2000)
            verify(Date.now() - shownAt >= 4000)
            tryVerify(() => addBottom() > shell.height - shell.notice.height)
        }
    }
}
