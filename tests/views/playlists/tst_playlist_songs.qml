import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The playlist songs screen on the real shell: the drag that stores n … 1 and keeps the keys, the
// tap into the viewer, and the reload cycle that runs while covered, stops with the screen and
// leaves the list alone when nothing changed.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "PlaylistSongs"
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

        SignalSpy { id: resets; signalName: "modelReset" }
        SignalSpy { id: moves; signalName: "rowsMoved" }
        SignalSpy { id: changes; signalName: "dataChanged" }

        function settle(shell) {
            tryCompare(shell.stack, "busy", false)
        }

        function openSongs(playlistId) {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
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
                names.push(list.itemAtIndex(i) ? list.itemAtIndex(i).songName : "?")
            return names.join(",")
        }

        function addSongs(prefix, count) {
            let ids = []
            for (let i = 0; i < count; ++i)
                ids.push(TestLibrary.addSong(prefix + " " + i, "Artist " + i, "[C]"))
            return ids
        }

        function waitForCycles(state, cycles) {
            const target = state.loadCount + cycles
            tryVerify(() => state.loadCount >= target, 10000)
        }

        // Each row names the key its entry is played in (the key shift while the song's key is not
        // known) and its note, and shows a change written elsewhere within a cycle; no total while
        // no length is known.
        function test_rows_show_each_entrys_key() {
            const ids = addSongs("Key", 2)
            const playlistId = TestLibrary.addPlaylist("Keys", ids)
            TestLibrary.setSongKey(playlistId, ids[1], -3)
            TestLibrary.setEntryNote(playlistId, ids[0], "ここでMC")
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            const list = findChild(screen, "songList")
            tryCompare(list, "count", 2)
            const detail = (index) => findChild(rowAt(list, index), "detailLabel")
            tryCompare(detail(0), "text", "キー 0")
            compare(detail(1).text, "キー −3")
            verify(detail(1).visible)
            const note = (index) => findChild(rowAt(list, index), "noteLabel")
            compare(note(0).text, "ここでMC")
            verify(note(0).visible)
            verify(!note(1).visible)
            verify(!findChild(screen, "totalLength").visible)
            TestLibrary.setSongKey(playlistId, ids[0], 5)
            tryCompare(detail(0), "text", "キー +5")
            TestLibrary.setEntryNote(playlistId, ids[1], "アンコール")
            tryCompare(note(1), "text", "アンコール")
            verify(note(1).visible)
            // The entry names the key it is played in; the song's own key is not said again.
            TestLibrary.setSongMusic(ids[0], { musicKey: "G" })
            tryCompare(detail(0), "text", "G → C")
            verify(!findChild(rowAt(list, 0), "keyLabel").visible)
            // Spelt as this computer wants chords spelt, like the sheet.
            StageSettings.spelling = "sharp"
            TestLibrary.setSongMusic(ids[0], { musicKey: "Bb" })
            tryCompare(detail(0), "text", "A♯ → D♯")
            StageSettings.spelling = "auto"
            // F♯ and G♭ are as short: the shown key keeps F♯.
            TestLibrary.setSongMusic(ids[0], { musicKey: "Db" })
            tryCompare(detail(0), "text", "D♭ → F♯")
        }

        // The set list on paper: the menu (button or Ctrl+P) asks for a file; a cancelled dialog
        // changes nothing; the PDF is written whole and announced; a path that cannot be written
        // is named; printing where it is impossible says so.
        function test_set_list_pdf_from_the_menu() {
            const ids = addSongs("Set", 3)
            const playlistId = TestLibrary.addPlaylist("Friday", ids)
            TestLibrary.setSongKey(playlistId, ids[1], -3)
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            tryCompare(screen.screenState, "loaded", true)
            const menu = findChild(screen, "moreMenu")
            const dialog = findChild(screen, "pdfDialog")

            keyClick(Qt.Key_P, Qt.ControlModifier)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            mouseClick(findChild(screen, "moreButton"))
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(0).text, "PDF に保存")
            compare(menu.itemAt(1).text, "印刷")
            // Every entry whole, the two ChordPro ones told apart.
            compare(menu.count, 4)
            for (let i = 0; i < menu.count; ++i) {
                const label = menu.itemAt(i).contentItem
                verify(label.implicitWidth <= label.width + 0.5,
                       menu.itemAt(i).text + " cut to " + label.width + " of " + label.implicitWidth)
            }
            mouseClick(menu.itemAt(0))
            tryCompare(dialog, "visible", true)
            verify(dialog.selectedFile.toString().endsWith("/Friday.pdf"), dialog.selectedFile)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            verify(!SheetOutput.busy)
            verify(!shell.notice.shown)

            const folder = TestLibrary.writeTextFile("blocker", "")
            const written = folder.substring(0, folder.lastIndexOf("/")) + "/friday.pdf"
            dialog.chosen("file://" + written, dialog.currentFolder)
            tryCompare(shell.notice, "shown", true, 10000)
            compare(shell.notice.text, "「" + written + "」に保存しました")
            tryCompare(SheetOutput, "busy", false)
            verify(String(TestLibrary.readTextFile(written)).startsWith("%PDF"))

            shell.notice.hide()
            dialog.chosen("file://" + folder + "/friday.pdf", dialog.currentFolder)
            tryVerify(() => shell.notice.shown && shell.notice.text.indexOf(folder + "/friday.pdf") >= 0, 10000,
                      shell.notice.text)
            verify(shell.notice.text.indexOf("保存できませんでした") >= 0, shell.notice.text)

            shell.notice.hide()
            mouseClick(findChild(screen, "moreButton"))
            tryCompare(menu, "opened", true)
            mouseClick(menu.itemAt(1))
            tryCompare(shell.notice, "shown", true)
            // No printer here (the tests run as a widget application, as Velmora does).
            verify(shell.notice.text.indexOf("プリンターが見つかりません") >= 0
                   || shell.notice.text.indexOf("印刷できません") >= 0, shell.notice.text)
        }

        // The visible button labelled `text` under `item`.
        function findButtonLabelled(item, text) {
            if (item.text === text && item.clicked !== undefined && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findButtonLabelled(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // Opens the app bar's overflow menu, picks `itemName`, and accepts the save dialog it
        // opens in the run's folder under the name it proposes; gives the file's path.
        function saveThroughMoreMenu(screen, itemName, expectedName) {
            const dialog = findChild(screen, "chordProSaveDialog")
            const marker = TestLibrary.writeTextFile("marker.txt", "")
            const folder = marker.substring(0, marker.lastIndexOf("/"))
            dialog.currentFolder = "file://" + folder
            const button = findChild(screen.header, "moreButton")
            mouseClick(button)
            // A menu is no child item of its button: it is among the button's data.
            let menu = null
            for (let i = 0; i < button.data.length; ++i)
                if (button.data[i].objectName === "moreMenu")
                    menu = button.data[i]
            verify(menu)
            tryCompare(menu, "opened", true)
            let item = null
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).objectName === itemName)
                    item = menu.itemAt(i)
            verify(item)
            mouseClick(item)
            tryCompare(dialog, "visible", true)
            compare(decodeURIComponent(dialog.selectedFile.toString()), "file://" + folder + "/" + expectedName)
            let root = screen
            while (root.parent)
                root = root.parent
            mouseClick(findButtonLabelled(root, "保存"))
            tryCompare(dialog, "visible", false)
            return folder + "/" + expectedName
        }

        function test_more_menu_saves_the_playlist_in_each_entrys_key() {
            const ids = [TestLibrary.addSong("One", "", "[C]"), TestLibrary.addSong("Two", "", "[Am]")]
            const playlistId = TestLibrary.addPlaylist("Set list", ids)
            TestLibrary.setSongKey(playlistId, ids[1], 2)
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            tryCompare(screen.header, "title", "Set list")
            const path = saveThroughMoreMenu(screen, "chordProFileItem", "Set list.chordpro")
            tryVerify(() => typeof TestLibrary.readTextFile(path) === "string")
            const text = TestLibrary.readTextFile(path)
            const songs = text.split("{new_song}\n")
            compare(songs.length, 2)
            verify(songs.some(song => song.indexOf("{title: Two}") === 0 && song.indexOf("| Bm . . . |") > 0), text)
            verify(songs.some(song => song.indexOf("{title: One}") === 0 && song.indexOf("| C . . . |") > 0), text)
        }

        // A song without an artist shows its name alone, in the middle of its row.
        function test_a_song_without_an_artist_shows_its_name_alone() {
            const lone = TestLibrary.addSong("Lone", "", "[A]")
            const duo = TestLibrary.addSong("Duo", "Both", "[B]")
            const shell = openSongs(TestLibrary.addPlaylist("Artists", [lone, duo]))
            const list = findChild(shell.stack.currentItem, "songList")
            tryCompare(list, "count", 2)
            rowsAre(list, "Lone,Duo")
            verify(!findChild(rowAt(list, 0), "artistLabel").visible)
            const name = findChild(rowAt(list, 0), "songNameLabel")
            fuzzyCompare(name.mapToItem(rowAt(list, 0), 0, name.height / 2).y, rowAt(list, 0).height / 2, 1)
            verify(findChild(rowAt(list, 1), "artistLabel").visible)
            compare(findChild(rowAt(list, 1), "artistLabel").text, "Both")
        }

        function test_a_reorder_that_fails_says_so_and_shows_the_stored_order() {
            const a = TestLibrary.addSong("A", "", "[A]")
            const b = TestLibrary.addSong("B", "", "[B]")
            const c = TestLibrary.addSong("C", "", "[C]")
            const playlistId = TestLibrary.addPlaylist("Refused", [a, b, c])
            TestLibrary.runSql("CREATE TRIGGER refuse BEFORE UPDATE OF itemSort ON relate_song_to_playlist"
                               + " WHEN NEW.songId = '" + b + "' BEGIN SELECT RAISE(ABORT, 'refused'); END")
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            const list = findChild(screen, "songList")
            tryCompare(list, "count", 3)
            rowsAre(list, "A,B,C")
            ignoreWarning(/^Unhandled database failure: refused/)
            const handle = findChild(rowAt(list, 2), "dragHandle")
            const p = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, p.x, p.y)
            for (let step = 1; step <= 8; ++step)
                mouseMove(list, p.x, p.y + (5 - p.y) * step / 8, 5, Qt.LeftButton)
            mouseRelease(list, p.x, 5)
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.startsWith("並べ替えを保存できませんでした："), shell.notice.text)
            tryVerify(() => rowNames(list) === "A,B,C")
            compare(TestLibrary.relation(playlistId, a).itemSort, 3)
            compare(TestLibrary.relation(playlistId, c).itemSort, 1)
        }

        function test_drag_to_the_top_stores_the_order_and_keeps_the_keys() {
            const a = TestLibrary.addSong("A", "Artist A", "[A]")
            const b = TestLibrary.addSong("B", "Artist B", "[B]")
            const c = TestLibrary.addSong("C", "Artist C", "[C]")
            const playlistId = TestLibrary.addPlaylist("Drag", [a, b, c])
            TestLibrary.setSongKey(playlistId, c, 5)
            TestLibrary.setSongKey(playlistId, a, -2)
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            tryCompare(screen.header, "title", "Drag")
            const list = findChild(screen, "songList")
            tryCompare(list, "count", 3)
            rowsAre(list, "A,B,C")

            const handle = findChild(rowAt(list, 2), "dragHandle")
            const p = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, p.x, p.y)
            for (let step = 1; step <= 8; ++step)
                mouseMove(list, p.x, p.y + (5 - p.y) * step / 8, 5, Qt.LeftButton)
            mouseRelease(list, p.x, 5)
            rowsAre(list, "C,A,B")
            tryVerify(() => TestLibrary.relation(playlistId, c).itemSort === 3)
            compare(TestLibrary.relation(playlistId, a).itemSort, 2)
            compare(TestLibrary.relation(playlistId, b).itemSort, 1)
            compare(TestLibrary.relation(playlistId, c).songKey, 5)
            compare(TestLibrary.relation(playlistId, a).songKey, -2)
            // The following cycles read the stored order back: unchanged on screen.
            waitForCycles(screen.screenState, 2)
            rowsAre(list, "C,A,B")
        }

        function test_tap_opens_the_viewer_with_both_identifiers() {
            const ids = addSongs("Tap", 2)
            const playlistId = TestLibrary.addPlaylist("Tapping", ids)
            const shell = openSongs(playlistId)
            const list = findChild(shell.stack.currentItem, "songList")
            tryCompare(list, "count", 2)
            mouseClick(rowAt(list, 1), 100, 36)
            settle(shell)
            compare(shell.stack.depth, 3)
            const argument = shell.stack.currentItem.argument
            compare(argument.songId, ids[1])
            compare(argument.playlistId, playlistId)
            tryCompare(shell.stack.currentItem.header, "title", "Tap 1 - Artist 1 - Tapping")
        }

        // The cycle rests while the viewer covers the screen (nothing reads the library during a
        // set), reads at once when it is uncovered, and ends with the screen.
        function test_cycle_rests_while_covered_and_stops_with_the_screen() {
            const ids = addSongs("Cycle", 2)
            const playlistId = TestLibrary.addPlaylist("Cycling", ids)
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            const state = screen.screenState
            waitForCycles(state, 1)
            compare(TestLibrary.playlistSongsCycles(), 1)

            Navigator.open("/playlist-view", { songId: ids[0], playlistId: playlistId })
            settle(shell)
            verify(!screen.visible)
            wait(2 * 200 + 100)
            const covered = state.loadCount
            wait(3 * 200 + 100)
            compare(state.loadCount, covered)
            compare(TestLibrary.playlistSongsCycles(), 0)

            // Uncovered: it reads again, a renamed playlist included.
            TestLibrary.runSql("UPDATE playlists SET name = 'Renamed' WHERE playlistId = '" + playlistId + "'")
            Navigator.close()
            settle(shell)
            tryCompare(screen.header, "title", "Renamed", 2000)
            waitForCycles(state, 2)
            compare(TestLibrary.playlistSongsCycles(), 1)

            // Removing the screen ends its cycle; a new screen runs exactly one.
            Navigator.close()
            settle(shell)
            compare(shell.stack.depth, 1)
            // A cycle awaiting its read when the screen went ends with that read.
            tryVerify(() => TestLibrary.playlistSongsCycles() === 0, 5000)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
            waitForCycles(shell.stack.currentItem.screenState, 2)
            compare(TestLibrary.playlistSongsCycles(), 1)
        }

        function test_reload_of_the_same_songs_leaves_the_list_alone() {
            const ids = addSongs("Still", 30)
            const playlistId = TestLibrary.addPlaylist("Still", ids)
            const shell = openSongs(playlistId)
            const screen = shell.stack.currentItem
            const state = screen.screenState
            const list = findChild(screen, "songList")
            tryCompare(list, "count", 30)
            list.contentY = list.originY + 600
            tryVerify(() => list.itemAtIndex(12) !== null)
            const row = list.itemAtIndex(12)
            resets.target = state.songs
            moves.target = state.songs
            changes.target = state.songs
            resets.clear(); moves.clear(); changes.clear()

            waitForCycles(state, 3)
            compare(list.contentY, list.originY + 600)
            verify(list.itemAtIndex(12) === row, "the rows' delegates are kept")
            compare(resets.count + moves.count + changes.count, 0)

            // A drag held across cycles is not disturbed by them.
            const handle = findChild(row, "dragHandle")
            const p = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, p.x, p.y)
            for (let step = 1; step <= 4; ++step)
                mouseMove(list, p.x, p.y + 20 * step, 5, Qt.LeftButton)
            verify(list.rowDragActive)
            const offset = row.dragOffset
            waitForCycles(state, 2)
            verify(list.rowDragActive)
            verify(list.draggedRow === row)
            compare(row.dragOffset, offset)
            mouseRelease(list, p.x, p.y + 80)
            compare(moves.count, 1)
            compare(resets.count, 0)
        }
    }
}
