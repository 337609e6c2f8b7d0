import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// A library that cannot be opened, or only read, on the real shell: the song list and the
// playlist list say what is wrong and where the file is, and offer nothing that writes. The
// cases run in the order of their names, each on the one library file of this run.
Item {
    id: root
    width: 800
    height: 600

    // The shell of the last problemsShown, for a case that goes on with it.
    property Item shell: null

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "LibraryProblems"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        // A library that cannot be opened is logged as each list tries to open it and read from it.
        function expectOpenFailure(cause) {
            for (const what of ["Opening the library", "Reading the songs", "Opening the library", "Reading the playlists"])
                ignoreWarning(what + " failed: " + cause)
        }

        // The message shown on the song list and then on the playlist list; both offer no add.
        function problemsShown() {
            const shell = createTemporaryObject(shellComponent, root)
            root.shell = shell
            const home = shell.stack.currentItem
            const text = findChild(home, "problemText")
            tryVerify(() => text.text.length > 0, 5000)
            verify(findChild(home, "problemPane").visible)
            verify(!findChild(home, "addButton").visible)
            const shown = [text.text]

            Navigator.open("/playlist")
            tryCompare(shell.stack, "busy", false)
            const playlists = shell.stack.currentItem
            const playlistText = findChild(playlists, "problemText")
            tryVerify(() => playlistText.text.length > 0, 5000)
            verify(!findChild(playlists, "addButton").visible)
            shown.push(playlistText.text)
            return shown
        }

        function test_a_folder_in_the_way() {
            verify(TestLibrary.makeFolder("databases/VLMR.db"))
            expectOpenFailure("a folder stands where the library file databases/VLMR.db should be")
            const expected = "ライブラリ（" + TestLibrary.libraryPath()
                + "）を開けません：ファイルの場所に同じ名前のフォルダーがあります。ファイルは変更していません。"
            compare(problemsShown(), [expected, expected])
            verify(TestLibrary.removePath("databases/VLMR.db"))
        }

        function test_b_a_file_of_a_later_version() {
            TestLibrary.runSql("PRAGMA user_version = 2")
            expectOpenFailure("VLMR.db has schema version 2, written by a later version of Velmora; it is left untouched")
            const shown = problemsShown()
            compare(shown[0], "ライブラリ（" + TestLibrary.libraryPath()
                    + "）を開けません：新しいバージョンの Velmora で作られたファイルです。ファイルは変更していません。")
            verify(TestLibrary.removePath("databases/VLMR.db"))
        }

        // A library opened for reading only stays so until a backup is restored over it.
        function test_c_a_damaged_library_is_only_read_until_a_backup_is_restored() {
            TestLibrary.writeDamagedLibrary()
            verify(TestLibrary.makeFolder("backups"))
            TestLibrary.writeLibraryFile("backups/VLMR_2001-02-03_04-05-06.db", 2)
            ignoreWarning(/^VLMR\.db failed its open-time check: [\s\S]*; it is opened for reading only$/)
            const shown = problemsShown()
            verify(shown[0].startsWith("ライブラリ（" + TestLibrary.libraryPath() + "）を開けません："), shown[0])
            verify(shown[0].indexOf("壊れています") > 0, shown[0])
            verify(shown[0].endsWith("読み取り専用で開いたので、ファイルは変更していません。"), shown[0])

            const shell = root.shell
            Navigator.open("/import-export")
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            const rows = findChild(screen, "backupRows")
            tryCompare(rows, "count", 1)
            findChild(screen, "resultList").positionViewAtEnd()
            const restore = findChild(rows.itemAt(0), "restoreButton")
            tryVerify(() => restore.enabled && restore.visible)
            mouseClick(restore)
            const dialog = findChild(screen, "confirmDialog")
            tryVerify(() => dialog && dialog.opened)
            mouseClick(findChild(dialog, "yesButton"))

            tryVerify(() => shell.notice.text.startsWith("バックアップから復元しました。傷んだライブラリは「"), 10000,
                      shell.notice.text)
            tryCompare(shell.stack, "busy", false)
            const home = shell.stack.currentItem
            tryVerify(() => !findChild(home, "problemPane").visible)
            verify(findChild(home, "addButton").visible)
            const songList = findChild(home, "songList")
            tryCompare(songList, "count", 2)
            TestLibrary.addSong("Written after", "", "[C]")
            compare(TestLibrary.songs().length, 3)
        }

        // A library that cannot be opened at all (not even its version reads) is restored
        // over all the same, its file kept.
        function test_d_a_library_that_cannot_be_opened_is_restored_over() {
            TestLibrary.closeLibrary()
            TestLibrary.writeUnopenableLibrary()
            expectOpenFailure("file is not a database")
            const shown = problemsShown()
            compare(shown[0], "ライブラリ（" + TestLibrary.libraryPath()
                    + "）を開けません：ライブラリのファイルが壊れています。ファイルは変更していません。")

            const shell = root.shell
            Navigator.open("/import-export")
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            const rows = findChild(screen, "backupRows")
            tryCompare(rows, "count", 1)
            findChild(screen, "resultList").positionViewAtEnd()
            const restore = findChild(rows.itemAt(0), "restoreButton")
            tryVerify(() => restore.enabled && restore.visible)
            mouseClick(restore)
            const dialog = findChild(screen, "confirmDialog")
            tryVerify(() => dialog && dialog.opened)
            mouseClick(findChild(dialog, "yesButton"))

            tryVerify(() => shell.notice.text.startsWith("バックアップから復元しました。傷んだライブラリは「"), 10000,
                      shell.notice.text)
            tryCompare(shell.stack, "busy", false)
            const home = shell.stack.currentItem
            tryVerify(() => !findChild(home, "problemPane").visible)
            verify(findChild(home, "addButton").visible)
            tryCompare(findChild(home, "songList"), "count", 2)
            TestLibrary.addSong("Written after", "", "[C]")
            compare(TestLibrary.songs().length, 3)
        }

        // Last: another database's log beside the library is not used; the lists say so and name
        // the folder where it is kept, and the library is written as usual.
        function test_e_a_foreign_log_is_set_aside_and_named() {
            TestLibrary.closeLibrary()
            TestLibrary.plantForeignLog()
            ignoreWarning(/^Velmora: VLMR\.db-wal does not belong to the library/)
            const shell = createTemporaryObject(shellComponent, root)
            const home = shell.stack.currentItem
            const text = findChild(home, "problemText")
            tryVerify(() => text.text.length > 0, 5000)
            verify(text.text.startsWith("ライブラリ（" + TestLibrary.libraryPath()
                                        + "）の横に、このライブラリのものではない記録ファイル（VLMR.db-wal）がありました。"),
                   text.text)
            verify(/見つかったファイルはそのまま .*backups\/log_[-_0-9]+ に保管してあります。$/.test(text.text), text.text)
            tryCompare(findChild(home, "songList"), "count", 3)
            verify(findChild(home, "addButton").visible)
            TestLibrary.addSong("Written with the log set aside", "", "[C]")
            compare(TestLibrary.songs().length, 4)
        }
    
        // The folders kept on the way (the two libraries restored over, the log set aside) are
        // listed in the backup section, and one is deleted with its button after a confirmation.
        function test_f_kept_folders_are_listed_and_deleted() {
            const shell = createTemporaryObject(shellComponent, root)
            tryCompare(shell.stack, "busy", false)
            Navigator.open("/import-export")
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            const rows = findChild(screen, "keptRows")
            tryCompare(rows, "count", 3)
            verify(findChild(screen, "keptFoldersTitle").visible)
            const texts = [0, 1, 2].map(i => findChild(rows.itemAt(i), "keptText").text)
            compare(texts.filter(t => t.indexOf("使わなかった記録ファイル") > 0).length, 1, texts.join("\n"))
            compare(texts.filter(t => t.indexOf("復元前のライブラリ") > 0).length, 2, texts.join("\n"))
            const body = findChild(screen, "importExportBody")
            tryVerify(() => body.contentHeight > body.height)
            body.contentY = body.contentHeight - body.height
            const remove = findChild(rows.itemAt(0), "removeKeptButton")
            tryVerify(() => remove.visible)
            mouseClick(remove)
            const dialog = findChild(screen, "confirmDialog")
            tryVerify(() => dialog && dialog.opened)
            mouseClick(findChild(dialog, "yesButton"))
            tryCompare(rows, "count", 2)
            tryVerify(() => shell.notice.text.endsWith("を削除しました。"), 5000, shell.notice.text)
        }
    }
}
