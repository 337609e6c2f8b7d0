import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The two playlist editors on the real shell: choosing songs in the dialog, dragging and removing
// them, the name's validation, saving, and the confirmed deletion; the song dialog by keyboard and
// in a small window.
Item {
    id: root
    width: 800
    height: 700

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    // Puts pasted text on the clipboard.
    TextEdit {
        id: clipboardSource
        visible: false
    }

    TestCase {
        id: testCase
        name: "PlaylistEditors"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            TestLibrary.setLibraryReadOnly(false)
        }

        // A row's delegate appears at the view's next polish, not with the count.
        function rowAt(list, index) {
            tryVerify(() => list.itemAtIndex(index) !== null)
            return list.itemAtIndex(index)
        }

        property var songA
        property var songB
        property var songC
        property var songD

        function initTestCase() {
            songD = TestLibrary.addSong("Delta", "Fourth", "[D]")
            songC = TestLibrary.addSong("Charlie", "Third", "[C]")
            songB = TestLibrary.addSong("Bravo", "Second", "[B]")
            songA = TestLibrary.addSong("Alpha", "First", "[A]")
        }

        function settle(shell) {
            tryCompare(shell.stack, "busy", false)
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

        function storedNames(playlistId) {
            return TestLibrary.playlistSongs(playlistId).map(s => s.songName).join(",")
        }

        // Opens the song dialog with the real button and taps the row of `songName`.
        function chooseInDialog(form, songName) {
            mouseClick(findChild(form, "addSongButton"))
            const dialog = form.songDialog
            tryCompare(dialog, "opened", true)
            const choices = findChild(dialog.contentItem, "songChoiceList") || dialog.contentItem
            let row = null
            tryVerify(() => {
                for (let i = 0; i < choices.count; ++i) {
                    const item = choices.itemAtIndex(i)
                    if (item && item.songName === songName)
                        row = item
                }
                return row !== null
            })
            compare(row.contentItem.children[1].text, row.songName + " - " + row.artistName)
            mouseClick(row)
            tryCompare(dialog, "visible", false)
        }

        function typeName(form, text) {
            const editor = form.nameField.editor
            editor.forceActiveFocus()
            editor.selectAll()
            keyClick(Qt.Key_Delete)
            for (const character of text)
                keyClick(character)
        }

        function dragHandle(list, from, y) {
            const handle = findChild(rowAt(list, from), "dragHandle")
            const p = handle.mapToItem(list, handle.width / 2, handle.height / 2)
            mousePress(list, p.x, p.y)
            for (let step = 1; step <= 8; ++step)
                mouseMove(list, p.x, p.y + (y - p.y) * step / 8, 5, Qt.LeftButton)
            mouseRelease(list, p.x, y)
        }

        function test_new_playlist_keeps_the_order_of_choosing() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist")
            settle(shell)
            Navigator.open("/playlist-new")
            settle(shell)
            const screen = shell.stack.currentItem
            const form = screen.form
            const list = form.songList
            const playlistId = screen.screenState.playlistId

            typeName(form, "Road trip")
            chooseInDialog(form, "Alpha")
            chooseInDialog(form, "Bravo")
            chooseInDialog(form, "Charlie")
            rowsAre(list, "Alpha,Bravo,Charlie")
            // A chosen song is offered again but not added twice; the dialog closes all the same.
            chooseInDialog(form, "Alpha")
            rowsAre(list, "Alpha,Bravo,Charlie")
            // The typed name survives the changes of the list.
            compare(form.name, "Road trip")
            fuzzyCompare(list.height, 0.6 * root.Window.height, 1)

            mouseClick(findChild(screen, "saveButton"))
            // A new playlist list in the editor's place, over the one that opened the editor.
            tryVerify(() => shell.stack.currentItem !== screen)
            settle(shell)
            compare(shell.stack.depth, 3)
            compare(shell.stack.currentItem.header.title, "PLAYLISTS")
            compare(shell.notice.text, "追加しました")
            const stored = TestLibrary.playlists().filter(p => p.name === "Road trip")
            compare(stored.length, 1)
            compare(stored[0].playlistId, playlistId)
            compare(storedNames(stored[0].playlistId), "Alpha,Bravo,Charlie")
            const playlists = findChild(shell.stack.currentItem, "playlistList")
            tryVerify(() => playlists.count > 0 && playlists.itemAtIndex(0) && playlists.itemAtIndex(0).name === "Road trip")
        }

        // Presses Tab until `item` has the focus; fails after `most` presses.
        function tabTo(item, most) {
            for (let i = 0; i < most && !item.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(item.activeFocus, "Tab reaches " + item.objectName)
        }

        // A song without an artist shows its name alone: in the song dialog and among the chosen
        // songs, as in the song list; with an artist both lines show.
        function test_a_song_without_an_artist_shows_its_name_alone() {
            const solo = TestLibrary.addSong("Solo", "", "[E]")
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            mouseClick(findChild(form, "addSongButton"))
            const dialog = form.songDialog
            tryCompare(dialog, "opened", true)
            const choices = findChild(dialog.contentItem, "songChoiceList")
            tryCompare(choices, "count", 5)
            const row = rowAt(choices, 0)
            compare(row.songName, "Solo")
            compare(row.contentItem.children[1].text, "Solo")
            mouseClick(row)
            tryCompare(dialog, "visible", false)
            chooseInDialog(form, "Alpha")
            rowsAre(form.songList, "Solo,Alpha")
            verify(!findChild(rowAt(form.songList, 0), "artistLabel").visible)
            const withArtist = findChild(rowAt(form.songList, 1), "artistLabel")
            verify(withArtist.visible)
            compare(withArtist.text, "First")
            TestLibrary.deleteSong(solo)
        }

        function test_song_dialog_by_keyboard() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            const dialog = form.songDialog
            const choices = findChild(dialog.contentItem, "songChoiceList")
            const addButton = findChild(form, "addSongButton")
            typeName(form, "Keys")
            tabTo(addButton, 3)
            verify(findChild(addButton, "focusRing").visible)

            keyClick(Qt.Key_Return)
            tryCompare(dialog, "opened", true)
            tryCompare(choices, "count", 4)
            verify(findChild(dialog.contentItem, "songSearchField").activeFocus,
                   "the search field has the focus as the dialog opens")
            compare(choices.currentIndex, 0)
            verify(findChild(rowAt(choices, 0), "focusRing").visible)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            compare(rowAt(choices, choices.currentIndex).songName, "Charlie")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            rowsAre(form.songList, "Charlie")
            verify(addButton.activeFocus, "the keyboard goes on from the button")

            keyClick(Qt.Key_Return)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_End)
            compare(rowAt(choices, choices.currentIndex).songName, "Delta")
            keyClick(Qt.Key_Enter)
            tryCompare(dialog, "visible", false)
            rowsAre(form.songList, "Charlie,Delta")

            // Escape closes without a choice.
            keyClick(Qt.Key_Space)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Home)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            rowsAre(form.songList, "Charlie,Delta")

            // The chosen songs: Tab reaches the list, Delete removes the current row.
            tabTo(form.songList, 3)
            keyClick(Qt.Key_Delete)
            rowsAre(form.songList, "Delta")
            compare(form.name, "Keys")
        }

        // Type, Down, Enter: the highlighted song found is added. A song already chosen is marked
        // and adds nothing.
        function test_song_dialog_search_by_keyboard() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            const dialog = form.songDialog
            const choices = findChild(dialog.contentItem, "songChoiceList")
            const field = findChild(dialog.contentItem, "songSearchField")
            const chooseFound = (query, downs) => {
                form.showSongCheckList()
                tryCompare(dialog, "opened", true)
                tryCompare(choices, "count", 4)
                verify(field.activeFocus)
                for (const character of query)
                    keyClick(character)
                tryVerify(() => rowNames(choices) === "Charlie,Delta", 3000, rowNames(choices))
                for (let i = 0; i < downs; ++i)
                    keyClick(Qt.Key_Down)
                verify(findChild(rowAt(choices, downs), "focusRing").visible, "the highlight")
                keyClick(Qt.Key_Return)
                tryCompare(dialog, "visible", false)
            }

            chooseFound("TH", 1)
            rowsAre(form.songList, "Delta")

            form.showSongCheckList()
            tryCompare(dialog, "opened", true)
            compare(field.text, "", "each opening searches anew")
            tryCompare(choices, "count", 4)
            tryVerify(() => rowNames(choices) === "Alpha,Bravo,Charlie,Delta")
            const marks = []
            for (let i = 0; i < 4; ++i)
                marks.push(findChild(rowAt(choices, i), "chosenMark").visible)
            compare(marks, [false, false, false, true])
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)

            chooseFound("th", 1)
            rowsAre(form.songList, "Delta")
            chooseFound("tH", 0)
            rowsAre(form.songList, "Delta,Charlie")
        }

        function test_song_dialog_fits_a_small_window_data() {
            return [
                { tag: "320 × 480", width: 320, height: 480 },
                { tag: "260 × 300", width: 260, height: 300 },
            ]
        }

        function test_song_dialog_fits_a_small_window(data) {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            const dialog = form.songDialog
            mouseClick(findChild(form, "addSongButton"))
            tryCompare(dialog, "opened", true)
            const choices = findChild(dialog.contentItem, "songChoiceList")
            tryCompare(choices, "count", 4)
            root.width = data.width
            root.height = data.height
            tryCompare(root.Window.window, "width", data.width)
            tryCompare(root.Window.window, "height", data.height)
            const overlay = root.Window.contentItem
            const frame = dialog.background
            const topLeft = frame.mapToItem(overlay, 0, 0)
            const bottomRight = frame.mapToItem(overlay, frame.width, frame.height)
            verify(topLeft.x >= 0 && topLeft.y >= 0 && bottomRight.x <= overlay.width && bottomRight.y <= overlay.height,
                   "inside the window: " + JSON.stringify([topLeft, bottomRight]))
            fuzzyCompare((topLeft.x + bottomRight.x) / 2, overlay.width / 2, 1)
            fuzzyCompare((topLeft.y + bottomRight.y) / 2, overlay.height / 2, 1)
            // Its rows still take a tap.
            mouseClick(rowAt(choices, 1))
            tryCompare(dialog, "visible", false)
            rowsAre(form.songList, "Bravo")
            root.width = 800
            root.height = 700
            tryCompare(root.Window.window, "height", 700)
        }

        function test_empty_name_stores_nothing() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const screen = shell.stack.currentItem
            const before = TestLibrary.playlists().length
            chooseInDialog(screen.form, "Bravo")
            mouseClick(findChild(screen, "saveButton"))
            compare(screen.form.nameField.errorText, "テキストを入力してください。")
            wait(300)
            verify(shell.stack.currentItem === screen)
            compare(TestLibrary.playlists().length, before)
        }

        function test_name_takes_at_most_100_characters() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            typeName(form, "x".repeat(101))
            compare(form.name.length, 100)
        }

        // Puts `text` on the clipboard and pastes it into the field with the real shortcut.
        function paste(field, text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.editor.forceActiveFocus()
            field.editor.selectAll()
            keySequence(StandardKey.Paste)
        }

        function test_name_takes_a_pasted_line_as_one_line_and_counts_characters() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const form = shell.stack.currentItem.form
            paste(form.nameField, "曲A\n曲B\tタブ")
            compare(form.name, "曲A 曲B タブ")
            paste(form.nameField, "🎸".repeat(120))
            compare(form.name, "🎸".repeat(100))
            compare(findChild(form.nameField, "counter").text, "100/100")
        }

        function test_edit_keeps_an_untouched_long_name_and_saves_the_typed_one_after_a_failure() {
            const longName = "長".repeat(150)
            const playlistId = TestLibrary.addPlaylist(longName, [songA])
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
            Navigator.open("/playlist-edit", playlistId)
            settle(shell)
            const screen = shell.stack.currentItem
            const form = screen.form
            tryCompare(form, "name", longName)
            const counter = findChild(form.nameField, "counter")
            compare(counter.text, "150/100")
            verify(Qt.colorEqual(counter.color, form.nameField.errorColor))
            // Typing cannot make the long name longer.
            form.nameField.editor.forceActiveFocus()
            form.nameField.editor.cursorPosition = 150
            keyClick("x")
            compare(form.name, longName)
            verify(!form.nameField.edited)

            // Unsaved: the store refuses the write.
            chooseInDialog(form, "Bravo")
            // The failure also goes to the log.
            ignoreWarning(/failed: attempt to write a readonly database/)
            TestLibrary.setLibraryReadOnly(true)
            mouseClick(findChild(screen, "saveButton"))
            const failure = findChild(form, "failureText")
            tryCompare(failure, "text", "保存できませんでした。ライブラリのファイルに書き込む権限がありません。")
            verify(failure.visible)
            wait(200)
            verify(shell.stack.currentItem === screen)
            verify(!shell.notice.shown)
            compare(form.name, longName)
            rowsAre(form.songList, "Alpha,Bravo")
            compare(storedNames(playlistId), "Alpha")

            // Once the file takes writes again the same save goes through, the untouched name as read.
            TestLibrary.setLibraryReadOnly(false)
            mouseClick(findChild(screen, "saveButton"))
            tryVerify(() => shell.stack.currentItem !== screen)
            compare(shell.notice.text, "更新しました")
            compare(TestLibrary.playlists().find(p => p.playlistId === playlistId).name, longName)
            compare(storedNames(playlistId), "Alpha,Bravo")
        }

        function test_new_playlist_that_cannot_be_stored_stays_with_what_was_typed() {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-new")
            settle(shell)
            const screen = shell.stack.currentItem
            const form = screen.form
            const before = TestLibrary.playlists().length
            typeName(form, "Kept")
            chooseInDialog(form, "Charlie")
            // The failure also goes to the log.
            ignoreWarning(/failed: attempt to write a readonly database/)
            TestLibrary.setLibraryReadOnly(true)
            mouseClick(findChild(screen, "saveButton"))
            tryCompare(findChild(form, "failureText"), "text",
                       "保存できませんでした。ライブラリのファイルに書き込む権限がありません。")
            wait(200)
            verify(shell.stack.currentItem === screen)
            verify(!shell.notice.shown)
            compare(form.name, "Kept")
            rowsAre(form.songList, "Charlie")
            TestLibrary.setLibraryReadOnly(false)
            compare(TestLibrary.playlists().length, before)
        }

        function test_edit_drag_remove_save_and_keys_kept() {
            const playlistId = TestLibrary.addPlaylist("Set one", [songA, songB, songC])
            TestLibrary.setSongKey(playlistId, songA, 2)
            TestLibrary.setSongKey(playlistId, songC, -3)
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
            const songsScreen = shell.stack.currentItem
            tryCompare(songsScreen.header, "title", "Set one")
            mouseClick(findChild(songsScreen, "editButton"))
            settle(shell)
            const screen = shell.stack.currentItem
            const form = screen.form
            const list = form.songList
            tryCompare(screen.header, "title", "Set one")
            compare(form.name, "Set one")
            rowsAre(list, "Alpha,Bravo,Charlie")

            // A (old index 0) to the gap before C (new index 2).
            dragHandle(list, 0, 2 * 72 + 10)
            rowsAre(list, "Bravo,Alpha,Charlie")
            // A typed name survives removing and adding songs.
            typeName(form, "Set two")
            mouseClick(findChild(rowAt(list, 2), "removeSongButton"))
            rowsAre(list, "Bravo,Alpha")
            compare(form.name, "Set two")
            chooseInDialog(form, "Delta")
            rowsAre(list, "Bravo,Alpha,Delta")
            compare(form.name, "Set two")
            // Nothing is stored before the save.
            compare(storedNames(playlistId), "Alpha,Bravo,Charlie")

            mouseClick(findChild(screen, "saveButton"))
            tryVerify(() => shell.stack.currentItem === songsScreen)
            settle(shell)
            compare(shell.notice.text, "更新しました")
            // The songs screen below reads the change within one cycle.
            tryCompare(songsScreen.header, "title", "Set two")
            const songList = findChild(songsScreen, "songList")
            rowsAre(songList, "Bravo,Alpha,Delta")
            compare(TestLibrary.relation(playlistId, songA).songKey, 2)
            compare(TestLibrary.relation(playlistId, songB).songKey, 0)
            compare(TestLibrary.relation(playlistId, songD).songKey, 0)
            compare(Object.keys(TestLibrary.relation(playlistId, songC)).length, 0)
        }

        function test_a_delete_that_fails_says_why_and_stays() {
            const playlistId = TestLibrary.addPlaylist("Kept", [songA])
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-edit", playlistId)
            settle(shell)
            const screen = shell.stack.currentItem
            tryCompare(screen.header, "title", "Kept")
            TestLibrary.setLibraryReadOnly(true)
            const failure = findChild(screen.form, "failureText")
            // Twice: the same failure again closes its question again.
            for (let attempt = 0; attempt < 2; ++attempt) {
                ignoreWarning(/^Deleting the playlist failed: attempt to write a readonly database/)
                mouseClick(findChild(screen, "deleteButton"))
                let dialog = null
                tryVerify(() => (dialog = findChild(screen, "confirmDialog")) !== null && dialog.opened)
                mouseClick(findChild(dialog.contentItem, "yesButton"))
                tryCompare(failure, "text", "削除できませんでした。ライブラリのファイルに書き込む権限がありません。")
                // The question is gone and the reason stays on the screen.
                tryVerify(() => findChild(screen, "confirmDialog") === null)
                verify(failure.visible)
                compare(shell.stack.depth, 2)
                verify(shell.stack.currentItem === screen)
                compare(TestLibrary.playlistSongs(playlistId).length, 1)
            }
            TestLibrary.setLibraryReadOnly(false)
        }

        function test_confirmed_delete_unwinds_to_the_bottom() {
            const playlistId = TestLibrary.addPlaylist("Doomed", [songA, songB])
            const shell = createTemporaryObject(shellComponent, root)
            const bottom = shell.stack.currentItem
            Navigator.open("/playlist")
            settle(shell)
            Navigator.open("/playlist-songs", playlistId)
            settle(shell)
            Navigator.open("/playlist-edit", playlistId)
            settle(shell)
            const screen = shell.stack.currentItem
            tryCompare(screen.header, "title", "Doomed")

            mouseClick(findChild(screen, "deleteButton"))
            let dialog = null
            tryVerify(() => (dialog = findChild(screen, "confirmDialog")) !== null && dialog.opened)
            const yes = findChild(dialog.contentItem, "yesButton")
            mouseClick(yes)
            // The screens unwind once the playlist is gone.
            tryCompare(shell.stack, "depth", 1)
            settle(shell)
            verify(shell.stack.currentItem === bottom)
            tryVerify(() => TestLibrary.playlists().every(p => p.playlistId !== playlistId))
            compare(TestLibrary.playlistSongs(playlistId).length, 0)
            compare(TestLibrary.songs().filter(s => s.songId === songA).length, 1)
        }
    }
}
