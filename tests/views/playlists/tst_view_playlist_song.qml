import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Velmora

// The playlist song viewer on the real shell: pages and songs turned by the keys and the arrows,
// stopping at both ends of the playlist; the sheet in the entry's key; the key dialog.
Item {
    id: root
    width: 800
    height: 600
    // As the application's window: the text of a dark sheet is light.
    Material.theme: StageSettings.dark ? Material.Dark : Material.Light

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
            StageClock.useRealTime()
            SetClock.end()
            StageSettings.dark = false
            StageSettings.pedalNext = 0
            StageSettings.pedalPrevious = 0
            StageSettings.builtInPedals = true
            StageSettings.bumpers = false
            StageSettings.halfTurns = false
            const window = root.Window.window
            if (window.visibility === Window.FullScreen)
                window.visibility = Window.Windowed
            tryVerify(() => window.visibility !== Window.FullScreen)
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
            // A fresh press comes a moment after the last release (sooner, it is the key's repeat,
            // which never leaves a song).
            wait(150)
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
            // A fresh press comes a moment after the release (sooner, it is the key's repeat).
            wait(150)
            keyPress(Qt.Key_PageDown)
            const bravo = replaced(shell, alpha)
            compare(shown(bravo), "Bravo - Second - Gig p0")
            keyRelease(Qt.Key_PageDown)
            wait(150)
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
            wait(150)
            keyClick(Qt.Key_PageDown)
            tryVerify(() => !charlie.pager.moving && charlie.pager.currentPage === 1)
        }

        // A key held down as X11 delivers it: key-downs 33 ms apart, most marked as repeated, but
        // every twelfth a release and a press 11 ms later, neither marked. Time stamped on a clock
        // of the test's own; the application runs between the key-downs.
        function holdAsUnderX11(key, count) {
            TestKeys.timedKey(root, true, key, 1000)
            for (let i = 0; i < count; ++i) {
                wait(20)
                if (i % 12 === 11) {
                    TestKeys.timedKey(root, false, key, 22)
                    TestKeys.timedKey(root, true, key, 11)
                } else {
                    TestKeys.timedKey(root, true, key, 33, true)
                }
            }
            TestKeys.timedKey(root, false, key, 33)
        }

        // A pedal held on a song's first page turns to its last and stays in the song, also when
        // that page is taller than the view: the hold scrolls it to its end and goes no further.
        // Only a fresh press goes on to the next song.
        function test_held_pedal_under_x11_stays_in_the_song() {
            const shell = openViewer(songA)
            const alpha = shell.stack.currentItem
            holdAsUnderX11(Qt.Key_PageDown, 40)
            // Time enough for a check of the next song and its viewer.
            wait(500)
            verify(shell.stack.currentItem === alpha)
            compare(shown(alpha), "Alpha - First - Gig p1")

            const lines = []
            for (let i = 1; i <= 40; ++i)
                lines.push("[C|G]\nline " + i)
            const tall = TestLibrary.addSong("Tall", "End", "[Am]\n[nextpage]\n" + lines.join("\n"))
            const list = TestLibrary.addPlaylist("Held", [tall, songB])
            Navigator.open("/playlist-view", { songId: tall, playlistId: list })
            settle(shell)
            const screen = waitForSheet(shell)
            screen.pager.setPage(1)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 1)
            const page = findChild(screen.pager, "pageStrip").itemAtIndex(1)
            tryVerify(() => page.contentHeight > 3 * page.height)
            const atEnd = () => page.contentY + page.height >= page.originY + page.contentHeight - 1
            holdAsUnderX11(Qt.Key_PageDown, 45)
            wait(500)
            verify(shell.stack.currentItem === screen, "the held key left the song")
            verify(atEnd(), "held on the tall page, its end was not reached")
            compare(shown(screen), "Tall - End - Held p1")
            TestKeys.timedKey(root, true, Qt.Key_PageDown, 300)
            TestKeys.timedKey(root, false, Qt.Key_PageDown, 90)
            compare(replaced(shell, screen).screenState.title, "Bravo - Second - Held")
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

        // A song in B♭ shifted up 2 in the entry: C, with flats where they are due, and the key line
        // names both keys; the capo of the entry, as the state gives it, shows the shapes.
        function test_entry_key_by_name() {
            TestLibrary.setSongKey(playlistId, songB, 2)
            const shell = openViewer(songB)
            const screen = shell.stack.currentItem
            const source = "[Bb][Eb][Gb][Db/F]"
            const music = createTemporaryQmlObject("import QtQml\nQtObject { property string source: \""
                + source + "\"; property string musicKey: \"Bb\"; property int capo: 0; property int tempo: 0;"
                + " property string timeSignature: \"\" }", root)
            screen.sheet.setSongOf(music)
            tryVerify(() => screen.sheet.row(0, 0).bars.length === 4)
            compare(screen.sheet.row(0, 0).bars.map(bar => bar[0]).join(" "), "C F Ab Eb/G")
            compare(screen.sheet.heading, "キー B♭ → C")
            compare(findChild(screen, "keyInfo").text, "B♭ → C")
            music.capo = 3
            screen.sheet.setSongOf(music)
            compare(screen.sheet.row(0, 0).bars.map(bar => bar[0]).join(" "), "A D F C/E")
            compare(screen.sheet.heading, "キー B♭ → C・カポ 3（A の形）")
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

        // The entry's capo and note picked by keyboard in the real dialog go back to the stored ones
        // when it is cancelled; the viewer shows no note while the entry has none.
        function test_entry_dialog_cancel_puts_capo_and_note_back() {
            const shell = openViewer(songB)
            const screen = shell.stack.currentItem
            compare(findChild(screen, "sheetView").firstPageNote, "")
            const dialog = openKeyDialog(screen)
            compare(control(dialog, "capoBox").displayText, "なし")
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(screen.screenState.entryCapo, 1)
            keyClick(Qt.Key_Tab)
            keyClick("x")
            compare(screen.screenState.entryNote, "x")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare([screen.screenState.entryCapo, screen.screenState.entryNote], [-1, ""])
            verify(shell.stack.currentItem === screen)
        }

        // The note stored with an entry heads its song's first page, under the key line, and is on
        // the bumper's card that leads to it; a song whose entry has none shows none.
        function test_entry_note_on_the_first_page_and_the_bumper_card() {
            StageSettings.bumpers = true
            const notes = TestLibrary.addPlaylist("Notes", [songA, songB])
            const note = "2回目のサビでカット"
            TestLibrary.setEntryNote(notes, songB, note)
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songA, playlistId: notes })
            settle(shell)
            let screen = waitForSheet(shell)
            const firstPage = (screen) => findChild(screen.pager, "pageStrip").itemAtIndex(0)
            tryVerify(() => firstPage(screen) !== null)
            compare(findChild(firstPage(screen), "firstPageNote"), null)

            screen = press(shell, Qt.Key_Right)
            keyClick(Qt.Key_PageDown)
            const card = findChild(screen, "bumperCard")
            tryVerify(() => card.visible)
            verify(findChild(screen, "bumperText").text.startsWith("次：Bravo"))
            const cardNote = findChild(screen, "bumperNote")
            compare(cardNote.text, note)
            verify(cardNote.visible)

            // The second press a moment after the first (sooner, it is the key's repeat).
            wait(150)
            keyClick(Qt.Key_PageDown)
            screen = replaced(shell, screen)
            compare(screen.screenState.title, "Bravo - Second - Notes")
            tryVerify(() => firstPage(screen) !== null && findChild(firstPage(screen), "firstPageNote") !== null)
            const shownNote = findChild(firstPage(screen), "firstPageNote")
            compare(shownNote.text, note)
            verify(shownNote.visible)
            verify(shownNote.height > 0)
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

        // The visible text item saying `text` under `item`, or null.
        function labelSaying(item, text) {
            if (item.visible === false)
                return null
            if (item.text === text && item.hasOwnProperty("font"))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = labelSaying(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // How many pixels of `item`'s box the window shows in ink: light on the dark sheet.
        function inkIn(item) {
            const image = grabImage(root)
            const box = item.mapToItem(root, 0, 0, item.width, item.height)
            let ink = 0
            for (let y = Math.max(0, Math.ceil(box.y)); y < Math.min(image.height, box.y + box.height); ++y) {
                for (let x = Math.max(0, Math.ceil(box.x)); x < Math.min(image.width, box.x + box.width); ++x) {
                    const pixel = image.pixel(x, y)
                    if ((pixel.r + pixel.g + pixel.b) / 3 > 0.5)
                        ++ink
                }
            }
            return ink
        }

        // The playlist viewer in dark full screen on the fifth page of a long song, entering and
        // leaving full screen and resized: the page is drawn each time, not only "5 / 30".
        function test_page_is_drawn_in_dark_full_screen() {
            const pages = []
            for (let i = 1; i <= 30; ++i)
                pages.push("[C|G]\npage " + i)
            const longSong = TestLibrary.addSong("Long", "", pages.join("\n[nextpage]\n"))
            const list = TestLibrary.addPlaylist("Dark", [longSong, songB])
            const window = root.Window.window
            window.width = 1024
            window.height = 768
            root.width = 1024
            root.height = 768
            StageSettings.dark = true
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: longSong, playlistId: list })
            settle(shell)
            const screen = waitForSheet(shell)
            for (let i = 1; i <= 4; ++i) {
                keyClick(Qt.Key_PageDown)
                tryVerify(() => !screen.pager.moving && screen.pager.currentPage === i)
            }
            let shownPage = 4
            const drawn = (what) => {
                const strip = findChild(screen.pager, "pageStrip")
                tryVerify(() => !screen.pager.moving && Math.abs(screen.pager.laidOutFontSize - 0.03 * window.width) < 1e-6
                          && strip.itemAtIndex(shownPage) && strip.itemAtIndex(shownPage).x === strip.contentX, 5000, what)
                const text = "page " + (shownPage + 1)
                let label = null
                tryVerify(() => (label = labelSaying(strip.itemAtIndex(shownPage), text)) !== null, 5000, what)
                const box = label.mapToItem(screen.pager, 0, 0, label.width, label.height)
                verify(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.pager.width + 1, what + ": " + JSON.stringify(box))
                tryVerify(() => inkIn(label) > 20, 5000, what + ": " + text + " is not drawn")
                compare(findChild(screen, "pageIndicator").text, (shownPage + 1) + " / 30")
            }
            drawn("windowed")
            for (const full of [true, false, true]) {
                keyClick(Qt.Key_F11)
                tryVerify(() => (window.visibility === Window.FullScreen) === full)
                root.width = window.width
                root.height = window.height
                drawn(full ? "full screen" : "windowed again")
            }
            // The last page, in and out of full screen.
            keyClick(Qt.Key_End)
            shownPage = 29
            drawn("full screen, the last page")
            keyClick(Qt.Key_Escape)
            tryVerify(() => window.visibility !== Window.FullScreen)
            root.width = window.width
            root.height = window.height
            drawn("windowed, the last page")
            for (const [width, height] of [[320, 480], [1024, 768]]) {
                window.width = width
                window.height = height
                root.width = width
                root.height = height
                drawn(width + "×" + height)
            }
        }

        // On a big screen what comes next is written large, and whole.
        function test_what_comes_next_is_large_on_a_big_screen() {
            const window = root.Window.window
            window.width = 1920
            window.height = 1080
            root.width = 1920
            root.height = 1080
            const shell = openViewer(songB)
            const screen = shell.stack.currentItem
            const upNext = findChild(screen, "upNext")
            const indicator = findChild(screen, "pageIndicator")
            tryVerify(() => Math.abs(screen.pager.laidOutFontSize - 0.03 * 1920) < 1e-6)
            tryCompare(upNext, "text", "次：Charlie（キー 0）")
            verify(upNext.visible)
            verify(upNext.font.pixelSize >= 24, upNext.font.pixelSize)
            compare(indicator.font.pixelSize, upNext.font.pixelSize)
            verify(!upNext.truncated)
            // Within the window, beside the arrows.
            const box = upNext.mapToItem(root, 0, 0, upNext.width, upNext.height)
            verify(box.y >= 0 && box.y + box.height <= root.height, JSON.stringify(box))
            const arrows = findChild(screen, "previousPageButton").mapToItem(root, 0, 0)
            verify(box.x + box.width <= arrows.x, JSON.stringify(box))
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
            wait(150)
            keyClick(Qt.Key_Right)
            tryCompare(shell.notice, "text", "次の曲が見つかりません。曲順を読み直しました。")
            verify(shell.notice.shown)
            settle(shell)
            verify(shell.stack.currentItem === screen)
            compare(screen.pager.count, 1)
            compare(screen.header.title, "Xray - Gone")
            // The order read again: the song after the deleted one comes next.
            compare(screen.screenState.nextSong.songId, z)
            mouseClick(findChild(screen, "nextPageButton"))
            compare(replaced(shell, screen).screenState.title, "Zulu - Gone")
        }

        // Positions with gaps (left by any means): the next song is the entry of the next lower
        // position, the previous one of the next higher, both in a viewer opened after the gap and
        // after an entry was taken out elsewhere while the viewer was open.
        function test_gaps_in_the_positions_end_nothing() {
            const p = TestLibrary.addSong("Papa", "", "[C]")
            const q = TestLibrary.addSong("Quebec", "", "[D]")
            const r = TestLibrary.addSong("Romeo", "", "[E]")
            const t = TestLibrary.addSong("Tango", "", "[F]")
            const list = TestLibrary.addPlaylist("Gaps", [p, q, r, t])
            // Positions 40, 30, 2, 1.
            TestLibrary.runSql("UPDATE relate_song_to_playlist SET itemSort = itemSort * 10 WHERE playlistId = '"
                               + list + "' AND itemSort > 2")
            compare(TestLibrary.relation(list, q).itemSort, 30)
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: q, playlistId: list })
            settle(shell)
            let screen = waitForSheet(shell)
            compare(findChild(screen, "upNext").text, "次：Romeo（キー 0）")
            screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Romeo - Gaps p0")
            screen = press(shell, Qt.Key_Left)
            compare(shown(screen), "Quebec - Gaps p0")
            screen = press(shell, Qt.Key_Left)
            compare(shown(screen), "Papa - Gaps p0")
            screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Quebec - Gaps p0")

            // Romeo taken out of the set elsewhere: the viewer says so, reads the order again and
            // goes on to Tango.
            TestLibrary.runSql("DELETE FROM relate_song_to_playlist WHERE playlistId = '" + list + "' AND songId = '" + r + "'")
            wait(150)
            keyClick(Qt.Key_Right)
            tryCompare(shell.notice, "text", "次の曲が見つかりません。曲順を読み直しました。")
            settle(shell)
            verify(shell.stack.currentItem === screen)
            compare(screen.screenState.nextSong.songId, t)
            compare(findChild(screen, "upNext").text, "次：Tango（キー 0）")
            screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Tango - Gaps p0")
            compare(findChild(screen, "upNext").text, "最後の曲")
            screen = press(shell, Qt.Key_Left)
            compare(shown(screen), "Quebec - Gaps p0")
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
            compare(screen.header.title, "")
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

        // Keys taught on the settings screen turn pages and songs like the built-in pedal keys, a
        // held one too; with the built-in keys switched off, those turn nothing.
        function test_taught_pedal_keys_turn_and_built_in_keys_can_be_switched_off() {
            StageSettings.pedalNext = Qt.Key_B
            StageSettings.pedalPrevious = Qt.Key_MediaPrevious
            StageSettings.builtInPedals = false
            const shell = openViewer(songA)
            const alpha = shell.stack.currentItem
            for (const key of [Qt.Key_PageDown, Qt.Key_Right, Qt.Key_Space, Qt.Key_Return]) {
                keyClick(key)
                wait(150)
                verify(shell.stack.currentItem === alpha)
                compare(shown(alpha), "Alpha - First - Gig p0", "key " + key)
            }
            let screen = press(shell, Qt.Key_B)
            compare(shown(screen), "Alpha - First - Gig p1")
            screen = press(shell, Qt.Key_B)
            compare(shown(screen), "Bravo - Second - Gig p0")
            screen = press(shell, Qt.Key_MediaPrevious)
            compare(shown(screen), "Alpha - First - Gig p0")

            // Held down, it turns one page and stays in the song.
            keyPress(Qt.Key_B)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 1)
            for (let i = 0; i < 5; ++i)
                TestKeys.autoRepeatPress(root, Qt.Key_B)
            wait(400)
            verify(shell.stack.currentItem === screen)
            compare(shown(screen), "Alpha - First - Gig p1")
            keyRelease(Qt.Key_B)
            // With Ctrl it is no pedal (Ctrl+P stays the paper menu when P is taught).
            keyClick(Qt.Key_B, Qt.ControlModifier)
            wait(300)
            verify(shell.stack.currentItem === screen)

            // Switched on again, the built-in keys turn beside the taught ones.
            StageSettings.builtInPedals = true
            wait(150)
            screen = press(shell, Qt.Key_PageDown)
            compare(shown(screen), "Bravo - Second - Gig p0")
        }

        // With the bumpers on, leaving a song takes two presses: the first shows where the second
        // goes (the next song with its key, or the previous one); the card goes after a few
        // seconds, a held key never goes on, a turn within the song puts the card away, and where
        // there is no song to go to nothing changes.
        function test_bumper_card_and_the_second_press() {
            StageSettings.bumpers = true
            const shell = openViewer(songA)
            let screen = press(shell, Qt.Key_Right)
            compare(shown(screen), "Alpha - First - Gig p1")
            const card = findChild(screen, "bumperCard")
            verify(!card.visible)

            keyClick(Qt.Key_PageDown)
            tryVerify(() => card.visible)
            compare(findChild(screen, "bumperText").text, screen.screenState.upNext)
            verify(findChild(screen, "bumperText").text.startsWith("次：Bravo"))
            // A key held down after the first press goes nowhere.
            for (let i = 0; i < 4; ++i)
                TestKeys.autoRepeatPress(root, Qt.Key_Right)
            wait(400)
            verify(shell.stack.currentItem === screen)
            verify(card.visible)
            // A turn back within the song puts the card away.
            screen = press(shell, Qt.Key_Left)
            compare(shown(screen), "Alpha - First - Gig p0")
            verify(!card.visible)

            // By the arrow button: twice.
            screen = press(shell, Qt.Key_Right)
            mouseClick(findChild(screen, "nextPageButton"))
            tryVerify(() => card.visible)
            mouseClick(findChild(screen, "nextPageButton"))
            screen = replaced(shell, screen)
            compare(shown(screen), "Bravo - Second - Gig p0")
            verify(!findChild(screen, "bumperCard").visible)

            // Back: "前：name"; once the card has gone, the next press shows it again.
            keyClick(Qt.Key_PageUp)
            const bravoCard = findChild(screen, "bumperCard")
            tryVerify(() => bravoCard.visible)
            compare(findChild(screen, "bumperText").text, "前：Alpha")
            tryVerify(() => !bravoCard.visible, 7000)
            verify(shell.stack.currentItem === screen)
            keyClick(Qt.Key_PageUp)
            tryVerify(() => bravoCard.visible)
            wait(300)
            verify(shell.stack.currentItem === screen)
            keyClick(Qt.Key_PageUp)
            screen = replaced(shell, screen)
            compare(shown(screen), "Alpha - First - Gig p0")

            // The playlist's last page: no next song, no card.
            Navigator.openInPlace("/playlist-view", { songId: songC, playlistId: playlistId })
            settle(shell)
            screen = waitForSheet(shell)
            screen = press(shell, Qt.Key_PageDown)
            compare(shown(screen), "Charlie - Third - Gig p1")
            keyClick(Qt.Key_PageDown)
            wait(300)
            verify(!findChild(screen, "bumperCard").visible)
            verify(shell.stack.currentItem === screen)
        }

        // What a viewer shows with half turns: song, page, the page half shown over it (within the
        // song), the halves across its ends (the first row of each as laid out there, "" when
        // hidden), the page indicator and the bottom bar's next-song text.
        function halves(viewer) {
            const half = findChild(viewer, "halfPage")
            const rowOf = (name) => {
                const overlay = findChild(viewer, name)
                if (!overlay.visible)
                    return ""
                const row = findChild(overlay, name.replace("Page", "SheetPage")).itemAtIndex(0)
                return row ? row.sheetRow.bars[0][0] : "(not built)"
            }
            const upNext = findChild(viewer, "upNext")
            return [songAndPage(viewer), half.visible ? findChild(half, "halfSheetPage").pageIndex : -1,
                    rowOf("nextHalfPage"), rowOf("previousHalfPage"),
                    findChild(viewer, "pageIndicator").text, upNext.visible ? upNext.text : ""]
        }

        // A fresh press a moment after the one before (sooner, it is taken for the key's repeat);
        // returns the viewer shown once it has settled.
        function halfStep(shell, key) {
            wait(150)
            keyClick(key)
            wait(50)
            tryVerify(() => !shell.stack.busy && !shell.stack.currentItem.pager.moving)
            return waitForSheet(shell)
        }

        // Half-page turns within a song: the top half shows the next page's top first, the second
        // press completes the turn; back the same way (the bottom half first).
        function test_half_turns_within_a_song() {
            StageSettings.halfTurns = true
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songM, playlistId: pedalList })
            settle(shell)
            let screen = waitForSheet(shell)
            compare(halves(screen), ["Mike p0", -1, "", "", "1 / 3", ""])
            screen = halfStep(shell, Qt.Key_PageDown)
            compare(halves(screen), ["Mike p0", 1, "", "", "1–2 / 3", ""])
            verify(findChild(screen, "halfLine").visible)
            screen = halfStep(shell, Qt.Key_PageDown)
            compare(halves(screen), ["Mike p1", -1, "", "", "2 / 3", ""])
            verify(!findChild(screen, "halfLine").visible)
            screen = halfStep(shell, Qt.Key_PageUp)
            compare(halves(screen), ["Mike p0", 1, "", "", "1–2 / 3", ""])
            // Forward again from the half: the turn completes.
            screen = halfStep(shell, Qt.Key_Right)
            compare(halves(screen), ["Mike p1", -1, "", "", "2 / 3", ""])
            screen = halfStep(shell, Qt.Key_PageUp)
            screen = halfStep(shell, Qt.Key_PageUp)
            compare(halves(screen), ["Mike p0", -1, "", "", "1 / 3", ""])
        }

        // Across a song's end the half turn goes on into the neighbour, in the key its entry plays
        // it in: past the last page the top half is the next song's first page over this last
        // page's bottom half, and the second press opens the next song on its first page, whole.
        // Before the first page the bottom half is the previous song's last page, and the second
        // press opens that song on its last page. A press the other way takes the half back. The
        // neighbours' pages are built before the press. The set's ends stay as they were.
        function test_half_turns_across_song_ends() {
            const list = TestLibrary.addPlaylist("Halves", [songA, songM, songC])
            TestLibrary.setSongKey(list, songA, -2)
            TestLibrary.setSongKey(list, songC, 2)
            StageSettings.halfTurns = true
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songM, playlistId: list })
            settle(shell)
            let screen = waitForSheet(shell)
            // Built while hidden: Charlie's first row (F up 2), Alpha's last (Am down 2).
            tryVerify(() => findChild(screen, "nextHalfSheetPage").itemAtIndex(0) !== null)
            compare(findChild(screen, "nextHalfSheetPage").itemAtIndex(0).sheetRow.bars[0][0], "G")
            tryVerify(() => findChild(screen, "previousHalfSheetPage").itemAtIndex(0) !== null)
            compare(findChild(screen, "previousHalfSheetPage").itemAtIndex(0).sheetRow.bars[0][0], "Gm")

            // Back from Mike's first page: Alpha's last page below, then Alpha on it.
            const mike = screen
            screen = halfStep(shell, Qt.Key_PageUp)
            verify(screen === mike)
            compare(halves(screen), ["Mike p0", -1, "", "Gm", "前の曲 2 / 2–1 / 3", "前：Alpha"])
            const lower = findChild(screen, "previousHalfPage")
            verify(findChild(screen, "halfLine").visible)
            compare(lower.y, Math.round(screen.pager.height / 2))
            compare(lower.y + lower.height, screen.pager.height)
            // On again: the first page whole.
            screen = halfStep(shell, Qt.Key_PageDown)
            compare(halves(screen), ["Mike p0", -1, "", "", "1 / 3", ""])
            verify(!findChild(screen, "halfLine").visible)
            screen = halfStep(shell, Qt.Key_PageUp)
            screen = halfStep(shell, Qt.Key_PageUp)
            verify(screen !== mike)
            compare(halves(screen), ["Alpha p1", -1, "", "", "2 / 2", "次：Mike（キー 0）"])
            compare(screen.sheet.row(1, 0).bars[0][0], "Gm")

            // On from Alpha's last page: Mike's first page above, back, and on into Mike.
            const alpha = screen
            screen = halfStep(shell, Qt.Key_PageDown)
            verify(screen === alpha)
            compare(halves(screen), ["Alpha p1", -1, "C", "", "2 / 2–次の曲 1 / 3", "次：Mike（キー 0）"])
            const upper = findChild(screen, "nextHalfPage")
            compare([upper.y, upper.height], [0, Math.round(screen.pager.height / 2)])
            screen = halfStep(shell, Qt.Key_PageUp)
            compare(halves(screen), ["Alpha p1", -1, "", "", "2 / 2", "次：Mike（キー 0）"])
            screen = halfStep(shell, Qt.Key_PageDown)
            screen = halfStep(shell, Qt.Key_PageDown)
            verify(screen !== alpha)
            compare(halves(screen), ["Mike p0", -1, "", "", "1 / 3", ""])

            // Mike's last page: Charlie's first page, in its key, above; the second press opens it.
            screen = halfStep(shell, Qt.Key_End)
            compare(halves(screen), ["Mike p2", -1, "", "", "3 / 3", "次：Charlie（キー +2）"])
            const before = screen
            screen = halfStep(shell, Qt.Key_Right)
            compare(halves(screen), ["Mike p2", -1, "G", "", "3 / 3–次の曲 1 / 2", "次：Charlie（キー +2）"])
            screen = halfStep(shell, Qt.Key_Right)
            verify(screen !== before)
            compare(halves(screen), ["Charlie p0", -1, "", "", "1 / 2", ""])

            // The set's last page and the set's first page: no half, nowhere to go.
            screen = halfStep(shell, Qt.Key_End)
            const charlie = screen
            screen = halfStep(shell, Qt.Key_PageDown)
            wait(300)
            verify(shell.stack.currentItem === charlie)
            compare(halves(screen), ["Charlie p1", -1, "", "", "2 / 2", "最後の曲"])
            Navigator.openInPlace("/playlist-view", { songId: songA, playlistId: list })
            settle(shell)
            screen = waitForSheet(shell)
            const first = screen
            screen = halfStep(shell, Qt.Key_PageUp)
            wait(300)
            verify(shell.stack.currentItem === first)
            compare(halves(screen), ["Alpha p0", -1, "", "", "1 / 2", ""])
            TestLibrary.setSongKey(list, songA, 0)
            TestLibrary.setSongKey(list, songC, 0)
        }

        // The next song shown half was deleted elsewhere before the second press: the viewer stays,
        // says so, shows its page whole, and the half past its end is now the song after.
        function test_half_across_to_a_deleted_neighbour() {
            const x = TestLibrary.addSong("Xray", "", "[C]")
            const y = TestLibrary.addSong("Yankee", "", "[D]")
            const z = TestLibrary.addSong("Zulu", "", "[E]")
            const list = TestLibrary.addPlaylist("Gone half", [x, y, z])
            StageSettings.halfTurns = true
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: x, playlistId: list })
            settle(shell)
            let screen = waitForSheet(shell)
            screen = halfStep(shell, Qt.Key_Right)
            compare(halves(screen), ["Xray p0", -1, "D", "", "1 / 1–次の曲 1 / 1", "次：Yankee（キー 0）"])
            TestLibrary.deleteSong(y)
            wait(150)
            keyClick(Qt.Key_Right)
            tryCompare(shell.notice, "text", "次の曲が見つかりません。曲順を読み直しました。")
            settle(shell)
            verify(shell.stack.currentItem === screen)
            compare(halves(screen), ["Xray p0", -1, "", "", "1 / 1", "次：Zulu（キー 0）"])
            screen = halfStep(shell, Qt.Key_Right)
            compare(halves(screen), ["Xray p0", -1, "E", "", "1 / 1–次の曲 1 / 1", "次：Zulu（キー 0）"])
            screen = halfStep(shell, Qt.Key_Right)
            compare(halves(screen), ["Zulu p0", -1, "", "", "1 / 1", "最後の曲"])
        }

        // With the bumpers on as well, the half across the end is the guard: no card comes on top
        // of it, a key held after the first press goes nowhere, and a fresh press goes on. The arrow
        // buttons go the same way.
        function test_half_turns_with_bumpers() {
            StageSettings.halfTurns = true
            StageSettings.bumpers = true
            const shell = openViewer(songA)
            let screen = halfStep(shell, Qt.Key_End)
            const alpha = screen
            wait(150)
            keyPress(Qt.Key_PageDown)
            tryVerify(() => findChild(screen, "nextHalfPage").visible)
            for (let i = 0; i < 4; ++i)
                TestKeys.autoRepeatPress(root, Qt.Key_PageDown)
            keyRelease(Qt.Key_PageDown)
            wait(400)
            verify(shell.stack.currentItem === alpha)
            verify(!findChild(screen, "bumperCard").visible)
            compare(halves(screen), ["Alpha p1", -1, "C", "", "2 / 2–次の曲 1 / 1", "次：Bravo（キー 0）"])
            screen = halfStep(shell, Qt.Key_PageDown)
            verify(screen !== alpha)
            compare(halves(screen), ["Bravo p0", -1, "", "", "1 / 1", "次：Charlie（キー 0）"])

            // Back by the arrow button: Alpha's last page below, then Alpha on it.
            const bravo = screen
            mouseClick(findChild(screen, "previousPageButton"))
            tryVerify(() => findChild(screen, "previousHalfPage").visible)
            verify(!findChild(screen, "bumperCard").visible)
            compare(halves(screen), ["Bravo p0", -1, "", "Am", "前の曲 2 / 2–1 / 1", "前：Alpha"])
            mouseClick(findChild(screen, "previousPageButton"))
            screen = replaced(shell, bravo)
            tryVerify(() => !screen.pager.moving)
            compare(halves(screen), ["Alpha p1", -1, "", "", "2 / 2", "次：Bravo（キー 0）"])
        }

        // The set's clock begins with the first song opened from the playlist's songs screen, runs
        // on from song to song, counts down what the songs still to come last (a song of unknown
        // length makes it "at least"), and begins again at a press on it.
        // Rows another tool wrote out of range read alike on every screen: the running order, the
        // sheet's heading and bottom bar, the next-song line and the set clock name one key, never
        // a capo, tempo or time signature out of range; a key-less song says its shift everywhere.
        function test_hand_edited_music_reads_alike_everywhere() {
            const kept = TestLibrary.addSong("Kilo", "", "[G|C]")
            const keyless = TestLibrary.addSong("November", "", "[F|C|Dm|A#]")
            const last = TestLibrary.addSong("Lima", "", "[E]")
            TestLibrary.setSongMusic(last, { lengthSeconds: 180 })
            const set = TestLibrary.addPlaylist("Hand", [kept, keyless, last])
            TestLibrary.setSongKey(set, kept, 2)
            TestLibrary.setSongKey(set, keyless, 5)
            TestLibrary.runSql("INSERT INTO velmora_song_music VALUES ('" + kept + "', 'G', 99, 99999, '0/0', 200)")
            TestLibrary.runSql("INSERT INTO velmora_song_music VALUES ('" + keyless + "', '', 4294967298, 0, '', 2147483647)")
            TestLibrary.runSql("INSERT INTO velmora_entry_music VALUES ('" + set + "', '" + kept
                               + "', 'サビ' || char(10) || 'カット', 99)")
            StageClock.setFakeTime(1000)

            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", set)
            settle(shell)
            const songs = shell.stack.currentItem
            tryVerify(() => labelSaying(songs, "G → A・3:20") !== null)
            verify(labelSaying(songs, "キー +5") !== null)
            compare(findChild(songs, "totalLength").text, "合計 6:20（長さ不明の 1 曲を除く）")

            mouseClick(labelSaying(songs, "Kilo"))
            let screen = replaced(shell, songs)
            compare(screen.sheet.heading, "キー G → A")
            compare(findChild(screen, "keyInfo").text, "G → A")
            compare(findChild(screen, "upNext").text, "次：November（キー +5）")
            // The note on one line, under the key line.
            verify(labelSaying(screen, "サビ カット") !== null)
            tryCompare(findChild(screen, "setClock"), "text", "経過 0:00・残り 6:20 以上")

            screen = press(shell, Qt.Key_Right)
            compare(screen.screenState.songName, "November")
            compare(screen.sheet.heading, "キー +5")
            compare(findChild(screen, "keyInfo").text, "キー +5")
        }

        function test_set_clock() {
            const one = TestLibrary.addSong("One", "", "[C]")
            const two = TestLibrary.addSong("Two", "", "[D]")
            const three = TestLibrary.addSong("Three", "", "[E]")
            TestLibrary.setSongMusic(one, { lengthSeconds: 180 })
            TestLibrary.setSongMusic(two, { lengthSeconds: 240 })
            const set = TestLibrary.addPlaylist("Set", [one, two, three])
            StageClock.setFakeTime(1000)
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", set)
            settle(shell)
            let row = null
            const songs = shell.stack.currentItem
            tryVerify(() => (row = labelSaying(songs, "Two")) !== null)
            mouseClick(row)
            let screen = replaced(shell, songs)
            const clock = findChild(screen, "setClock")
            tryCompare(clock, "text", "経過 0:00・残り 4:00 以上")
            StageClock.advance(70 * 1000)
            tryCompare(clock, "text", "経過 1:10・残り 2:50 以上")

            // Back to the list and into the first song: the set goes on.
            Navigator.backToOrOpenInPlace("/playlist-songs", set)
            settle(shell)
            const songsAgain = shell.stack.currentItem
            tryVerify(() => (row = labelSaying(songsAgain, "One")) !== null)
            mouseClick(row)
            screen = replaced(shell, songsAgain)
            tryCompare(findChild(screen, "setClock"), "text", "経過 1:10・残り 7:00 以上")
            StageClock.advance(200 * 1000)
            screen = press(shell, Qt.Key_Right)
            compare(screen.screenState.songName, "Two")
            tryCompare(findChild(screen, "setClock"), "text", "経過 4:30・残り 4:00 以上")
            StageClock.advance(60 * 60 * 1000)
            tryCompare(findChild(screen, "setClock"), "text", "経過 1:04:30・残り 0:00 以上")

            // A press begins the set and the song shown from now.
            mouseClick(findChild(screen, "setClock"))
            tryCompare(findChild(screen, "setClock"), "text", "経過 0:00・残り 4:00 以上")
        }
    }
}
