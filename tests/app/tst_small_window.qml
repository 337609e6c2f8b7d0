import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// Every screen in a window of 320 × 480: nothing it shows runs out of the window at the sides, and
// the control the keyboard is on is always in sight, clear of the floating button.
Item {
    id: root
    width: 320
    height: 480

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "SmallWindow"
        when: windowShown

        property var songId
        property var playlistId

        function initTestCase() {
            const window = root.Window.window
            window.width = 320
            window.height = 480
            tryVerify(() => root.Window.width === 320 && root.Window.height === 480)
            songId = TestLibrary.addSong("A song with a name long enough to need the whole row", "An artist",
                                         "[C|G|Am|F]\n[nextpage]\n[Dm]")
            TestLibrary.setSongMusic(songId, { musicKey: "Dm", capo: 2, tempo: 96, timeSignature: "6/8", lengthSeconds: 245 })
            playlistId = TestLibrary.addPlaylist("A set list with a long name", [songId])
        }

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            StageSettings.pedalNext = 0
        }

        function settle(shell) {
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            if (screen.screenState !== undefined)
                tryCompare(screen.screenState, "loaded", true)
            waitForRendering(screen)
            return screen
        }

        // The visible items under `item` whose sides lie outside the window, by their path. The
        // pages of the sheet lie side by side on purpose (one shown at a time), and the shadows of
        // Material's controls reach beyond them.
        function outside(item, path, found) {
            if (!item.visible || item.opacity === 0)
                return found
            const name = path + "/" + (item.objectName || item.text || String(item).split("(")[0])
            // Material's shadows fall round their controls by design.
            if (item.objectName === "pageStrip" || String(item).startsWith("ElevationEffect"))
                return found
            if (item.width > 0 && item.height > 0) {
                const box = item.mapToItem(null, 0, 0, item.width, item.height)
                if (box.x < -0.5 || box.x + box.width > root.Window.width + 0.5)
                    found.push(name + " " + Math.round(box.x) + "…" + Math.round(box.x + box.width))
            }
            for (let i = 0; i < item.children.length; ++i)
                outside(item.children[i], name, found)
            return found
        }

        function test_every_screen_fits_320_wide_data() {
            return [
                { tag: "song list", route: "/" },
                { tag: "new song", route: "/new" },
                { tag: "song editor", route: "/edit", argument: "song" },
                { tag: "song viewer", route: "/view", argument: "song" },
                { tag: "playlists", route: "/playlist" },
                { tag: "new playlist", route: "/playlist-new" },
                { tag: "playlist songs", route: "/playlist-songs", argument: "playlist" },
                { tag: "playlist editor", route: "/playlist-edit", argument: "playlist" },
                { tag: "set-list viewer", route: "/playlist-view", argument: "entry" },
                { tag: "import and export", route: "/import-export" },
                { tag: "settings", route: "/settings" },
            ]
        }

        function test_every_screen_fits_320_wide(data) {
            // A taught key's name is the longest text of the settings.
            StageSettings.pedalNext = Qt.Key_MediaNext
            const shell = createTemporaryObject(shellComponent, root)
            const argument = data.argument === "song" ? songId : data.argument === "playlist" ? playlistId
                : data.argument === "entry" ? { songId: songId, playlistId: playlistId } : undefined
            if (data.route !== "/")
                Navigator.open(data.route, argument)
            const screen = settle(shell)
            compare(outside(screen, "", []), [])
        }

        // In the song form, Tab goes through every field; each is in sight as it gets the keyboard,
        // none under the floating save button.
        function test_song_form_keeps_the_focus_in_sight() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/new")
            const screen = settle(shell)
            const save = findChild(screen, "saveButton")
            const saveBox = save.mapToItem(null, 0, 0, save.width, save.height)
            const form = findChild(screen, "songForm")
            const formBox = form.mapToItem(null, 0, 0, form.width, form.height)
            const seen = []
            for (let i = 0; i < 12; ++i) {
                const item = root.Window.activeFocusItem
                verify(item)
                if (item === save)
                    break
                const box = item.mapToItem(null, 0, 0, item.width, item.height)
                const name = item.Accessible.name || item.objectName || String(item)
                seen.push(name)
                verify(box.y >= formBox.y - 0.5 && box.y + Math.min(box.height, formBox.height) <= formBox.y + formBox.height + 0.5,
                       name + " out of sight at " + box.y)
                const underSave = box.y + Math.min(box.height, 40) > saveBox.y && box.y < saveBox.y + saveBox.height
                    && box.x + box.width > saveBox.x
                verify(!underSave, name + " under the save button")
                keyClick(Qt.Key_Tab)
                wait(50)
            }
            verify(seen.length >= 7, "Tab went through " + seen.join(", "))
        }
    }
}
