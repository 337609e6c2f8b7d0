import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The playlist song viewer on the real shell: pages and songs turned by the keys and the arrows,
// stopping at both ends of the playlist; the sheet in the entry's key; the key dialog.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "ViewPlaylistSong"
        when: windowShown

        property var songA
        property var songB
        property var songC
        property var playlistId

        function initTestCase() {
            // A and C have two pages, B one.
            songA = TestLibrary.addSong("Alpha", "First", "[C|G]\n[nextpage]\n[Am]")
            songB = TestLibrary.addSong("Bravo", "Second", "[C]")
            songC = TestLibrary.addSong("Charlie", "Third", "[F]\n[nextpage]\n[G]")
            playlistId = TestLibrary.addPlaylist("Gig", [songA, songB, songC])
        }

        function settle(shell) {
            tryCompare(shell.stack, "busy", false)
        }

        function openViewer(songId) {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songId, playlistId: playlistId })
            settle(shell)
            waitForSheet(shell)
            return shell
        }

        function waitForSheet(shell) {
            const screen = shell.stack.currentItem
            tryCompare(screen.screenState, "loaded", true)
            tryVerify(() => screen.pager.count > 0)
            return screen
        }

        function firstChord(screen) {
            return screen.pager.pages[0].rows[0].bars[0][0]
        }

        // Presses `key` and returns the screen shown afterwards, once any page turn has ended.
        function press(shell, key) {
            keyClick(key)
            settle(shell)
            const screen = shell.stack.currentItem
            tryCompare(screen.screenState, "loaded", true)
            tryVerify(() => screen.pager.count > 0 && !screen.pager.moving)
            return screen
        }

        function shown(screen) {
            return screen.screenState.title + " p" + screen.pager.currentPage
        }

        function test_keys_turn_pages_and_songs_and_stop_at_the_ends() {
            const shell = openViewer(songA)
            let screen = shell.stack.currentItem
            compare(screen.header.title, "Alpha - First - Gig")
            const depth = shell.stack.depth
            const forward = ["Alpha - First - Gig p1", "Bravo - Second - Gig p0", "Charlie - Third - Gig p0",
                             "Charlie - Third - Gig p1"]
            for (const expected of forward) {
                screen = press(shell, Qt.Key_Right)
                compare(shown(screen), expected)
            }
            // The last page of the last song: nothing happens.
            const last = screen
            keyClick(Qt.Key_Right)
            wait(400)
            verify(shell.stack.currentItem === last)
            compare(shown(last), "Charlie - Third - Gig p1")

            const backward = ["Charlie - Third - Gig p0", "Bravo - Second - Gig p0", "Alpha - First - Gig p0"]
            for (const expected of backward) {
                screen = press(shell, Qt.Key_Left)
                compare(shown(screen), expected)
            }
            const first = screen
            keyClick(Qt.Key_Left)
            wait(400)
            verify(shell.stack.currentItem === first)
            // Songs replace each other: the history does not grow.
            compare(shell.stack.depth, depth)
        }

        function test_arrow_buttons_turn_across_songs() {
            const shell = openViewer(songB)
            mouseClick(findChild(shell.stack.currentItem, "nextPageButton"))
            settle(shell)
            let screen = waitForSheet(shell)
            compare(screen.screenState.title, "Charlie - Third - Gig")
            mouseClick(findChild(screen, "previousPageButton"))
            settle(shell)
            screen = waitForSheet(shell)
            compare(screen.screenState.title, "Bravo - Second - Gig")
        }

        function test_sheet_is_in_the_entrys_key() {
            TestLibrary.setSongKey(playlistId, songB, 2)
            const shell = openViewer(songB)
            compare(firstChord(shell.stack.currentItem), "D")
            TestLibrary.setSongKey(playlistId, songB, 0)
        }

        function openKeyDialog(screen) {
            mouseClick(findChild(screen, "keyButton"))
            tryCompare(screen.keyDialog, "opened", true)
            return screen.keyDialog
        }

        // A drag without a flick: the picker settles on the value under the middle.
        function slowDrag(picker, y, distance) {
            mousePress(picker, 50, y)
            for (let step = 1; step <= 10; ++step)
                mouseMove(picker, 50, y + distance * step / 10, 20, Qt.LeftButton)
            wait(200)
            mouseRelease(picker, 50, y + distance)
        }

        function control(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        function test_key_dialog_bounds_and_cancel() {
            TestLibrary.setSongKey(playlistId, songC, 1)
            const shell = openViewer(songC)
            const screen = shell.stack.currentItem
            compare(firstChord(screen), "F#")
            const dialog = openKeyDialog(screen)
            const label = control(dialog, "keyLabel")
            const picker = control(dialog, "keyPicker")
            compare(label.text, "キー変更: 1")
            compare(picker.currentIndex, 8)
            compare(picker.visibleItemCount, 3)
            compare(picker.width, 100)
            compare(picker.height, 150)

            for (let i = 0; i < 8; ++i)
                mouseClick(control(dialog, "keyUpButton"))
            compare(label.text, "キー変更: 7")
            compare(picker.currentIndex, 14)
            for (let i = 0; i < 16; ++i)
                mouseClick(control(dialog, "keyDownButton"))
            compare(label.text, "キー変更: -7")
            compare(picker.currentIndex, 0)

            // A swipe up on the picker picks a higher value, and the label follows; a long swipe
            // down stops at -7 rather than wrapping around.
            slowDrag(picker, 100, -50)
            tryCompare(picker, "moving", false)
            verify(picker.currentIndex > 0)
            compare(label.text, "キー変更: " + (picker.currentIndex - 7))
            slowDrag(picker, 20, 125)
            tryCompare(picker, "moving", false)
            compare(label.text, "キー変更: -7")

            // A tap outside leaves the dialog open.
            mouseClick(root, 5, root.height - 5)
            verify(dialog.opened)

            mouseClick(control(dialog, "cancelKeyButton"))
            tryCompare(dialog, "visible", false)
            compare(screen.screenState.keyShift, 1)
            verify(shell.stack.currentItem === screen)
            compare(firstChord(screen), "F#")
            compare(TestLibrary.relation(playlistId, songC).songKey, 1)
            TestLibrary.setSongKey(playlistId, songC, 0)
        }

        function test_key_dialog_save_reopens_in_the_new_key() {
            const shell = openViewer(songB)
            const screen = shell.stack.currentItem
            const depth = shell.stack.depth
            compare(firstChord(screen), "C")
            const dialog = openKeyDialog(screen)
            for (let i = 0; i < 3; ++i)
                mouseClick(control(dialog, "keyUpButton"))
            mouseClick(control(dialog, "saveKeyButton"))
            settle(shell)
            const reopened = waitForSheet(shell)
            verify(reopened !== screen)
            compare(shell.stack.depth, depth)
            compare(reopened.screenState.keyShift, 3)
            compare(firstChord(reopened), "D#")
            compare(TestLibrary.relation(playlistId, songB).songKey, 3)
            TestLibrary.setSongKey(playlistId, songB, 0)
        }

        function test_folder_opens_the_playlist_songs_in_place() {
            const shell = openViewer(songA)
            const depth = shell.stack.depth
            mouseClick(findChild(shell.stack.currentItem, "playlistSongsButton"))
            settle(shell)
            compare(shell.stack.depth, depth)
            compare(shell.stack.currentItem.argument, playlistId)
            tryCompare(shell.stack.currentItem.header, "title", "Gig")
        }
    }
}
