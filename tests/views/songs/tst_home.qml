import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The song list on the real shell: its rows, the drag by the handle and the stored order.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "Home"
        when: windowShown

        // A row's delegate appears at the view's next polish, not with the count.
        function rowAt(list, index) {
            tryVerify(() => list.itemAtIndex(index) !== null)
            return list.itemAtIndex(index)
        }

        function clearLibrary() {
            for (const song of TestLibrary.songs())
                TestLibrary.deleteSong(song.songId)
        }

        function init() {
            // Every warning fails a test, except the one Qt 6.4's DelegateModel prints when a
            // filtered list shrinks while one of its rows is still being made off the frame (a busy
            // machine): that row's making is dropped, and nothing of it reaches the screen.
            failOnWarning(/^(?!DelegateModel::cancel: index out range)/)
            clearLibrary()
        }

        // What a test planted with its own connection must not stay for the next one.
        function cleanup() {
            TestLibrary.runSql("DROP TRIGGER IF EXISTS refuse")
            TestLibrary.runSql("DELETE FROM songs WHERE typeof(songName) = 'blob'")
        }

        function homeOf(list) {
            let shell = list
            while (!shell.stack)
                shell = shell.parent
            return shell
        }

        // Adds the songs so that they are listed in the given order, top first.
        function addInOrder(names) {
            for (let i = names.length - 1; i >= 0; --i)
                TestLibrary.addSong(names[i], "Artist " + names[i], "")
        }

        function showList(rows) {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            const list = findChild(shell.stack.currentItem, "songList")
            verify(list)
            tryCompare(list, "count", rows)
            // Rows are laid out once the view has polished.
            settled(list)
            return list
        }

        // No drag under way and the rows placed where the view shows them.
        function settled(list) {
            tryVerify(() => !list.rowDragActive && !isPolishScheduled(list))
        }

        function shownNames(list) {
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(list.itemAtIndex(i) ? list.itemAtIndex(i).songName : "?")
            return names
        }

        function storedOrder() {
            return TestLibrary.songs().map(song => song.songName + " " + song.itemSort)
        }

        // Drags the row at `from` by its handle until the pointer stands `targetY` pixels below
        // the list's top, in small steps as a hand would.
        function dragRow(list, from, targetY) {
            const handle = findChild(rowAt(list, from), "dragHandle")
            verify(handle)
            const start = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, start.x, start.y)
            const steps = 12
            for (let i = 1; i <= steps; ++i)
                mouseMove(list, start.x, start.y + (targetY - start.y) * i / steps, 5, Qt.LeftButton)
            mouseRelease(list, start.x, targetY)
            // The rows are placed anew when the view next polishes.
            settled(list)
        }

        // Each row: the name, the artist and, small at its end, the song's key where it is known.
        function test_rows_show_name_and_artist_top_first() {
            addInOrder(["A", "B"])
            TestLibrary.setSongMusic(TestLibrary.songs().find(song => song.songName === "B").songId, { musicKey: "Bb" })
            const list = showList(2)
            compare(shownNames(list), ["A", "B"])
            const row = list.itemAtIndex(0)
            verify(findChild(row, "dragHandle").visible)
            compare(row.artistName, "Artist A")
            verify(!findChild(row, "keyLabel").visible)
            const key = findChild(list.itemAtIndex(1), "keyLabel")
            verify(key.visible)
            compare(key.text, "キー B♭")
        }

        // The keys stay on the rows after the list was covered by another screen and uncovered
        // (a song opened, the editor, a new song; each left with Alt+Left).
        function test_key_labels_after_a_screen_was_pushed_and_popped() {
            addInOrder(["A", "B"])
            const songB = TestLibrary.songs().find(song => song.songName === "B").songId
            TestLibrary.setSongMusic(songB, { musicKey: "Bb" })
            const list = showList(2)
            const shell = homeOf(list)
            const home = shell.stack.currentItem
            for (const route of [["/view", songB], ["/edit", songB], ["/new", undefined]]) {
                Navigator.open(route[0], route[1])
                tryVerify(() => shell.stack.currentItem !== home && !shell.stack.busy)
                waitForRendering(shell.stack.currentItem)
                keyClick(Qt.Key_Left, Qt.AltModifier)
                tryVerify(() => shell.stack.currentItem === home && !shell.stack.busy)
                const key = findChild(rowAt(list, 1), "keyLabel")
                tryVerify(() => key.visible, 2000, "no key after " + route[0])
                verify(key.parent.visible)
                compare(key.text, "キー B♭")
            }
        }

        function test_drag_reorders_and_stores_the_order_data() {
            // y is the pointer's drop position in units of the row height.
            return [
                { tag: "A into the gap between C and D", from: 0, rows: 3.2, shown: ["B", "C", "A", "D"] },
                { tag: "top to bottom", from: 0, rows: 3.8, shown: ["B", "C", "D", "A"] },
                { tag: "bottom to top", from: 3, rows: 0.2, shown: ["D", "A", "B", "C"] },
                { tag: "dropped where it was", from: 1, rows: 1.6, shown: ["A", "B", "C", "D"] }
            ]
        }

        function test_drag_reorders_and_stores_the_order(data) {
            addInOrder(["A", "B", "C", "D"])
            const list = showList(4)
            const rowHeight = list.itemAtIndex(0).height
            dragRow(list, data.from, data.rows * rowHeight)
            compare(shownNames(list), data.shown)
            const expected = data.shown.map((name, i) => name + " " + (data.shown.length - i))
            // The order is written off the window's thread.
            tryVerify(() => storedOrder().join() === expected.join(), 5000, storedOrder().join())
        }

        function test_drag_leaves_the_list_when_escaped() {
            addInOrder(["A", "B", "C"])
            const list = showList(3)
            const handle = findChild(rowAt(list, 0), "dragHandle")
            const start = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, start.x, start.y)
            for (let i = 1; i <= 6; ++i)
                mouseMove(list, start.x, start.y + 30 * i, 5, Qt.LeftButton)
            keyClick(Qt.Key_Escape)
            mouseRelease(list, start.x, start.y + 180)
            settled(list)
            compare(shownNames(list), ["A", "B", "C"])
            compare(storedOrder(), ["A 3", "B 2", "C 1"])
        }

        function test_tap_opens_the_viewer_and_back_keeps_the_list() {
            addInOrder(["A", "B", "C"])
            const list = showList(3)
            const shell = homeOf(list)
            const home = shell.stack.currentItem
            const firstRow = rowAt(list, 0)
            mouseClick(rowAt(list, 1), 100, 20)
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 2)
            tryCompare(shell.stack.currentItem.header, "title", "B - Artist B")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            verify(shell.stack.currentItem === home)
            compare(shownNames(list), ["A", "B", "C"])
            verify(list.itemAtIndex(0) === firstRow)

            // Changed while covered: a song deleted, another added. Uncovered, the list reads again.
            mouseClick(rowAt(list, 0), 100, 20)
            tryCompare(shell.stack, "busy", false)
            const songs = TestLibrary.songs()
            TestLibrary.deleteSong(songs.find(song => song.songName === "B").songId)
            TestLibrary.addSong("Later", "", "")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            tryVerify(() => shownNames(list).join() === "Later,A,C")
        }

        function test_rows_written_by_other_tools_are_listed() {
            addInOrder(["A"])
            TestLibrary.runSql("INSERT INTO songs VALUES ('from-elsewhere', 'No artist', NULL, NULL, 100)")
            TestLibrary.runSql("INSERT INTO songs VALUES ('number', 1999, 2.5, '', 50)")
            const list = showList(3)
            compare(shownNames(list), ["No artist", "1999", "A"])
            compare(rowAt(list, 0).artistName, "")
            verify(!findChild(rowAt(list, 0), "artistLabel").visible, "no empty second line")
            compare(rowAt(list, 1).artistName, "2.5")
            verify(!findChild(homeOf(list).stack.currentItem, "problemPane").visible)
        }

        function test_a_row_that_cannot_be_read_is_said_on_screen() {
            addInOrder(["A"])
            TestLibrary.runSql("INSERT INTO songs VALUES ('binary', x'00ff', '', '', 100)")
            ignoreWarning(/^Reading the songs failed: column songName does not hold a text/)
            const shell = createTemporaryObject(shellComponent, root)
            const home = shell.stack.currentItem
            const text = findChild(home, "problemText")
            tryVerify(() => text.text.length > 0)
            compare(text.text, "曲の一覧を読み込めませんでした：ライブラリに読み取れないデータがあります。")
            verify(findChild(home, "problemPane").visible)
            // The library itself is sound: adding stays offered.
            verify(findChild(home, "addButton").visible)
        }

        function test_a_reorder_that_fails_puts_the_stored_order_back() {
            addInOrder(["A", "B", "C", "D"])
            TestLibrary.runSql("CREATE TRIGGER refuse BEFORE UPDATE OF itemSort ON songs WHEN NEW.songName = 'C'"
                               + " BEGIN SELECT RAISE(ABORT, 'refused'); END")
            const list = showList(4)
            const shell = homeOf(list)
            const rowHeight = list.itemAtIndex(0).height
            ignoreWarning(/^Unhandled database failure: refused/)
            dragRow(list, 0, 3.8 * rowHeight)
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.startsWith("並べ替えを保存できませんでした："), shell.notice.text)
            verify(shell.notice.text.endsWith("元の順番に戻しました。"), shell.notice.text)
            tryVerify(() => shownNames(list).join() === "A,B,C,D")
            compare(storedOrder(), ["A 4", "B 3", "C 2", "D 1"])
        }

        // Without a mouse: Tab reaches the list, Down and Enter open the second song; the buttons
        // of the bar and the floating button are reached by Tab and pressed by Enter.
        function test_keyboard_opens_a_row_and_presses_the_buttons() {
            addInOrder(["A", "B", "C"])
            const list = showList(3)
            let shell = list
            while (!shell.stack)
                shell = shell.parent
            const home = shell.stack.currentItem
            for (let i = 0; i < 6 && !list.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(list.activeFocus, "Tab reaches the list")
            keyClick(Qt.Key_Down)
            verify(findChild(rowAt(list, 1), "focusRing").visible)
            keyClick(Qt.Key_Return)
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 2)
            tryCompare(shell.stack.currentItem.header, "title", "B - Artist B")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)

            const addButton = findChild(home, "addButton")
            for (let i = 0; i < 6 && !addButton.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(addButton.activeFocus, "Tab reaches the floating button")
            verify(findChild(addButton, "focusRing").visible)
            keyClick(Qt.Key_Return)
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.currentItem.header.title, "曲の追加")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)

            const playlistsButton = findChild(home.header, "playlistsButton")
            for (let i = 0; i < 6 && !playlistsButton.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(playlistsButton.activeFocus, "Tab reaches the bar's button")
            verify(findChild(playlistsButton, "focusRing").visible)
            keyClick(Qt.Key_Enter)
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 2)
            verify(shell.stack.currentItem.header.title !== "SONGS")
        }

        function test_empty_library_shows_an_empty_list_with_working_buttons() {
            const shell = createTemporaryObject(shellComponent, root)
            const home = shell.stack.currentItem
            const list = findChild(home, "songList")
            // Read, and nothing to show: not merely not read yet.
            tryCompare(home.screenState, "loaded", true)
            compare(home.screenState.problem, "")
            compare(list.count, 0)
            mouseClick(findChild(home, "addButton"))
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 2)
            compare(shell.stack.currentItem.header.title, "曲の追加")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            mouseClick(findChild(home.header, "playlistsButton"))
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 2)
            verify(shell.stack.currentItem.header.title !== "SONGS")
        }

        // ── The search ──

        function searchFieldOf(list) {
            return homeOf(list).stack.currentItem.searchField
        }

        // Types `text` into the focused field key by key, as a user would.
        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function shows(list, names) {
            tryVerify(() => shownNames(list).join() === names.join(), 3000,
                      shownNames(list).join() + " for " + searchFieldOf(list).text)
            settled(list)
        }

        // Top first: three of the songs hold "sakura" (full-width name, artist, chord sheet) and
        // only one of those "band"; the others hold neither.
        function addSearchLibrary() {
            const songs = [
                ["ＳＡＫＵＲＡ", "Artist", ""],
                ["Blue", "Other", "[Am]"],
                ["Night", "Sakura Band", ""],
                ["Rain", "Other", "{comment: sakura}\n[F#m7b5]"],
                ["Sun", "Band", "[C]"],
            ]
            for (let i = songs.length - 1; i >= 0; --i)
                TestLibrary.addSong(songs[i][0], songs[i][1], songs[i][2])
        }

        function test_search_shows_the_matching_songs_in_their_order() {
            addSearchLibrary()
            const list = showList(5)
            const home = homeOf(list).stack.currentItem
            mouseClick(findChild(home.header, "searchButton"))
            const field = searchFieldOf(list)
            verify(field.activeFocus, "the field takes the keyboard")
            typeText("SaKuRa")
            shows(list, ["ＳＡＫＵＲＡ", "Night", "Rain"])
            typeText(" band")
            shows(list, ["Night"])
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Backspace)
            shows(list, ["ＳＡＫＵＲＡ", "Night", "Rain"])
            typeText(" chorus")
            shows(list, [])
            verify(findChild(home, "noSongFound").visible)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            typeText("f#m7b5")
            shows(list, ["Rain"])

            // Nothing can be reordered: no handle, no Ctrl+Down; a tap still opens the song.
            verify(!findChild(rowAt(list, 0), "dragHandle").visible)
            keyClick(Qt.Key_Down)
            verify(list.activeFocus, "Down goes on to the songs found")
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(storedOrder(), ["ＳＡＫＵＲＡ 5", "Blue 4", "Night 3", "Rain 2", "Sun 1"])
            mouseClick(rowAt(list, 0), 100, 20)
            const shell = homeOf(list)
            tryCompare(shell.stack, "busy", false)
            tryCompare(shell.stack.currentItem.header, "title", "Rain - Other")
            Navigator.close()
            tryCompare(shell.stack, "busy", false)
            shows(list, ["Rain"])
            compare(field.text, "f#m7b5")
        }

        function test_ending_the_search_shows_the_whole_list_where_it_was_data() {
            return [
                { tag: "Escape in the field", how: "escape" },
                { tag: "Escape on the songs found", how: "escape on list" },
                { tag: "the close button", how: "button" },
            ]
        }

        function test_ending_the_search_shows_the_whole_list_where_it_was(data) {
            const names = []
            for (let i = 0; i < 40; ++i)
                names.push((i % 10 === 3 ? "Match " : "Song ") + i)
            addInOrder(names)
            const list = showList(40)
            const home = homeOf(list).stack.currentItem
            list.contentY = list.originY + 15.5 * rowAt(list, 0).height
            settled(list)
            const scrolled = list.contentY
            const top = list.indexAt(10, scrolled + 1)

            keyClick(Qt.Key_F, Qt.ControlModifier)
            const field = searchFieldOf(list)
            verify(field.activeFocus)
            typeText("match")
            shows(list, ["Match 3", "Match 13", "Match 23", "Match 33"])
            if (data.how === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.how === "escape on list") {
                keyClick(Qt.Key_Return)
                verify(list.activeFocus)
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(field.clearButton)
            }
            tryCompare(list, "count", 40)
            verify(!home.searching)
            verify(findChild(home.header, "searchButton").visible)
            settled(list)
            compare(list.contentY, scrolled)
            compare(list.indexAt(10, list.contentY + 1), top)
            verify(findChild(rowAt(list, top), "dragHandle").visible, "reorder is back")

            // "/" opens a fresh search.
            keyClick("/")
            verify(home.searching)
            compare(field.text, "")
        }

        // The filter stays on the rows read again: a pull-down brings a new matching song and
        // drops a deleted one.
        function test_a_reload_keeps_the_search() {
            addSearchLibrary()
            const list = showList(5)
            keyClick(Qt.Key_Slash)
            typeText("sakura")
            shows(list, ["ＳＡＫＵＲＡ", "Night", "Rain"])
            TestLibrary.addSong("Later ｓａｋｕｒａ", "", "")
            TestLibrary.addSong("Not a match", "", "")
            TestLibrary.deleteSong(TestLibrary.songs().find(song => song.songName === "Night").songId)
            const rain = rowAt(list, 2)
            mousePress(list, 100, 10)
            for (let step = 1; step <= 10; ++step)
                mouseMove(list, 100, 10 + 20 * step, 10, Qt.LeftButton)
            mouseRelease(list, 100, 210)
            shows(list, ["Later ｓａｋｕｒａ", "ＳＡＫＵＲＡ", "Rain"])
            verify(rowAt(list, 2) === rain, "the row was kept, not made again")
            compare(searchFieldOf(list).text, "sakura")
            keyClick(Qt.Key_Escape)
            shows(list, ["Not a match", "Later ｓａｋｕｒａ", "ＳＡＫＵＲＡ", "Blue", "Rain", "Sun"])
        }
    }
}
