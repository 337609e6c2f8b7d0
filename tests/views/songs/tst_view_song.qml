import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The song viewer on the real shell: the title, the untransposed sheet, page turning by keys and
// buttons, and a load that ends after its screen has closed.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "ViewSong"
        when: windowShown

        property var shell: null

        function cleanup() {
            resizeWindow(800, 600)
        }

        // Resizes the real window (and the test's root item with it).
        function resizeWindow(width, height) {
            const window = root.Window.window
            window.width = width
            window.height = height
            root.width = width
            root.height = height
            tryVerify(() => root.Window.width === width && root.Window.height === height)
        }

        // The page area rests on `page`, exactly: the page's left edge at the area's left edge. (A
        // list view that lays its pages out again may move its origin: contentX alone says little.)
        function showsWhole(pager, page) {
            tryCompare(pager, "moving", false)
            const strip = findChild(pager, "pageStrip")
            tryVerify(() => strip.width === pager.width && strip.itemAtIndex(page)
                      && strip.itemAtIndex(page).x === strip.contentX, 5000,
                      "contentX " + strip.contentX + " for page " + page + " of width " + strip.width)
            const shown = strip.itemAtIndex(page)
            compare(shown.width, strip.width)
            compare(pager.position, page)
            compare(pager.currentPage, page)
        }

        function manyPages(count) {
            const pages = []
            for (let i = 1; i <= count; ++i)
                pages.push("[C|G]\npage " + i)
            return TestLibrary.addSong("Many", "Pages", pages.join("\n[nextpage]\n"))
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

        function openViewer(songId, pages) {
            Navigator.open("/view", songId)
            settle()
            const pager = findChild(screen(), "pager")
            verify(pager)
            tryCompare(pager, "count", pages)
            return pager
        }

        // Waits until the page area rests on `page`.
        function restsOn(pager, page) {
            tryCompare(pager, "moving", false)
            compare(pager.currentPage, page)
        }

        // The visible texts under `item`, in item order; a bar row draws its chord slots itself.
        function shownTexts(item) {
            let found = []
            if (item.visible === false)
                return found
            if (typeof item.text === "string" && item.text.length > 0 && item.hasOwnProperty("font"))
                found.push(item.text)
            if (item.hasOwnProperty("cellCount"))
                for (const bar of item.bars)
                    found = found.concat(bar.filter(slot => slot.length > 0))
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat(shownTexts(item.children[i]))
            return found
        }

        function threePages() {
            return TestLibrary.addSong("Three", "Pages", "[Bb|Eb]\n[nextpage]\nsecond\n[nextpage]\nthird")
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

        function test_more_menu_saves_the_song_as_chordpro() {
            const songId = TestLibrary.addSong("Saved", "Sam", "{comment:Intro}\n[C|G]\nla")
            openViewer(songId, 1)
            const path = saveThroughMoreMenu(screen(), "chordProSaveItem", "Saved - Sam.chordpro")
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.indexOf("に保存しました") > 0, shell.notice.text)
            compare(TestLibrary.readTextFile(path), "{title: Saved}\n{artist: Sam}\n{comment: Intro}\n"
                    + "{start_of_grid: 1x4}\n| C G . . |\n{end_of_grid}\nla\n")
        }

        function test_title_and_untransposed_sheet() {
            const songId = threePages()
            Navigator.open("/view", songId)
            // Until the song has been read.
            compare(screen().header.title, " - ")
            settle()
            const pager = findChild(screen(), "pager")
            tryCompare(pager, "count", 3)
            compare(screen().header.title, "Three - Pages")
            // The first page's bars are built at the view's next layout.
            tryVerify(() => shownTexts(pager).indexOf("Bb") >= 0, 5000, shownTexts(pager).join())
            const texts = shownTexts(pager)
            verify(texts.indexOf("Eb") >= 0, texts)
            compare(texts.indexOf("A#"), -1)
            compare(pager.laidOutFontSize, 0.03 * root.Window.width)
        }

        function test_resizing_keeps_the_shown_page_whole() {
            const pager = openViewer(manyPages(30), 30)
            for (let i = 1; i <= 4; ++i) {
                keyClick(Qt.Key_Right)
                restsOn(pager, i)
            }
            // Grow, shrink below the start, maximise-like, and back.
            for (const [width, height] of [[1280, 800], [640, 480], [1920, 1080], [1024, 768]]) {
                resizeWindow(width, height)
                showsWhole(pager, 4)
            }
            keyClick(Qt.Key_Right)
            restsOn(pager, 5)
            showsWhole(pager, 5)
            keyClick(Qt.Key_Left)
            restsOn(pager, 4)
            keyClick(Qt.Key_Left)
            restsOn(pager, 3)
            showsWhole(pager, 3)
        }

        function test_resize_lays_the_sheet_out_again_at_the_same_row() {
            const lines = []
            for (let i = 0; i < 120; ++i)
                lines.push(i % 2 ? "[Am7|D/F#]" : "line " + i)
            const pager = openViewer(TestLibrary.addSong("Tall", "", "[C]\n[nextpage]\n" + lines.join("\n")), 2)
            keyClick(Qt.Key_Right)
            restsOn(pager, 1)
            const strip = findChild(pager, "pageStrip")
            const page = strip.itemAtIndex(1)
            page.positionViewAtIndex(40, ListView.Beginning)
            compare(page.indexAt(10, page.contentY + 1), 40)

            resizeWindow(1280, 800)
            // Laid out again once the size has settled, with the font size of the new width.
            tryCompare(pager, "laidOutFontSize", 0.03 * 1280)
            tryVerify(() => page.itemAtIndex(41) && page.itemAtIndex(41).item.fontSize === 0.03 * 1280)
            compare(pager.laidOutPageHeight, 800)
            showsWhole(pager, 1)
            compare(page.indexAt(10, page.contentY + 1), 40)
            compare(Math.round(page.itemAtIndex(40).y), Math.round(page.contentY))
        }

        // A song far larger than anyone writes by hand is read into pages off the window's thread;
        // a line too long to lay out is shown from its start, and the screen says so.
        function test_huge_source_opens() {
            const source = ("{comment:Verse}\n" + "[C|G/B][Am7][F][G7sus4]\n".repeat(8) + "夕暮れの街を\n[nextpage]\n").repeat(1500)
                + "x".repeat(25000)
            const pager = openViewer(TestLibrary.addSong("Huge", "", source), 1501)
            const strip = findChild(pager, "pageStrip")
            tryVerify(() => strip.itemAtIndex(0) && strip.itemAtIndex(0).count === 11)
            const shortfall = findChild(pager, "sheetShortfall")
            verify(shortfall.visible)
            compare(shortfall.text, "長すぎる行は先頭の 20000 文字までを表示しています。")
        }

        function test_notice_keeps_clear_of_the_page_arrows() {
            const pager = openViewer(threePages(), 3)
            resizeWindow(400, 500)
            Navigator.showNotice("更新しました")
            const band = shell.notice
            tryCompare(band, "coveredHeight", band.height)
            const next = findChild(screen(), "nextPageButton")
            const arrows = next.mapToItem(root, 0, 0)
            const noticeBottom = band.mapToItem(root, 0, band.height).y
            verify(noticeBottom <= arrows.y, "notice ends at " + noticeBottom + ", arrows start at " + arrows.y)
            mouseClick(next)
            restsOn(pager, 1)
        }

        function test_keys_turn_pages_and_stop_at_the_ends() {
            const pager = openViewer(threePages(), 3)
            keyClick(Qt.Key_Left)
            restsOn(pager, 0)
            keyClick(Qt.Key_Right)
            restsOn(pager, 1)
            keyClick(Qt.Key_Right)
            restsOn(pager, 2)
            keyClick(Qt.Key_Right)
            restsOn(pager, 2)
            keyClick(Qt.Key_Left)
            restsOn(pager, 1)
        }

        function test_buttons_turn_pages_and_stop_at_the_ends() {
            const pager = openViewer(threePages(), 3)
            const next = findChild(screen(), "nextPageButton")
            const previous = findChild(screen(), "previousPageButton")
            mouseClick(previous)
            restsOn(pager, 0)
            mouseClick(next)
            restsOn(pager, 1)
            mouseClick(next)
            restsOn(pager, 2)
            mouseClick(next)
            restsOn(pager, 2)
            mouseClick(previous)
            restsOn(pager, 1)
            // The buttons leave the keys working.
            keyClick(Qt.Key_Left)
            restsOn(pager, 0)
        }

        function test_key_during_a_turn_skips_no_page() {
            const pager = openViewer(threePages(), 3)
            keyClick(Qt.Key_Right)
            wait(50)
            keyClick(Qt.Key_Right)
            restsOn(pager, 1)
            keyClick(Qt.Key_Right)
            restsOn(pager, 2)
        }

        function test_held_key_repeats() {
            const pager = openViewer(threePages(), 3)
            keyPress(Qt.Key_Right)
            restsOn(pager, 1)
            // A second press without a release, as the key's auto-repeat delivers it.
            keyPress(Qt.Key_Right)
            restsOn(pager, 2)
            keyRelease(Qt.Key_Right)
        }

        function test_one_page_sheet_does_nothing() {
            const pager = openViewer(TestLibrary.addSong("One", "", "[C]"), 1)
            const viewer = screen()
            tryCompare(viewer.header, "title", "One - ")
            const depth = shell.stack.depth
            compare(pager.setNext(), false)
            compare(pager.setPrev(), false)
            keyClick(Qt.Key_Right)
            mouseClick(findChild(viewer, "nextPageButton"))
            keyClick(Qt.Key_Left)
            mouseClick(findChild(viewer, "previousPageButton"))
            // No turn begun, no other screen, the same song on the same page.
            compare(pager.moving, false)
            settle()
            compare(shell.stack.depth, depth)
            verify(screen() === viewer)
            compare(viewer.header.title, "One - ")
            compare(pager.count, 1)
            showsWhole(pager, 0)
        }

        function test_missing_song_shows_one_empty_page() {
            TestLibrary.addSong("Other", "", "")
            const pager = openViewer("no-such-song", 1)
            compare(screen().header.title, " - ")
        }

        function test_music_note_leaves_only_the_song_list() {
            const songId = threePages()
            Navigator.open("/view", songId)
            settle()
            Navigator.open("/view", songId)
            settle()
            mouseClick(findChild(screen().header, "songsButton"))
            tryCompare(shell.stack, "depth", 1)
            settle()
            compare(screen().header.title, "SONGS")
        }

        function test_pencil_opens_the_editor_and_back_shows_the_sheet_as_loaded() {
            const songId = threePages()
            const pager = openViewer(songId, 3)
            const viewer = screen()
            mouseClick(findChild(viewer.header, "editButton"))
            settle()
            tryCompare(findChild(screen(), "songForm"), "songName", "Three")
            findChild(screen(), "songForm").songName = "Renamed"
            Navigator.close()
            settle()
            verify(screen() === viewer)
            wait(300)
            compare(viewer.header.title, "Three - Pages")
            compare(pager.count, 3)
        }

        // A load whose screen went during its pause touches nothing: no warning, no crash.
        function test_screens_closed_inside_their_load_pause() {
            const songId = threePages()
            for (const route of ["/view", "/edit", "/"]) {
                Navigator.open(route, songId)
                wait(20)
                Navigator.close()
                settle()
            }
            Navigator.open("/view", songId)
            Navigator.backToStart()
            settle()
            // Past every pause and read.
            wait(500)
            compare(shell.stack.depth, 1)
        }
    }
}
