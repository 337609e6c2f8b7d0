import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The drawer's entries act on the page stack; HELP leaves everything as it was.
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
            const labels = ["SONGS", "PLAYLISTS", "IMPORT／EXPORT", "HELP"]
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
                { tag: "IMPORT／EXPORT", label: "IMPORT／EXPORT", route: "/import-export" }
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
