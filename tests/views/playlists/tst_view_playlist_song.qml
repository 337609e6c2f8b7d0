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

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        property var songA
        property var songB
        property var songC
        property var playlistId
        property var songM
        property var pedalList

        function initTestCase() {
            // A and C have two pages, B one.
            songA = TestLibrary.addSong("Alpha", "First", "[C|G]\n[nextpage]\n[Am]")
            songB = TestLibrary.addSong("Bravo", "Second", "[C]")
            songC = TestLibrary.addSong("Charlie", "Third", "[F]\n[nextpage]\n[G]")
            playlistId = TestLibrary.addPlaylist("Gig", [songA, songB, songC])
            songM = TestLibrary.addSong("Mike", "", "[C]\n[nextpage]\n[D]\n[nextpage]\n[E]")
            pedalList = TestLibrary.addPlaylist("Pedal", [songA, songM, songC])
        }

        function cleanup() {
            TestLibrary.setLibraryReadOnly(false)
            const window = root.Window.window
            window.width = 800
            window.height = 600
            root.width = 800
            root.height = 600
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
            return screen.sheet.row(0, 0).bars[0][0]
        }

        // Waits for the screen that replaces `before` (a turn past a song's end first checks that
        // the next song is still there) and for its sheet.
        function replaced(shell, before) {
            tryVerify(() => shell.stack.currentItem !== before)
            settle(shell)
            return waitForSheet(shell)
        }

        // Presses `key` and returns the screen shown afterwards, once any page turn has ended.
        function press(shell, key) {
            const before = shell.stack.currentItem
            const page = before.pager.currentPage
            keyClick(key)
            tryVerify(() => shell.stack.currentItem !== before || before.pager.currentPage !== page)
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

        // The keys of the common page-turner pedals and where each goes, in the playlist
        // Alpha (2 pages), Mike (3 pages), Charlie (2 pages): from Mike's middle page, from the
        // first page of Charlie, from the last page of Alpha.
        function test_pedal_keys_data() {
            const next = ["Mike p2", "Charlie p1", "Mike p0"]
            const previous = ["Mike p0", "Mike p0", "Alpha p0"]
            return [
                { tag: "Right", key: Qt.Key_Right, expected: next },
                { tag: "PageDown", key: Qt.Key_PageDown, expected: next },
                { tag: "Down", key: Qt.Key_Down, expected: next },
                { tag: "Space", key: Qt.Key_Space, expected: next },
                { tag: "Return", key: Qt.Key_Return, expected: next },
                { tag: "Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, expected: next },
                { tag: "Left", key: Qt.Key_Left, expected: previous },
                { tag: "PageUp", key: Qt.Key_PageUp, expected: previous },
                { tag: "Up", key: Qt.Key_Up, expected: previous },
                { tag: "Shift+Space", key: Qt.Key_Space, modifiers: Qt.ShiftModifier, expected: previous },
                { tag: "Backspace", key: Qt.Key_Backspace, expected: previous },
                // Home and End stay within the song, also on its first or last page.
                { tag: "Home", key: Qt.Key_Home, expected: ["Mike p0", "Charlie p0", "Alpha p0"] },
                { tag: "End", key: Qt.Key_End, expected: ["Mike p2", "Charlie p1", "Alpha p1"] },
            ]
        }

        // The song's name and the page shown.
        function songAndPage(screen) {
            return screen.screenState.title.split(" - ")[0] + " p" + screen.pager.currentPage
        }

        function test_pedal_keys(data) {
            const shell = createTemporaryObject(shellComponent, root)
            const starts = [[songM, 1], [songC, 0], [songA, 1]]
            for (let i = 0; i < starts.length; ++i) {
                Navigator.open("/playlist-view", { songId: starts[i][0], playlistId: pedalList })
                settle(shell)
                const start = waitForSheet(shell)
                start.pager.setPage(starts[i][1])
                tryVerify(() => !start.pager.moving && start.pager.currentPage === starts[i][1])
                const before = songAndPage(start)
                keyClick(data.key, data.modifiers || Qt.NoModifier)
                // A key that goes nowhere: given the time a turn or the next song would take.
                if (before === data.expected[i])
                    wait(400)
                tryVerify(() => shell.stack.currentItem.screenState.loaded
                          && songAndPage(shell.stack.currentItem) === data.expected[i], 5000,
                          songAndPage(shell.stack.currentItem))
                settle(shell)
                const screen = waitForSheet(shell)
                tryVerify(() => !screen.pager.moving)
                compare(songAndPage(screen), data.expected[i])
            }
        }

        // A pedal held across the end of a song stays on its last page; only a fresh press goes on
        // to the next song, and the key held on from there turns nothing in it.
        function test_held_pedal_never_crosses_into_another_song() {
            const shell = openViewer(songA)
            const alpha = shell.stack.currentItem
            keyPress(Qt.Key_PageDown)
            tryVerify(() => !alpha.pager.moving && alpha.pager.currentPage === 1)
            for (let i = 0; i < 5; ++i)
                TestKeys.autoRepeatPress(root, Qt.Key_PageDown)
            wait(400)
            verify(shell.stack.currentItem === alpha)
            compare(shown(alpha), "Alpha - First - Gig p1")
            keyRelease(Qt.Key_PageDown)

            keyPress(Qt.Key_PageDown)
            const bravo = replaced(shell, alpha)
            compare(shown(bravo), "Bravo - Second - Gig p0")
            keyRelease(Qt.Key_PageDown)
            keyPress(Qt.Key_PageDown)
            const charlie = replaced(shell, bravo)
            compare(shown(charlie), "Charlie - Third - Gig p0")
            // Still held as Charlie comes in: Charlie's first page stays.
            TestKeys.autoRepeatPress(root, Qt.Key_PageDown)
            TestKeys.autoRepeatPress(root, Qt.Key_PageDown)
            wait(400)
            verify(shell.stack.currentItem === charlie)
            compare(shown(charlie), "Charlie - Third - Gig p0")
            keyRelease(Qt.Key_PageDown)
            keyClick(Qt.Key_PageDown)
            tryVerify(() => !charlie.pager.moving && charlie.pager.currentPage === 1)
        }

        // A press while the next song is still being read is kept and turns once it is shown.
        function test_press_during_the_next_songs_load_turns_once_it_is_shown() {
            const shell = openViewer(songB)
            const bravo = shell.stack.currentItem
            keyClick(Qt.Key_PageDown)
            tryVerify(() => shell.stack.currentItem !== bravo, 5000)
            const charlie = shell.stack.currentItem
            // In before its sheet: one press kept, the held key's repeats not.
            verify(charlie.pager.count === 0, "the sheet was read before the press")
            keyClick(Qt.Key_Space)
            TestKeys.autoRepeatPress(root, Qt.Key_Space)
            waitForSheet(shell)
            tryVerify(() => !charlie.pager.moving && charlie.pager.currentPage === 1)
            settle(shell)
            verify(shell.stack.currentItem === charlie)
        }

        // A second press while the viewer checks that the next song is still there goes on with it:
        // the next song opens and turns its page once shown.
        function test_press_during_the_neighbour_check_goes_on_to_the_next_song() {
            const shell = openViewer(songB)
            const bravo = shell.stack.currentItem
            // The first starts the check; the second comes before its answer can.
            TestLibrary.occupyLibrary(300)
            TestKeys.quickPresses(root, Qt.Key_PageDown, 2)
            verify(bravo.screenState.checkingNeighbour)
            tryVerify(() => shell.stack.currentItem !== bravo, 5000)
            const charlie = waitForSheet(shell)
            tryVerify(() => !charlie.pager.moving && charlie.pager.currentPage === 1)
            compare(shown(charlie), "Charlie - Third - Gig p1")
            settle(shell)
            verify(shell.stack.currentItem === charlie)
        }

        function test_arrow_buttons_turn_across_songs() {
            const shell = openViewer(songB)
            const first = shell.stack.currentItem
            mouseClick(findChild(first, "nextPageButton"))
            let screen = replaced(shell, first)
            compare(screen.screenState.title, "Charlie - Third - Gig")
            mouseClick(findChild(screen, "previousPageButton"))
            screen = replaced(shell, screen)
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
            const reopened = replaced(shell, screen)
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

        function test_resizing_keeps_the_page_and_turns_within_the_song() {
            const delta = TestLibrary.addSong("Delta", "Fourth", "[C]\n[nextpage]\n[D]\n[nextpage]\n[E]\n[nextpage]\n[F]")
            const list = TestLibrary.addPlaylist("Long", [delta, songB])
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: delta, playlistId: list })
            settle(shell)
            let screen = waitForSheet(shell)
            screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Delta - Fourth - Long p1")
            for (const [width, height] of [[1280, 800], [500, 400], [1024, 768]]) {
                const window = root.Window.window
                window.width = width
                window.height = height
                root.width = width
                root.height = height
                const strip = findChild(screen.pager, "pageStrip")
                tryVerify(() => strip.width === width && !screen.pager.moving
                          && strip.itemAtIndex(1).x === strip.contentX)
                compare(screen.pager.currentPage, 1)
            }
            const before = screen
            screen = press(shell, Qt.Key_Right)
            verify(screen === before)
            compare(shown(screen), "Delta - Fourth - Long p2")
        }

        // The next song was deleted elsewhere (another window, an import) after this one was read.
        function test_deleted_neighbour_keeps_the_song_and_says_so() {
            const x = TestLibrary.addSong("Xray", "", "[C]")
            const y = TestLibrary.addSong("Yankee", "", "[D]")
            const z = TestLibrary.addSong("Zulu", "", "[E]")
            const list = TestLibrary.addPlaylist("Gone", [x, y, z])
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: x, playlistId: list })
            settle(shell)
            const screen = waitForSheet(shell)
            TestLibrary.deleteSong(y)
            keyClick(Qt.Key_Right)
            tryCompare(shell.notice, "text", "次の曲が見つかりません。曲順を読み直しました。")
            verify(shell.notice.shown)
            settle(shell)
            verify(shell.stack.currentItem === screen)
            compare(screen.pager.count, 1)
            compare(screen.header.title, "Xray -  - Gone")
            // The order read again: the song after the deleted one comes next.
            compare(screen.screenState.nextSong.songId, z)
            mouseClick(findChild(screen, "nextPageButton"))
            compare(replaced(shell, screen).screenState.title, "Zulu -  - Gone")
        }

        function test_song_no_longer_in_the_playlist_says_so() {
            const shell = createTemporaryObject(shellComponent, root)
            ignoreWarning(/Reading the playlist's song failed: .*/)
            Navigator.open("/playlist-view", { songId: "no-such-song", playlistId: playlistId })
            settle(shell)
            const screen = shell.stack.currentItem
            const label = findChild(screen, "loadFailure")
            tryVerify(() => label.visible)
            compare(label.text, "この曲を表示できません。セットリストから外されたか、削除された可能性があります。")
            compare(screen.pager.count, 0)
            compare(screen.header.title, " -  - ")
        }

        function test_folder_before_the_load_uses_the_playlist_it_was_opened_with() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songA, playlistId: playlistId })
            verify(!shell.stack.currentItem.screenState.loaded)
            // The button's action, before the screen has read anything.
            findChild(shell.stack.currentItem, "playlistSongsButton").clicked()
            settle(shell)
            compare(shell.stack.currentItem.argument, playlistId)
            tryCompare(shell.stack.currentItem.header, "title", "Gig")
        }

        function test_folder_round_trips_stack_no_screens() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
            const songs = shell.stack.currentItem
            const depth = shell.stack.depth
            for (let trip = 0; trip < 3; ++trip) {
                Navigator.open("/playlist-view", { songId: songB, playlistId: playlistId })
                settle(shell)
                waitForSheet(shell)
                mouseClick(findChild(shell.stack.currentItem, "playlistSongsButton"))
                settle(shell)
                compare(shell.stack.depth, depth)
                verify(shell.stack.currentItem === songs)
            }
            // Below another playlist's songs the folder still opens this playlist's in place.
            const other = TestLibrary.addPlaylist("Other", [songC])
            Navigator.open("/playlist-songs", other)
            settle(shell)
            Navigator.open("/playlist-view", { songId: songB, playlistId: playlistId })
            settle(shell)
            mouseClick(findChild(shell.stack.currentItem, "playlistSongsButton"))
            settle(shell)
            compare(shell.stack.depth, depth + 2)
            compare(shell.stack.currentItem.argument, playlistId)
        }

        function test_key_save_that_fails_says_why_and_keeps_the_viewer() {
            const shell = openViewer(songB)
            const screen = shell.stack.currentItem
            const dialog = openKeyDialog(screen)
            for (let i = 0; i < 2; ++i)
                mouseClick(control(dialog, "keyUpButton"))
            TestLibrary.setLibraryReadOnly(true)
            ignoreWarning(/Saving the key shift failed: .*readonly/)
            mouseClick(control(dialog, "saveKeyButton"))
            const error = control(dialog, "keySaveError")
            tryCompare(error, "text", "キーを保存できませんでした：ライブラリのファイルに書き込む権限がありません。")
            verify(error.visible)
            verify(dialog.opened)
            compare(control(dialog, "keyLabel").text, "キー変更: 2")
            verify(shell.stack.currentItem === screen)
            verify(!shell.notice.shown)
            compare(firstChord(screen), "C")
            TestLibrary.setLibraryReadOnly(false)
            compare(TestLibrary.relation(playlistId, songB).songKey, 0)

            // Once the file can be written again, the same dialog saves.
            mouseClick(control(dialog, "saveKeyButton"))
            const reopened = replaced(shell, screen)
            compare(firstChord(reopened), "D")
            TestLibrary.setSongKey(playlistId, songB, 0)
        }

        // The bottom bar: "n / N", and on a song's last page the next entry's name and key, or that
        // this is the last song.
        function test_page_indicator_and_what_comes_next() {
            const setList = TestLibrary.addPlaylist("Set", [songA, songB, songC])
            TestLibrary.setSongKey(setList, songB, -3)
            TestLibrary.setSongKey(setList, songC, 2)
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songA, playlistId: setList })
            settle(shell)
            let screen = waitForSheet(shell)
            const bar = (viewer) => [findChild(viewer, "pageIndicator").text,
                                     findChild(viewer, "upNext").visible ? findChild(viewer, "upNext").text : ""]
            compare(bar(screen), ["1 / 2", ""])
            screen = press(shell, Qt.Key_Right)
            compare(bar(screen), ["2 / 2", "次：Bravo（キー −3）"])
            screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Bravo - Second - Set p0")
            compare(bar(screen), ["1 / 1", "次：Charlie（キー +2）"])
            screen = press(shell, Qt.Key_Right)
            compare(bar(screen), ["1 / 2", ""])
            screen = press(shell, Qt.Key_Right)
            compare(bar(screen), ["2 / 2", "最後の曲"])
        }
    }
}
