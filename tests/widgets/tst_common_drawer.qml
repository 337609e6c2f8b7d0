import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The drawer's entries act on the page stack; HELP leaves everything as it was. The same by keyboard.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "CommonDrawer"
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

        function openDrawer(shell) {
            const drawer = findChild(shell.stack.currentItem, "commonDrawer")
            verify(drawer)
            mouseClick(findChild(shell.stack.currentItem.header, "drawerButton"))
            tryCompare(drawer, "position", 1)
            return drawer
        }

        function entry(drawer, label) {
            const found = findChild(drawer.contentItem, label)
            verify(found, label)
            return found
        }

        function test_entries() {
            const shell = createShell()
            const drawer = openDrawer(shell)
            const labels = ["SONGS", "PLAYLISTS", "IMPORT／EXPORT", "設定", "HELP"]
            for (const label of labels)
                compare(entry(drawer, label).text, label)
            drawer.close()
        }

        function test_songs_from_deep_leaves_only_the_song_list() {
            const shell = createShell()
            Navigator.open("/new")
            settle(shell)
            Navigator.open("/new")
            settle(shell)
            mouseClick(entry(openDrawer(shell), "SONGS"))
            settle(shell)
            compare(shell.stack.depth, 1)
            compare(shell.stack.currentItem.header.title, "SONGS")
        }

        function test_playlists_and_import_export_replace_the_screen_data() {
            return [
                { tag: "PLAYLISTS", label: "PLAYLISTS", route: "/playlist" },
                { tag: "IMPORT／EXPORT", label: "IMPORT／EXPORT", route: "/import-export" },
                { tag: "設定", label: "設定", route: "/settings" }
            ]
        }

        function test_playlists_and_import_export_replace_the_screen(data) {
            const shell = createShell()
            const home = shell.stack.currentItem
            mouseClick(entry(openDrawer(shell), data.label))
            settle(shell)
            compare(shell.stack.depth, 1)
            verify(shell.stack.currentItem !== home)
            verify(shell.stack.currentItem.header.title !== "SONGS")
        }

        // Presses Tab until `item` has the focus; fails after `most` presses.
        function tabTo(item, most) {
            for (let i = 0; i < most && !item.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(item.activeFocus, "Tab reaches " + item.objectName)
        }

        function test_keyboard_opens_the_drawer_and_picks_an_entry() {
            const shell = createShell()
            const home = shell.stack.currentItem
            const drawer = findChild(home, "commonDrawer")
            const button = findChild(home.header, "drawerButton")
            tabTo(button, 6)
            verify(findChild(button, "focusRing").visible, "the drawer button shows the ring")
            keyClick(Qt.Key_Return)
            tryCompare(drawer, "position", 1)
            const songs = entry(drawer, "SONGS")
            tryVerify(() => songs.activeFocus, 1000, "the first entry has the focus")
            verify(findChild(songs, "focusRing").visible)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            verify(entry(drawer, "IMPORT／EXPORT").activeFocus)
            keyClick(Qt.Key_Up)
            const playlists = entry(drawer, "PLAYLISTS")
            verify(playlists.activeFocus)
            verify(findChild(playlists, "focusRing").visible)
            verify(!findChild(songs, "focusRing").visible)
            keyClick(Qt.Key_Return)
            settle(shell)
            tryVerify(() => shell.stack.currentItem !== home)
            compare(shell.stack.currentItem.header.title, "PLAYLISTS")
        }

        function test_escape_closes_it_and_the_keyboard_goes_on_from_its_button() {
            const shell = createShell()
            const home = shell.stack.currentItem
            const drawer = findChild(home, "commonDrawer")
            const button = findChild(home.header, "drawerButton")
            tabTo(button, 6)
            keyClick(Qt.Key_Space)
            tryCompare(drawer, "position", 1)
            keyClick(Qt.Key_Escape)
            tryCompare(drawer, "position", 0)
            // The keyboard comes back once the drawer has closed, which may be a frame after it
            // slid out.
            tryCompare(drawer, "visible", false)
            tryVerify(() => button.activeFocus)
            compare(shell.stack.currentItem, home)
        }

        function test_a_click_shows_no_ring() {
            const shell = createShell()
            const drawer = openDrawer(shell)
            for (const label of ["SONGS", "PLAYLISTS", "IMPORT／EXPORT", "設定", "HELP"])
                verify(!findChild(entry(drawer, label), "focusRing").visible, label)
            drawer.close()
            tryCompare(drawer, "position", 0)
        }

        function test_help_changes_nothing_when_no_browser_opens() {
            const shell = createShell()
            const home = shell.stack.currentItem
            const drawer = openDrawer(shell)
            ignoreWarning(/.*openUrl.*/)
            ignoreWarning("Could not launch https://quillory.example/quillory/velmora/")
            mouseClick(entry(drawer, "HELP"))
            wait(300)
            verify(drawer.opened)
            compare(shell.stack.depth, 1)
            verify(shell.stack.currentItem === home)
            drawer.close()
        }
    }
}
