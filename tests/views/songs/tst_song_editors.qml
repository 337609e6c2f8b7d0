import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The new-song and edit-song screens on the real shell: typing, saving, the check of the name,
// the notices, the delete confirmation.
Item {
    id: root
    width: 800
    height: 600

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
        name: "SongEditors"
        when: windowShown

        property var shell: null

        function cleanup() {
            TestLibrary.setLibraryReadOnly(false)
            root.width = 800
        }

        function init() {
            failOnWarning(/.*/)
            for (const song of TestLibrary.songs())
                TestLibrary.deleteSong(song.songId)
            shell = createTemporaryObject(shellComponent, root)
            verify(shell)
        }

        function settle() {
            tryCompare(shell.stack, "busy", false)
        }

        function screen() {
            return shell.stack.currentItem
        }

        function open(route, argument) {
            Navigator.open(route, argument)
            settle()
        }

        // The visible text items under `item` that show exactly `text`.
        function shownTexts(item, text) {
            let found = []
            if (item.visible === false)
                return found
            if (item.text === text && item.hasOwnProperty("font"))
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat(shownTexts(item.children[i], text))
            return found
        }

        function form() {
            const found = findChild(screen(), "songForm")
            verify(found)
            return found
        }

        function typeInto(field, text) {
            mouseClick(field.editor)
            keyClick(Qt.Key_End)
            for (const c of text)
                keyClick(c)
        }

        function save() {
            mouseClick(findChild(screen(), "saveButton"))
        }

        function test_new_song_with_only_a_name_appears_at_the_top_with_the_notice() {
            TestLibrary.addSong("Older", "Someone", "[C]")
            open("/new")
            compare(screen().header.title, "曲の追加")
            typeInto(form().nameField, "Fresh")
            save()
            tryCompare(shell.stack, "depth", 1)
            settle()
            compare(screen().header.title, "SONGS")
            compare(shell.notice.text, "追加しました")
            verify(shell.notice.shown)
            const list = findChild(screen(), "songList")
            tryCompare(list, "count", 2)
            tryVerify(() => list.itemAtIndex(0) !== null)
            compare(list.itemAtIndex(0).songName, "Fresh")
            const stored = TestLibrary.songs()[0]
            compare(stored.songName, "Fresh")
            compare(stored.artistName, "")
            compare(stored.source, "")
            compare(stored.itemSort, 2)
        }

        function test_empty_name_shows_the_message_and_stores_nothing() {
            open("/new")
            const f = form()
            compare(shownTexts(screen(), "テキストを入力してください。").length, 0)
            typeInto(f.artistField, "Artist only")
            compare(shownTexts(screen(), "テキストを入力してください。").length, 0)
            save()
            compare(shownTexts(screen(), "テキストを入力してください。").length, 1)
            wait(300)
            compare(shell.stack.depth, 2)
            compare(f.artistName, "Artist only")
            compare(TestLibrary.songs().length, 0)
            // Typing does not clear it; the next save checks again.
            typeInto(f.nameField, "N")
            compare(shownTexts(screen(), "テキストを入力してください。").length, 1)
            save()
            tryCompare(shell.stack, "depth", 1)
        }

        function test_name_of_only_spaces_passes() {
            open("/new")
            typeInto(form().nameField, "   ")
            save()
            tryCompare(shell.stack, "depth", 1)
            compare(TestLibrary.songs()[0].songName, "   ")
        }

        function paste(field, text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.editor.forceActiveFocus()
            field.editor.selectAll()
            keySequence(StandardKey.Paste)
        }

        function counterOf(field) {
            return findChild(field, "counter")
        }

        function test_one_line_fields_take_pasted_lines_and_count_characters_data() {
            return [ { tag: "name", field: "nameField" }, { tag: "artist", field: "artistField" } ]
        }

        function test_one_line_fields_take_pasted_lines_and_count_characters(data) {
            open("/new")
            const field = form()[data.field]
            paste(field, "曲A\r\n曲B\tタブ\n")
            compare(field.text, "曲A 曲B タブ ")
            paste(field, "🎸".repeat(60))
            compare(field.text, "🎸".repeat(60))
            compare(counterOf(field).text, "60/100")
            paste(field, "a" + "🎸".repeat(120))
            compare(field.text, "a" + "🎸".repeat(99))
            compare(counterOf(field).text, "100/100")
            // Nothing more fits, not even half of a pair.
            keyClick("b")
            compare(field.text, "a" + "🎸".repeat(99))
        }

        function test_one_line_pasted_text_is_stored_on_one_line() {
            open("/new")
            paste(form().nameField, "曲A\n曲B\tタブ")
            save()
            tryCompare(shell.stack, "depth", 1)
            compare(TestLibrary.songs()[0].songName, "曲A 曲B タブ")
        }

        function test_name_and_artist_take_100_characters_and_refuse_the_101st_data() {
            return [ { tag: "name", field: "nameField" }, { tag: "artist", field: "artistField" } ]
        }

        function test_name_and_artist_take_100_characters_and_refuse_the_101st(data) {
            open("/new")
            const field = form()[data.field]
            typeInto(field, "x".repeat(100))
            compare(field.text.length, 100)
            verify(shownTexts(field, "100/100").length === 1)
            keyClick("y")
            compare(field.text, "x".repeat(100))
        }

        // No layout between `item` and the window waits to place its children again.
        function layoutsDone(item) {
            for (let at = item; at; at = at.parent) {
                if (isPolishScheduled(at))
                    return false
            }
            return true
        }

        function test_source_takes_new_lines_and_grows_up_to_twenty_lines() {
            open("/new")
            const source = form().sourceField
            const startHeight = source.editor.height
            typeInto(source, "[C]")
            keyClick(Qt.Key_Return)
            keyClick("G")
            compare(source.text, "[C]\nG")
            const area = findChild(source.editor, "textArea")
            verify(area)
            // The height follows the text once the text is laid out and the form's layout ran.
            tryCompare(area, "lineCount", 2)
            tryVerify(() => layoutsDone(source.editor))
            compare(source.editor.height, startHeight)
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Return)
            // Twenty lines instead of ten, then no higher. The height follows the text at the
            // form's next layout, which a busy machine may run well after the keys.
            tryCompare(area, "lineCount", 32)
            tryVerify(() => layoutsDone(source.editor))
            const grown = source.editor.height
            fuzzyCompare(grown, source.editor.lineHeight * 20 + source.editor.areaPadding, 1)
            verify(grown > startHeight * 1.8, grown + " vs " + startHeight)
            const lines = area.lineCount
            keyClick(Qt.Key_Return)
            tryCompare(area, "lineCount", lines + 1)
            tryVerify(() => layoutsDone(source.editor))
            compare(source.editor.height, grown)
        }

        // Tab in the source moves the keyboard on as in every other field, Ctrl+Tab too: no tab
        // character is typed or stored. Shift+Tab comes back; Enter on the save button saves.
        function test_tab_and_ctrl_tab_leave_the_source() {
            open("/new")
            typeInto(form().nameField, "Tabbed")
            const source = form().sourceField
            typeInto(source, "C")
            const inSource = () => {
                for (let item = screen().Window.activeFocusItem; item; item = item.parent)
                    if (item === source)
                        return true
                return false
            }
            const saveButton = findChild(screen(), "saveButton")
            verify(inSource())
            keyClick(Qt.Key_Tab)
            verify(!inSource(), "Tab leaves the source")
            verify(saveButton.activeFocus)
            compare(source.text, "C")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(inSource(), "Shift+Tab goes back into it")
            keyClick("G")
            keyClick(Qt.Key_Tab, Qt.ControlModifier)
            verify(!inSource(), "Ctrl+Tab leaves the source")
            verify(saveButton.activeFocus)
            keyClick(Qt.Key_Tab, Qt.ControlModifier | Qt.ShiftModifier)
            verify(inSource(), "Ctrl+Shift+Tab goes back into it")
            compare(source.text, "CG")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            tryCompare(shell.stack, "depth", 1)
            tryVerify(() => TestLibrary.songs().length === 1)
            compare(TestLibrary.songs()[0].source, "CG")
        }

        // The name has the keyboard as the form opens (a new song at once, an existing one once it
        // is read); Alt+Left from a form with something typed asks before it throws it away.
        function test_form_opens_on_the_name_and_back_asks_before_dropping_input() {
            open("/new")
            tryVerify(() => form().nameField.editor.activeFocus)
            keyClick("T")
            compare(form().songName, "T")
            verify(screen().unsavedInput)
            keyClick(Qt.Key_Left, Qt.AltModifier)
            compare(shell.stack.depth, 2)
            let dialog = null
            tryVerify(() => (dialog = findChild(screen(), "confirmDialog")) !== null && dialog.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            compare(shell.stack.depth, 2)
            compare(form().songName, "T")
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryVerify(() => (dialog = findChild(screen(), "confirmDialog")) !== null && dialog.opened)
            keyClick(Qt.Key_Return)
            tryCompare(shell.stack, "depth", 1)
            compare(TestLibrary.songs().length, 0)

            // Nothing typed: back at once.
            open("/new")
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryCompare(shell.stack, "depth", 1)

            const songId = TestLibrary.addSong("Kept", "", "[C]")
            openEditor(songId)
            tryVerify(() => form().nameField.editor.activeFocus)
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryCompare(shell.stack, "depth", 1)
        }

        function test_new_song_leaves_with_the_music_note() {
            open("/new")
            typeInto(form().nameField, "Unsaved")
            mouseClick(findChild(screen().header, "songsButton"))
            tryCompare(shell.stack, "depth", 1)
            wait(100)
            compare(TestLibrary.songs().length, 0)
        }

        function openEditor(songId) {
            open("/edit", songId)
            tryCompare(form(), "songName", TestLibrary.songs().find(s => s.songId === songId).songName)
        }

        function test_edit_fills_the_form_and_saving_keeps_the_position() {
            TestLibrary.addSong("Bottom", "", "")
            const songId = TestLibrary.addSong("Middle", "M", "[Am]")
            TestLibrary.addSong("Top", "", "")
            openEditor(songId)
            compare(screen().header.title, "Middle")
            compare(form().artistName, "M")
            compare(form().source, "[Am]")
            typeInto(form().nameField, " changed")
            save()
            tryCompare(shell.notice, "text", "更新しました")
            settle()
            compare(shell.stack.depth, 2)
            tryCompare(screen().header, "title", "Middle changed - M")
            compare(shell.notice.text, "更新しました")
            verify(shell.notice.shown)
            compare(TestLibrary.songs().map(s => s.songName + " " + s.itemSort),
                    ["Top 3", "Middle changed 2", "Bottom 1"])
            // The viewer underneath is gone: back leads to the song list.
            Navigator.close()
            settle()
            compare(screen().header.title, "SONGS")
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

        function test_editor_saves_what_its_form_shows_as_chordpro() {
            const songId = TestLibrary.addSong("Draft", "", "[Am]")
            openEditor(songId)
            typeInto(form().nameField, " two")
            // The editor offers no paper: its menu holds the ChordPro entry alone.
            const menu = findChild(screen(), "moreMenu")
            compare(menu.count, 1)
            compare(menu.itemAt(0).objectName, "chordProSaveItem")
            const path = saveThroughMoreMenu(screen(), "chordProSaveItem", "Draft two.chordpro")
            tryVerify(() => typeof TestLibrary.readTextFile(path) === "string")
            tryCompare(shell.notice, "shown", true)
            compare(TestLibrary.readTextFile(path), "{title: Draft two}\n{start_of_grid: 1x4}\n| Am . . . |\n{end_of_grid}\n")
            // Nothing was stored: the file took the unsaved edit.
            compare(TestLibrary.songs().find(s => s.songId === songId).songName, "Draft")
        }

        // The music is optional and reached by keyboard: Tab from the artist goes through key,
        // capo, tempo, time signature and length, each set with keys or typed.
        function test_new_song_takes_its_music_by_keyboard() {
            open("/new")
            const f = form()
            typeInto(f.nameField, "With music")
            mouseClick(f.artistField.editor)
            keyClick(Qt.Key_Tab)
            verify(f.keyBox.activeFocus)
            compare(f.keyBox.displayText, "なし")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(f.keyBox.displayText, "D")
            keyClick(Qt.Key_Tab)
            verify(f.capoBox.activeFocus)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(f.capoBox.value, 2)
            keyClick(Qt.Key_Tab)
            verify(f.tempoField.input.activeFocus)
            for (const c of "96")
                keyClick(c)
            keyClick(Qt.Key_Tab)
            verify(f.timeBox.activeFocus)
            keySequence(StandardKey.SelectAll)
            for (const c of "5/4")
                keyClick(c)
            keyClick(Qt.Key_Tab)
            verify(f.lengthField.input.activeFocus)
            for (const c of "4:05")
                keyClick(c)
            save()
            tryCompare(shell.stack, "depth", 1)
            const stored = TestLibrary.songs()[0]
            compare(stored.songName, "With music")
            compare([stored.musicKey, stored.capo, stored.tempo, stored.timeSignature, stored.lengthSeconds],
                    ["D", 2, 96, "5/4", 245])
        }

        function test_a_song_without_music_stores_none() {
            open("/new")
            typeInto(form().nameField, "Plain")
            save()
            tryCompare(shell.stack, "depth", 1)
            const stored = TestLibrary.songs()[0]
            compare([stored.musicKey, stored.capo, stored.tempo, stored.timeSignature, stored.lengthSeconds],
                    ["", 0, 0, "", 0])
        }

        function test_tempo_and_length_out_of_range_are_said_and_nothing_is_stored() {
            open("/new")
            const f = form()
            typeInto(f.nameField, "Too fast")
            mouseClick(f.tempoField.input)
            for (const c of "301")
                keyClick(c)
            mouseClick(f.lengthField.input)
            for (const c of "4:75")
                keyClick(c)
            save()
            compare(shownTexts(screen(), "テンポは 20〜300 の数で入力してください。").length, 1)
            compare(shownTexts(screen(), "長さは 分:秒（例 4:05）で入力してください。").length, 1)
            // Each message on one line, across the form's width, not broken in a narrow column.
            for (const message of shownTexts(screen(), "テンポは 20〜300 の数で入力してください。"))
                compare(message.lineCount, 1)
            wait(200)
            compare(shell.stack.depth, 2)
            compare(TestLibrary.songs().length, 0)
            // Mended, it saves.
            f.tempoField.text = "30"
            f.lengthField.text = "１２:３０"
            save()
            tryCompare(shell.stack, "depth", 1)
            compare([TestLibrary.songs()[0].tempo, TestLibrary.songs()[0].lengthSeconds], [30, 750])
        }

        // A capo typed beyond 11 is told as the tempo and the length are, not made 11; a time
        // signature that is none too; nothing is stored until they are mended.
        function test_capo_and_time_out_of_range_are_said_and_nothing_is_stored() {
            root.width = 320
            open("/new")
            const f = form()
            typeInto(f.nameField, "Too high")
            mouseClick(f.capoBox.contentItem)
            keySequence(StandardKey.SelectAll)
            for (const c of "15")
                keyClick(c)
            f.timeBox.editText = "0/0"
            save()
            const capoMessage = shownTexts(screen(), "カポは 0〜11 の数で入力してください。")
            compare(capoMessage.length, 1)
            compare(capoMessage[0].lineCount, 1)
            compare(shownTexts(screen(), "拍子は 拍数/音符（例 7/8）で入力してください。").length, 1)
            verify(f.capoBox.value !== 11)
            wait(200)
            compare(shell.stack.depth, 2)
            compare(TestLibrary.songs().length, 0)
            // Mended, it saves.
            f.capoBox.forceActiveFocus()
            keySequence(StandardKey.SelectAll)
            keyClick("5")
            f.timeBox.editText = "7/8"
            save()
            tryCompare(shell.stack, "depth", 1)
            compare([TestLibrary.songs()[0].capo, TestLibrary.songs()[0].timeSignature], [5, "7/8"])
            root.width = 800
        }

        // A row another tool wrote out of range: the editor shows the values as read (not known)
        // and says which fields it read so, before the save writes them.
        function test_editor_names_the_fields_it_read_out_of_range() {
            const songId = TestLibrary.addSong("Hand edited", "", "[C]")
            TestLibrary.runSql("INSERT INTO velmora_song_music VALUES ('" + songId + "', 'zz', 99, 120, '', -1)")
            openEditor(songId)
            const f = form()
            tryCompare(findChild(screen(), "failureText"), "text",
                       "入力された値が範囲外です（キー・カポ・長さ）。表示している値で保存されます。")
            compare(f.keyBox.currentIndex, 0)
            compare(f.capoBox.value, 0)
            compare(f.tempoField.text, "120")
            compare(f.lengthField.text, "")
            save()
            tryCompare(shell.notice, "text", "更新しました")
            const stored = TestLibrary.songs().find(s => s.songId === songId)
            compare([stored.musicKey, stored.capo, stored.tempo, stored.lengthSeconds], ["", 0, 120, 0])
        }

        function test_edit_shows_the_music_and_writes_back_what_changed() {
            const songId = TestLibrary.addSong("Tuned", "", "[C]")
            TestLibrary.setSongMusic(songId, { musicKey: "Bb", capo: 2, tempo: 96, timeSignature: "6/8",
                                               lengthSeconds: 245 })
            openEditor(songId)
            const f = form()
            tryCompare(f.keyBox, "displayText", "B♭")
            compare(f.capoBox.value, 2)
            compare(f.tempoField.text, "96")
            compare(f.timeBox.editText, "6/8")
            compare(f.lengthField.text, "4:05")
            // A name change leaves the music as it was.
            typeInto(f.nameField, "!")
            save()
            tryCompare(shell.notice, "text", "更新しました")
            let stored = TestLibrary.songs()[0]
            compare([stored.songName, stored.musicKey, stored.capo, stored.tempo, stored.timeSignature,
                     stored.lengthSeconds], ["Tuned!", "Bb", 2, 96, "6/8", 245])

            openEditor(songId)
            const again = form()
            tryCompare(again.capoBox, "value", 2)
            again.capoBox.forceActiveFocus()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(again.capoBox.displayText, "なし")
            again.tempoField.input.forceActiveFocus()
            keySequence(StandardKey.SelectAll)
            keyClick(Qt.Key_Delete)
            save()
            tryVerify(() => TestLibrary.songs()[0].capo === 0)
            stored = TestLibrary.songs()[0]
            compare([stored.musicKey, stored.capo, stored.tempo, stored.timeSignature, stored.lengthSeconds],
                    ["Bb", 0, 0, "6/8", 245])
        }

        // With a capo the form says that the chart holds the sounding chords and offers to move a
        // chart typed as shapes up, shows the result in the field, puts it back on request and
        // stores what the field shows.
        function test_capo_offers_to_move_a_chart_typed_as_shapes() {
            const songId = TestLibrary.addSong("Shapes", "", "{comment:Intro}\n[G|C/B|D]\nla")
            TestLibrary.setSongMusic(songId, { musicKey: "A", capo: 0, tempo: 0, timeSignature: "",
                                               lengthSeconds: 0 })
            openEditor(songId)
            const f = form()
            const explanation = findChild(f, "capoExplanation")
            const move = findChild(f, "toSoundingButton")
            verify(!explanation.visible && !move.visible)
            f.capoBox.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(f.capoBox.value, 2)
            tryCompare(explanation, "visible", true)
            verify(explanation.text.indexOf("鳴る音") >= 0)
            tryCompare(move, "visible", true)
            mouseClick(move)
            compare(f.source, "{comment:Intro}\n[A|D/C#|E]\nla")
            verify(!move.visible)
            const undo = findChild(f, "undoMoveButton")
            verify(undo.visible)
            mouseClick(undo)
            compare(f.source, "{comment:Intro}\n[G|C/B|D]\nla")
            tryCompare(move, "visible", true)
            mouseClick(move)
            save()
            tryCompare(shell.notice, "text", "更新しました")
            const stored = TestLibrary.songs()[0]
            compare([stored.source, stored.musicKey, stored.capo], ["{comment:Intro}\n[A|D/C#|E]\nla", "A", 2])
        }

        // On a narrow window the music's fields stack instead of running off the side.
        function test_music_fields_wrap_on_a_narrow_window() {
            open("/new")
            const grid = findChild(screen(), "musicFields")
            compare(grid.columns, 5)
            root.width = 330
            tryCompare(grid, "columns", 1)
            verify(form().lengthField.width <= form().width)
            verify(form().keyBox.width > 0)
            root.width = 800
            tryCompare(grid, "columns", 5)
        }

        function test_edit_with_empty_name_refuses() {
            const songId = TestLibrary.addSong("Named", "", "")
            openEditor(songId)
            form().songName = ""
            save()
            compare(shownTexts(screen(), "テキストを入力してください。").length, 1)
            wait(200)
            compare(TestLibrary.songs()[0].songName, "Named")
        }

        function test_eye_discards_the_changes() {
            const songId = TestLibrary.addSong("Kept", "K", "")
            open("/view", songId)
            open("/edit", songId)
            tryCompare(form(), "songName", "Kept")
            typeInto(form().nameField, " draft")
            mouseClick(findChild(screen().header, "viewButton"))
            settle()
            compare(shell.stack.depth, 3)
            tryCompare(screen().header, "title", "Kept - K")
            compare(TestLibrary.songs()[0].songName, "Kept")
        }

        function confirmDialog() {
            mouseClick(findChild(screen().header, "deleteButton"))
            const dialog = findChild(screen(), "confirmDialog")
            verify(dialog)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_delete_with_yes_removes_the_song_everywhere() {
            const keep = TestLibrary.addSong("Keep", "", "")
            const gone = TestLibrary.addSong("Gone", "", "")
            const playlistId = TestLibrary.addPlaylist("Set", [gone, keep])
            open("/view", gone)
            openEditor(gone)
            const dialog = confirmDialog()
            mouseClick(findChild(dialog.contentItem, "yesButton"))
            tryCompare(shell.stack, "depth", 1)
            settle()
            compare(screen().header.title, "SONGS")
            const list = findChild(screen(), "songList")
            tryCompare(list, "count", 1)
            tryVerify(() => list.itemAtIndex(0) !== null)
            compare(list.itemAtIndex(0).songName, "Keep")
            compare(TestLibrary.songs().map(s => s.songName + " " + s.itemSort), ["Keep 1"])
            compare(TestLibrary.playlistSongs(playlistId).map(s => s.songName), ["Keep"])
        }

        function test_a_delete_that_fails_says_why_and_keeps_the_editor() {
            const songId = TestLibrary.addSong("Stays", "S", "[C]")
            openEditor(songId)
            const editor = screen()
            const depth = shell.stack.depth
            typeInto(form().artistField, " typed")
            TestLibrary.setLibraryReadOnly(true)
            const failure = findChild(editor, "failureText")
            // Twice: the same failure again closes its question again.
            for (let attempt = 0; attempt < 2; ++attempt) {
                ignoreWarning(/^Deleting the song failed: attempt to write a readonly database/)
                const dialog = confirmDialog()
                mouseClick(findChild(dialog.contentItem, "yesButton"))
                tryCompare(failure, "text", "削除できませんでした。ライブラリのファイルに書き込む権限がありません。")
                // The question is gone and the reason stays on the screen.
                tryVerify(() => findChild(editor, "confirmDialog") === null)
                verify(failure.visible)
                compare(shell.stack.depth, depth)
                verify(screen() === editor)
                compare(form().artistName, "S typed")
                compare(TestLibrary.songs().length, 1)
            }
            TestLibrary.setLibraryReadOnly(false)
        }

        function test_delete_with_no_changes_nothing() {
            const songId = TestLibrary.addSong("Stays", "S", "[C]")
            openEditor(songId)
            typeInto(form().artistField, " draft")
            const dialog = confirmDialog()
            mouseClick(findChild(dialog.contentItem, "noButton"))
            tryVerify(() => dialog.visible !== true)
            compare(shell.stack.depth, 2)
            compare(form().songName, "Stays")
            compare(form().artistName, "S draft")
            compare(TestLibrary.songs().length, 1)
        }

        function test_untouched_source_is_stored_exactly_as_read_data() {
            return [
                { tag: "CR LF", source: "[C]\r\n[nextpage]\r\n[G]\r\n" },
                { tag: "lone CR", source: "[C]\r[G]" },
                { tag: "line separator", source: "[C]\u2028[G]" },
                { tag: "no-break space", source: "[C]\u00a0[G]" },
            ]
        }

        function test_untouched_source_is_stored_exactly_as_read(data) {
            const songId = TestLibrary.addSong("Imported", "Old", data.source)
            openEditor(songId)
            typeInto(form().artistField, " new")
            save()
            tryCompare(shell.notice, "text", "更新しました")
            const stored = TestLibrary.songs()[0]
            compare(stored.artistName, "Old new")
            compare(stored.source, data.source)
        }

        function test_edited_source_keeps_the_line_ends_it_had() {
            const source = "[C]\r\n[nextpage]\r\n[G]\u00a0x\r\n[Am]"
            const songId = TestLibrary.addSong("Windows", "", source)
            openEditor(songId)
            const area = findChild(form().sourceField, "textArea")
            area.forceActiveFocus()
            // After "[G" on the third line.
            area.cursorPosition = "[C]\n[nextpage]\n[G".length
            keyClick("7")
            compare(JSON.stringify(form().source), JSON.stringify("[C]\n[nextpage]\n[G7] x\n[Am]"))
            save()
            tryCompare(shell.notice, "text", "更新しました")
            compare(TestLibrary.songs()[0].source, "[C]\r\n[nextpage]\r\n[G7]\u00a0x\r\n[Am]")
        }

        function test_over_long_imported_names_survive_and_show_red_counters() {
            const name = "名".repeat(150)
            const artist = "a".repeat(130)
            const songId = TestLibrary.addSong(name, artist, "[C]")
            openEditor(songId)
            compare(form().artistName, artist)
            compare(counterOf(form().nameField).text, "150/100")
            compare(counterOf(form().artistField).text, "130/100")
            verify(Qt.colorEqual(counterOf(form().nameField).color, form().nameField.errorColor))
            // Typing into an over-long field adds nothing; deleting shortens it.
            typeInto(form().nameField, "x")
            compare(form().songName, name)
            form().artistField.editor.forceActiveFocus()
            form().artistField.editor.cursorPosition = 130
            keyClick(Qt.Key_Backspace)
            compare(form().artistName, "a".repeat(129))
            save()
            tryCompare(shell.notice, "text", "更新しました")
            const stored = TestLibrary.songs()[0]
            compare(stored.songName, name)
            compare(stored.artistName, "a".repeat(129))
        }

        function test_failed_save_keeps_the_screen_and_what_was_typed_data() {
            return [ { tag: "new song", route: "/new" }, { tag: "edit song", route: "/edit" } ]
        }

        function test_failed_save_keeps_the_screen_and_what_was_typed(data) {
            if (data.route === "/edit")
                openEditor(TestLibrary.addSong("Stored", "", "[C]"))
            else
                open("/new")
            const editor = screen()
            const depth = shell.stack.depth
            typeInto(form().nameField, " typed")
            typeInto(form().sourceField, "[Am]")
            const typedName = form().songName
            const typedSource = form().source
            const before = TestLibrary.songs()
            // The failure also goes to the log.
            ignoreWarning(/failed: attempt to write a readonly database/)
            TestLibrary.setLibraryReadOnly(true)
            save()
            const failure = findChild(editor, "failureText")
            tryCompare(failure, "text", "保存できませんでした。ライブラリのファイルに書き込む権限がありません。")
            verify(failure.visible)
            wait(200)
            compare(shell.stack.depth, depth)
            verify(screen() === editor)
            verify(!shell.notice.shown)
            compare(form().songName, typedName)
            compare(form().source, typedSource)
            compare(TestLibrary.songs(), before)
            // Once writes work again, the same save goes through.
            TestLibrary.setLibraryReadOnly(false)
            save()
            tryVerify(() => screen() !== editor)
            verify(shell.notice.shown)
            compare(TestLibrary.songs()[0].songName, typedName)
        }

        function test_a_source_too_large_to_edit_is_kept_and_said_so() {
            const source = "[C|G]\r\n".repeat(60000)
            const songId = TestLibrary.addSong("Huge", "", source)
            openEditor(songId)
            const notice = findChild(screen(), "sourceNotice")
            tryVerify(() => notice.visible)
            verify(notice.text.startsWith("このコードは大きすぎるため"))
            verify(!form().sourceField.visible)
            typeInto(form().artistField, "Someone")
            save()
            tryCompare(shell.notice, "text", "更新しました")
            const stored = TestLibrary.songs()[0]
            compare(stored.artistName, "Someone")
            verify(stored.source === source)
        }

        // The waste bin by keyboard: Enter opens the question, Escape is "いいえ" and gives the
        // keyboard back to the bin, Enter in the question is "はい".
        function test_delete_by_keyboard() {
            const songId = TestLibrary.addSong("Doomed", "D", "[C]")
            openEditor(songId)
            const bin = findChild(screen().header, "deleteButton")
            for (let i = 0; i < 20 && !bin.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(bin.activeFocus, "Tab reaches the waste bin")
            keyClick(Qt.Key_Return)
            let dialog = findChild(screen(), "confirmDialog")
            verify(dialog)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(screen(), "confirmDialog") === null || !findChild(screen(), "confirmDialog").visible)
            verify(bin.activeFocus, "the keyboard is back on the bin")
            compare(TestLibrary.songs().length, 1)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(screen(), "confirmDialog") !== null && findChild(screen(), "confirmDialog").opened)
            keyClick(Qt.Key_Return)
            tryCompare(shell.stack, "depth", 1)
            tryVerify(() => TestLibrary.songs().length === 0)
        }

        function test_editor_of_a_missing_song_stays_empty_and_saves_nothing() {
            const songId = TestLibrary.addSong("Other", "", "")
            open("/edit", "no-such-song")
            // Read, and nothing found: not merely not read yet.
            tryCompare(screen().screenState, "loaded", true)
            compare(screen().header.title, "")
            compare(form().songName, "")
            form().songName = "Typed"
            save()
            settle()
            compare(TestLibrary.songs().map(s => s.songName), ["Other"])
        }
    }
}
