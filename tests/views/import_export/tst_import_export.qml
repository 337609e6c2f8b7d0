import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtTest
import Velmora

// The import and export screen on the real page stack: what it shows, its dialogs, and imports
// and exports driven through its state object with real files.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent; initialRoute: "/import-export" }
    }

    TestCase {
        name: "ImportExport"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            TestLibrary.releaseLibrary()
        }

        function createScreen() {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            compare(screen.header.title, "IMPORT／EXPORT")
            return [shell, screen]
        }

        // The texts of the result lines that the list has laid out, top first: the CSV import's, or
        // those of the list named `name`.
        function shownLines(screen, name) {
            const list = findChild(screen, name || "resultList")
            const lines = []
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item)
                    lines.push(item.text)
            }
            return lines
        }

        // The rows of a list are laid out after its model changed, in the frames that follow: waits
        // until those drawn are `expected`, then compares them.
        function compareShownLines(screen, expected, name) {
            const wanted = JSON.stringify(expected)
            for (let waited = 0; waited < 5000 && JSON.stringify(shownLines(screen, name)) !== wanted; waited += 20)
                wait(20)
            compare(shownLines(screen, name), expected)
        }

        // Every line of a short result, once its area has grown to show them all.
        function allLines(screen, name) {
            tryVerify(() => shownLines(screen, name).length === findChild(screen, name || "resultList").count, 5000)
            return shownLines(screen, name)
        }

        function importAndWait(screen, path) {
            importSpy.target = screen.screenState
            importSpy.clear()
            screen.screenState.importFrom(path)
            importSpy.wait(20000)
        }

        function test_shows_its_headings_and_buttons_and_goes_back_to_the_songs() {
            const [shell, screen] = createScreen()
            const labels = []
            const sections = findChild(screen, "sections")
            for (let i = 0; i < sections.children.length; ++i)
                if (sections.children[i].text !== undefined)
                    labels.push(sections.children[i].text)
            compare(labels.slice(0, 4), ["EXPORT", "ファイル保存", "IMPORT", "ファイル読込"])
            verify(findChild(screen, "exportButton").enabled)
            verify(findChild(screen, "importButton").enabled)
            compare(shownLines(screen), [])

            mouseClick(findChild(screen.header, "homeButton"))
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.depth, 1)
            compare(shell.stack.currentItem.header.title, "SONGS")
        }

        function test_chordpro_import_takes_the_good_file_and_says_why_not_the_other() {
            const [shell, screen] = createScreen()
            const good = TestLibrary.writeTextFile("good.cho", "{title: 夜明け}\n{artist: 青空}\n{capo: 2}\n{tempo: 400}\n[G]朝が来る\n")
            const bad = TestLibrary.writeLatin1File("bad.cho", "{title: Caf\u00e9}\n[C]x\n")
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            screen.chordPro.importFiles(["file://" + good, "file://" + bad])
            chordProSpy.wait(20000)

            tryCompare(findChild(screen, "chordProResult"), "visible", true)
            compare(allLines(screen, "chordProResult"), [
                "「good.cho」：「夜明け」を読み込みました",
                "　取り込めなかったもの：{tempo}",
                "「bad.cho」：1行目に UTF-8 ではない文字があります。UTF-8 で保存し直してください。何も読み込んでいません。",
                "読込完了：1 曲（読み込めなかったファイル 1 件）"])
            const songs = TestLibrary.songs()
            compare(songs[0].songName, "夜明け")
            verify(!songs.some(song => song.songName.startsWith("Caf")))
            compare(songs[0].source, "[G]\n朝が来る")
            compare(songs[0].capo, 2)
            compare(songs[0].tempo, 0)
        }

        // The folder of `path`, a file written by TestLibrary.
        function folderOf(path) {
            return path.substring(0, path.lastIndexOf("/"))
        }

        function waitForChordProImport(screen, count) {
            tryCompare(chordProSpy, "count", count, 20000)
        }

        // Each import's lines stay under its own heading, in an area of their own that scrolls;
        // the sections below stay where they were however long a result is.
        function test_results_stay_in_their_own_sections() {
            const [shell, screen] = createScreen()
            const sections = findChild(screen, "sections")
            let heading = null
            for (let i = 0; i < sections.children.length; ++i)
                if (sections.children[i].text === "CHORDPRO")
                    heading = sections.children[i]
            verify(heading)
            const backups = findChild(screen, "backupSection")
            const csvLines = findChild(screen, "resultList")
            const chordProLines = findChild(screen, "chordProResult")
            const backupsBefore = backups.y

            let text = "ID,SONG NAME,ARTIST NAME,SCORE"
            for (let i = 0; i < 400; ++i)
                text += "\r\n,Many " + i + ",Artist,[C]"
            importAndWait(screen, TestLibrary.writeTextFile("many.csv", text))
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            screen.chordPro.importFiles(["file://" + TestLibrary.writeTextFile("one.cho", "{title: One}\n")])
            waitForChordProImport(screen, 1)

            compare(csvLines.count, 401)
            compare(allLines(screen, "chordProResult"), ["「one.cho」：「One」を読み込みました", "読込完了：1 曲"])
            verify(shownLines(screen).every(line => line.indexOf("one.cho") < 0))
            // Top to bottom: the CSV lines, CHORDPRO, its lines, the backups.
            tryVerify(() => csvLines.height > 0 && chordProLines.height > 0)
            verify(csvLines.y + csvLines.height <= heading.y, csvLines.y + csvLines.height + " " + heading.y)
            verify(heading.y < chordProLines.y)
            verify(chordProLines.y + chordProLines.height <= backups.y)
            // 401 lines take far more than their area, which scrolls to its last line.
            verify(csvLines.height <= Theme.resultAreaHeight, csvLines.height)
            verify(csvLines.contentHeight > csvLines.height)
            verify(backups.y <= backupsBefore + Theme.resultAreaHeight + chordProLines.height + 2 * Theme.margin,
                   backupsBefore + " → " + backups.y)
            csvLines.positionViewAtEnd()
            tryVerify(() => csvLines.itemAtIndex(400) !== null && csvLines.itemAtIndex(400).text.startsWith("読込完了"))
        }

        // Files and folders dropped on the screen: a folder gives its ChordPro files (in its
        // subfolders too, hidden ones left out), a dropped file is read whatever its name, and a
        // CSV file goes to the CSV import.
        function test_dropped_files_and_folders_are_imported() {
            const [shell, screen] = createScreen()
            verify(TestLibrary.makeFolder("dropped/sub"))
            verify(TestLibrary.makeFolder("dropped/.hidden"))
            const folder = folderOf(TestLibrary.writeTextFile("dropped/b.cho", "{title: Dropped B}\n"))
            TestLibrary.writeTextFile("dropped/a10.chordpro", "{title: Dropped A10}\n")
            TestLibrary.writeTextFile("dropped/a9.CHO", "{title: Dropped A9}\n")
            TestLibrary.writeTextFile("dropped/sub/c.pro", "{title: Dropped C}\n")
            TestLibrary.writeTextFile("dropped/notes.txt", "{title: Not a song}\n")
            TestLibrary.writeTextFile("dropped/.hidden/h.cho", "{title: Hidden}\n")
            const loose = TestLibrary.writeTextFile("loose.txt", "{title: Loose}\n")
            const csv = TestLibrary.writeTextFile("dropped.csv", "ID,SONG NAME,ARTIST NAME,SCORE\r\n,Dropped CSV,,[C]")

            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            importSpy.target = screen.screenState
            importSpy.clear()
            verify(TestDesktop.dropFiles(findChild(screen, "importExportBody"), [folder, loose, csv]))
            waitForChordProImport(screen, 1)
            tryCompare(importSpy, "count", 1, 20000)

            compare(allLines(screen, "chordProResult"), [
                "「a9.CHO」：「Dropped A9」を読み込みました",
                "「a10.chordpro」：「Dropped A10」を読み込みました",
                "「b.cho」：「Dropped B」を読み込みました",
                "「c.pro」：「Dropped C」を読み込みました",
                "「loose.txt」：「Loose」を読み込みました",
                "読込完了：5 曲"])
            compare(allLines(screen), ["2行目　新規　Dropped CSV - ", "読込完了：新規 1 件・更新 0 件"])
            const names = TestLibrary.songs().map(song => song.songName)
            verify(names.indexOf("Loose") >= 0 && names.indexOf("Dropped CSV") >= 0)
            verify(names.indexOf("Hidden") < 0 && names.indexOf("Not a song") < 0)
        }

        // "フォルダーから読込" imports every ChordPro file of the chosen folder; a folder without
        // any says so.
        function test_folder_import_takes_every_chordpro_file_of_the_folder() {
            const [shell, screen] = createScreen()
            verify(TestLibrary.makeFolder("chosen"))
            const folder = folderOf(TestLibrary.writeTextFile("chosen/one.cho", "{title: Chosen 1}\n"))
            TestLibrary.writeTextFile("chosen/two.crd", "{title: Chosen 2}\n")
            TestLibrary.writeTextFile("chosen/readme.md", "{title: Not a song}\n")
            const dialog = findChild(screen, "chordProImportFolderDialog")
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            mouseClick(findChild(screen, "chordProImportFolderButton"))
            tryCompare(dialog, "visible", true)
            dialog.selectedFolder = "file://" + folder
            dialog.accept()
            waitForChordProImport(screen, 1)
            compare(allLines(screen, "chordProResult"), [
                "「one.cho」：「Chosen 1」を読み込みました",
                "「two.crd」：「Chosen 2」を読み込みました",
                "読込完了：2 曲"])

            verify(TestLibrary.makeFolder("no-songs"))
            const empty = folderOf(TestLibrary.writeTextFile("no-songs/readme.md", ""))
            screen.chordPro.importFolder("file://" + empty)
            waitForChordProImport(screen, 2)
            compare(allLines(screen, "chordProResult"),
                    ["「" + empty + "」に ChordPro ファイル（.cho .chordpro .chopro .crd .pro）はありませんでした。何も読み込んでいません。"])
        }

        // The import's file dialog selects several files with Ctrl+click and imports them all.
        function test_chordpro_file_dialog_takes_several_files() {
            const [shell, screen] = createScreen()
            verify(TestLibrary.makeFolder("several"))
            const folder = folderOf(TestLibrary.writeTextFile("several/one.cho", "{title: Several 1}\n"))
            TestLibrary.writeTextFile("several/two.cho", "{title: Several 2}\n")
            TestLibrary.writeTextFile("several/three.cho", "{title: Several 3}\n")
            const dialog = findChild(screen, "chordProOpenDialog")
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            TestDesktop.dropOffscreenNotes()
            mouseClick(findChild(screen, "chordProImportButton"))
            tryCompare(dialog, "visible", true)
            verify(TestDesktop.chooseFiles(folder, ["one.cho", "three.cho", "two.cho"]))
            waitForChordProImport(screen, 1)
            tryCompare(dialog, "visible", false)
            const lines = allLines(screen, "chordProResult")
            compare(lines.length, 4)
            compare(lines[3], "読込完了：3 曲")
            compare(lines.slice(0, 3).sort(), ["「one.cho」：「Several 1」を読み込みました",
                                               "「three.cho」：「Several 3」を読み込みました",
                                               "「two.cho」：「Several 2」を読み込みました"])

            // キャンセル imports nothing.
            mouseClick(findChild(screen, "chordProImportButton"))
            tryCompare(dialog, "visible", true)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(chordProSpy.count, 1)
        }

        // The backup taken before a ChordPro import is listed as soon as the import has written it,
        // on the screen that started it.
        function test_backup_list_shows_the_backup_before_a_chordpro_import() {
            TestLibrary.removePath("backups")
            const [shell, screen] = createScreen()
            const rows = findChild(screen, "backupRows")
            tryCompare(LibraryBackups, "listed", true)
            tryCompare(rows, "count", 0)
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            screen.chordPro.importFiles(["file://" + TestLibrary.writeTextFile("backed.cho", "{title: Backed}\n")])
            waitForChordProImport(screen, 1)
            tryCompare(rows, "count", 1, 10000)
        }

        function test_chordpro_export_writes_a_folder_and_a_csv_export_sees_imported_songs() {
            // The library holds this one song alone, whatever the tests before left in it.
            for (const song of TestLibrary.songs())
                TestLibrary.deleteSong(song.songId)
            TestLibrary.addSong("Old", "", "[C]")
            const [shell, screen] = createScreen()
            tryCompare(screen.screenState, "loaded", true)
            const dir = "chordpro-out"
            verify(TestLibrary.makeFolder(dir))
            const marker = TestLibrary.writeTextFile(dir + "/marker.txt", "")
            const folder = marker.substring(0, marker.lastIndexOf("/"))
            const folderDialog = findChild(screen, "chordProFolderDialog")
            mouseClick(findChild(screen, "chordProExportButton"))
            tryCompare(folderDialog, "visible", true)
            folderDialog.reject()
            tryCompare(folderDialog, "visible", false)

            chordProExportSpy.target = screen.chordPro
            chordProExportSpy.clear()
            screen.chordPro.exportLibrary("file://" + folder)
            chordProExportSpy.wait(20000)
            compare(chordProExportSpy.signalArguments[0][0], true, chordProExportSpy.signalArguments[0][1])
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.indexOf("1 曲を保存しました") > 0, shell.notice.text)
            compare(TestLibrary.readTextFile(folder + "/Old.chordpro"),
                    "{title: Old}\n{start_of_grid: 1x4}\n| C . . . |\n{end_of_grid}\n")

            // Songs a ChordPro import added are in the next CSV export of the same screen.
            chordProSpy.target = screen.chordPro
            chordProSpy.clear()
            screen.chordPro.importFiles(["file://" + TestLibrary.writeTextFile("new.cho", "{title: New}\n")])
            chordProSpy.wait(20000)
            exportSpy.target = screen.screenState
            exportSpy.clear()
            screen.screenState.exportTo("file://" + folder + "/all.csv")
            exportSpy.wait(20000)
            verify(TestLibrary.readTextFile(folder + "/all.csv").indexOf(",New,,") > 0)
        }

        function test_two_line_example_is_shown_line_by_line() {
            const alphaId = TestLibrary.addSong("Old", "Oscar", "[C]")
            const [shell, screen] = createScreen()
            const path = TestLibrary.writeTextFile("example.csv",
                "ID,SONG NAME,ARTIST NAME,SCORE\r\n" + alphaId + ",Alpha,Ann,[Am]\r\n,Beta,Bob,[Em]")
            importAndWait(screen, path)
            compareShownLines(screen, ["2行目　更新　Alpha - Ann", "3行目　新規　Beta - Bob", "読込完了：新規 1 件・更新 1 件"])
            compare(findChild(screen, "progressLabel").text, "")

            const songs = TestLibrary.songs()
            compare(songs[0].songName, "Beta")
            verify(songs.some(song => song.songId === alphaId && song.songName === "Alpha"))

            // A file that cannot be read replaces the lines with the message that says so.
            importAndWait(screen, TestLibrary.writeTextFile("no-columns.csv", "h\r\nonly,three,cells"))
            compareShownLines(screen, ["ID,曲名,アーティスト名,楽譜の４列になってません。", "読込中止：新規 0 件・更新 0 件を読み込みました"])
            importAndWait(screen, "/nowhere/missing.csv")
            const missing = screen.screenState.resultText.split("\n")
            compare(missing.length, 2)
            verify(missing[0].indexOf("「/nowhere/missing.csv」を読み込めませんでした") >= 0, missing[0])
            compareShownLines(screen, missing)

            // A file that holds the header alone still says that the import ran.
            importAndWait(screen, TestLibrary.writeTextFile("header-only.csv", "ID,SONG NAME,ARTIST NAME,SCORE\r\n"))
            compareShownLines(screen, ["読込完了：新規 0 件・更新 0 件"])
        }

        function test_long_import_shows_progress_then_scrolls_to_its_last_line() {
            const [shell, screen] = createScreen()
            let text = "ID,SONG NAME,ARTIST NAME,SCORE"
            const count = 1500
            for (let i = 0; i < count; ++i)
                text += "\r\n,<b>Song " + i + "</b>,Artist,\"[C|G]\r\n[Am]\""
            const path = TestLibrary.writeTextFile("long.csv", text)
            const progress = findChild(screen, "progressLabel")
            importSpy.target = screen.screenState
            importSpy.clear()
            screen.screenState.importFrom(path)
            tryVerify(() => /^\d+ \/ 1500$/.test(progress.text), 10000, progress.text)
            // Still importing, the buttons answer.
            verify(screen.screenState.importing)
            verify(findChild(screen, "importButton").enabled)
            importSpy.wait(60000)
            compare(progress.text, "")

            const list = findChild(screen, "resultList")
            tryCompare(list, "count", count + 1)
            verify(list.contentHeight > list.height)
            list.positionViewAtEnd()
            tryVerify(() => list.itemAtIndex(count - 1) !== null)
            const last = list.itemAtIndex(count - 1)
            verify(last)
            // Markup in a name is shown as it was written.
            compare(last.text, (count + 1) + "行目　新規　<b>Song " + (count - 1) + "</b> - Artist")
            compare(last.textFormat, Text.PlainText)
        }

        function windowRoot(item) {
            while (item.parent)
                item = item.parent
            return item
        }

        // The visible button labelled `text` under `item`.
        function findButton(item, text) {
            if (item.text === text && item.clicked !== undefined && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findButton(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function openDrawerEntry(shell, label) {
            const drawer = findChild(shell.stack.currentItem, "commonDrawer")
            drawer.open()
            tryCompare(drawer, "opened", true)
            const entry = findChild(drawer.contentItem, label)
            verify(entry, label)
            return [drawer, entry]
        }

        // The import started on a screen that is left ends after it, however quick or busy the
        // machine: its records wait behind a hold of the library until the screen is closed.
        function test_import_runs_on_when_the_screen_is_left_and_announces_its_end() {
            const [shell, screen] = createScreen()
            // Stored in pieces; long enough to be seen under way from the drawer.
            const count = 30000
            const before = TestLibrary.songs().length
            let text = "ID,SONG NAME,ARTIST NAME,SCORE"
            for (let i = 0; i < count; ++i)
                text += "\r\n,Away " + i + ",Artist,[C]"
            TestLibrary.holdLibrary()
            screen.screenState.importFrom(TestLibrary.writeTextFile("away.csv", text + "\r\n\r\n"))
            tryVerify(() => new RegExp("^\\d+ / " + count + "$").test(screen.screenState.progressText), 10000)

            // SONGS from the drawer closes the import screen; the import goes on, and may end
            // while that screen is still on its way out.
            const [songsDrawer, songsEntry] = openDrawerEntry(shell, "SONGS")
            mouseClick(songsEntry)
            TestLibrary.releaseLibrary()
            tryCompare(shell.stack, "busy", false)
            compare(shell.stack.currentItem.header.title, "SONGS")

            // The drawer's IMPORT／EXPORT entry shows how far it has come while it runs (records
            // are stored in pieces, so on a quick machine it may have ended by now).
            const [drawer, entry] = openDrawerEntry(shell, "IMPORT／EXPORT")
            const progress = findChild(entry, "importProgress")
            tryVerify(() => shell.notice.text.startsWith("読込完了")
                      || (progress.visible && new RegExp("^\\d+ / " + count + "$").test(progress.text)), 10000, progress.text)

            // A new import screen shows the running import, then its result lines.
            mouseClick(entry)
            tryCompare(shell.stack, "busy", false)
            const again = shell.stack.currentItem
            compare(again.header.title, "IMPORT／EXPORT")
            if (again.screenState.importing)
                tryVerify(() => !again.screenState.importing
                          || new RegExp("^\\d+ / " + count + "$").test(findChild(again, "progressLabel").text), 10000)

            // Its end: the notice, and the result lines on the screen shown then, however far the
            // import had come when the first screen was left.
            tryCompare(shell.notice, "text", "読込完了：新規 " + count + " 件・更新 0 件", 60000)
            verify(shell.notice.shown)
            compare(TestLibrary.songs().length, before + count)
            const list = findChild(again, "resultList")
            tryCompare(list, "count", count + 1)
            compare(findChild(again, "progressLabel").text, "")
            tryVerify(() => list.itemAtIndex(0) !== null)
            compare(list.itemAtIndex(0).text, "2行目　新規　Away 0 - Artist")
        }

        // An import is preceded by a backup; the section lists it (and a file that is no library,
        // which offers no restore), and its restore, once confirmed, brings back the library as it
        // was before the import, shown on the song list.
        function test_backup_section_lists_and_restores() {
            TestLibrary.removePath("backups")
            for (const song of TestLibrary.songs())
                TestLibrary.deleteSong(song.songId)
            TestLibrary.addSong("Before the import", "Bea", "[C]")
            verify(TestLibrary.makeFolder("backups"))
            TestLibrary.writeTextFile("backups/VLMR_2001-02-03_04-05-06.db", "not a database")

            const [shell, screen] = createScreen()
            const rows = findChild(screen, "backupRows")
            verify(rows)
            tryCompare(rows, "count", 1)
            importAndWait(screen, TestLibrary.writeTextFile("backed.csv",
                "ID,SONG NAME,ARTIST NAME,SCORE\r\n,Imported,Ian,[G]"))
            compare(TestLibrary.songs().length, 2)
            tryCompare(rows, "count", 2)

            const newest = rows.itemAt(0)
            const newestText = findChild(newest, "backupText").text
            verify(/^\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d　曲 1・プレイリスト 0$/.test(newestText), newestText)
            const unreadable = rows.itemAt(1)
            compare(findChild(unreadable, "backupText").text, "2001/02/03 04:05:06　読み込めません")
            verify(!findChild(unreadable, "restoreButton").enabled)

            const body = findChild(screen, "importExportBody")
            body.contentY = Math.max(0, body.contentHeight - body.height)
            const restore = findChild(newest, "restoreButton")
            tryVerify(() => restore.enabled && restore.visible)
            mouseClick(restore)
            const dialog = findChild(screen, "confirmDialog")
            tryVerify(() => dialog && dialog.opened)
            compare(findChild(dialog, "confirmTitle").text, "復元")
            verify(findChild(dialog, "confirmMessage").text.indexOf(newestText.split("　")[0]) >= 0)
            mouseClick(findChild(dialog, "yesButton"))

            tryCompare(shell.notice, "text", "バックアップから復元しました。", 10000)
            tryCompare(shell.stack, "busy", false)
            const home = shell.stack.currentItem
            compare(home.header.title, "SONGS")
            const songList = findChild(home, "songList")
            tryCompare(songList, "count", 1)
            tryVerify(() => songList.itemAtIndex(0) && songList.itemAtIndex(0).songName === "Before the import")
            // The library as it was just before the restore was kept too.
            compare(TestLibrary.songs().map(song => song.songName), ["Before the import"])
            tryVerify(() => LibraryBackups.backups.rowCount() === 3)
        }

        function test_export_writes_the_library_and_says_when_it_cannot() {
            TestLibrary.addSong("Exported, with comma", "Eve", "[C]\n[G]")
            const [shell, screen] = createScreen()
            tryCompare(screen.screenState, "loaded", true)
            const exported = exportSpy
            exported.target = screen.screenState
            exported.clear()

            const path = TestLibrary.writeTextFile("out.csv", "old contents")
            screen.screenState.exportTo(path)
            exported.wait()
            const written = TestLibrary.readTextFile(path)
            verify(written.startsWith("ID,SONG NAME,ARTIST NAME,SCORE\r\n"), written)
            verify(written.indexOf(",\"Exported, with comma\",Eve,\"[C]\n[G]\"") > 0, written)
            // Where the file went, the whole path.
            tryCompare(shell.notice, "shown", true)
            compare(shell.notice.text, "「" + path + "」に保存しました")
            shell.notice.hide()

            screen.screenState.exportTo("/nowhere/out.csv")
            exported.wait()
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.indexOf("に保存できませんでした") >= 0, shell.notice.text)
        }

        function test_export_under_a_name_typed_into_the_save_dialog() {
            TestLibrary.addSong("Typed", "Tia", "[C]")
            const [shell, screen] = createScreen()
            const marker = TestLibrary.writeTextFile("marker.txt", "")
            const folder = marker.substring(0, marker.lastIndexOf("/"))
            const saveDialog = findChild(screen, "saveDialog")
            saveDialog.currentFolder = "file://" + folder
            exportSpy.target = screen.screenState
            exportSpy.clear()
            mouseClick(findChild(screen, "exportButton"))
            tryCompare(saveDialog, "visible", true)

            // The dialog's own controls: type the name and press 保存.
            const field = findChild(windowRoot(screen), "fileNameTextField")
            verify(field)
            tryCompare(field, "visible", true)
            mouseClick(field)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            for (const c of "mine2.csv")
                keyClick(c)
            mouseClick(findButton(windowRoot(screen), "保存"))
            exportSpy.wait()
            compare(exportSpy.signalArguments[0][0], true, exportSpy.signalArguments[0][1])
            const written = TestLibrary.readTextFile(folder + "/mine2.csv")
            verify(written !== null && written.indexOf(",Typed,Tia,[C]") > 0, written)
            tryCompare(shell.notice, "text", "「" + folder + "/mine2.csv」に保存しました")
        }

        function test_buttons_open_the_dialogs_and_cancel_changes_nothing() {
            const [shell, screen] = createScreen()
            const saveDialog = findChild(screen, "saveDialog")
            mouseClick(findChild(screen, "exportButton"))
            tryCompare(saveDialog, "visible", true)
            verify(/\/velmora_songs_\d{13}\.csv$/.test(saveDialog.selectedFile.toString()), saveDialog.selectedFile)
            saveDialog.reject()
            tryCompare(saveDialog, "visible", false)

            const openDialog = findChild(screen, "openDialog")
            mouseClick(findChild(screen, "importButton"))
            tryCompare(openDialog, "visible", true)
            compare(openDialog.nameFilters, ["CSV (*.csv)"])
            openDialog.reject()
            tryCompare(openDialog, "visible", false)
            compare(shownLines(screen), [])
            verify(!shell.notice.shown)
        }
    }

    SignalSpy { id: importSpy; signalName: "importFinished" }
    SignalSpy { id: chordProSpy; signalName: "importFinished" }
    SignalSpy { id: chordProExportSpy; signalName: "exportFinished" }
    SignalSpy { id: exportSpy; signalName: "exportFinished" }
}
