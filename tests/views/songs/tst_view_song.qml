import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The song viewer on the real shell: the title, the untransposed sheet, page turning by keys and
// buttons, a load that ends after its screen has closed, the beat light and the page that scrolls
// on its own (both on the stage's clock, moved by hand).
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    // Counts the window's frames while it runs.
    FrameAnimation {
        id: frames
        property int seen: 0
        running: false
        onTriggered: ++seen
    }

    TestCase {
        name: "ViewSong"
        when: windowShown

        property var shell: null

        function cleanup() {
            StageSettings.spelling = "auto"
            const window = root.Window.window
            if (window.visibility === Window.FullScreen)
                window.visibility = Window.Windowed
            tryVerify(() => window.visibility !== Window.FullScreen)
            resizeWindow(800, 600)
            StageSettings.dark = false
            StageSettings.zoom = 1
            StageSettings.beatOn = false
            StageSettings.beatCountIn = false
            StageSettings.autoScroll = false
            StageClock.useRealTime()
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

        // How many pixels of `item`'s box the window shows in ink: dark on a light sheet, light on
        // a dark one. None when the box is drawn blank.
        function inkIn(item) {
            const image = grabImage(root)
            const box = item.mapToItem(root, 0, 0, item.width, item.height)
            let ink = 0
            for (let y = Math.max(0, Math.ceil(box.y)); y < Math.min(image.height, box.y + box.height); ++y) {
                for (let x = Math.max(0, Math.ceil(box.x)); x < Math.min(image.width, box.x + box.width); ++x) {
                    const brightness = (image.pixel(x, y).r + image.pixel(x, y).g + image.pixel(x, y).b) / 3
                    if (StageSettings.dark ? brightness > 0.5 : brightness < 0.5)
                        ++ink
                }
            }
            return ink
        }

        // The page `index` is shown and drawn: it rests whole in the page area, its row saying
        // `text` is built and lies inside the area, and the window shows that row's text.
        function drawsPage(pager, index, text) {
            showsWhole(pager, index)
            const page = findChild(pager, "pageStrip").itemAtIndex(index)
            let label = null
            tryVerify(() => (label = labelSaying(page, text)) !== null, 5000, "no row says " + text)
            const box = label.mapToItem(pager, 0, 0, label.width, label.height)
            verify(box.x >= 0 && box.y >= 0 && box.x + box.width <= pager.width + 1
                   && box.y + box.height <= pager.height + 1, text + " lies outside the area: " + JSON.stringify(box))
            tryVerify(() => inkIn(label) > 20, 5000, text + " is not drawn at " + root.Window.width + "×" + root.Window.height)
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

        // The proposed name is one file name, whatever it holds: "#" or "%" in a file URL would
        // otherwise begin a fragment or an escape, and "C# Blues" would be saved as "C".
        function test_more_menu_saves_a_name_that_holds_url_characters() {
            const songId = TestLibrary.addSong("C# Blues", "50% off", "[C]")
            openViewer(songId, 1)
            const path = saveThroughMoreMenu(screen(), "chordProSaveItem", "C# Blues - 50% off.chordpro")
            tryCompare(shell.notice, "shown", true)
            verify(shell.notice.text.indexOf("C# Blues - 50% off.chordpro") > 0, shell.notice.text)
            verify(TestLibrary.readTextFile(path).startsWith("{title: C# Blues}\n{artist: 50% off}\n"))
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

        // What a song's state hands the sheet: its source and music.
        function songMusic(source, musicKey, capo, tempo, timeSignature) {
            return createTemporaryQmlObject("import QtQml\nQtObject { property string source: " + JSON.stringify(source)
                + "; property string musicKey: " + JSON.stringify(musicKey) + "; property int capo: " + capo
                + "; property int tempo: " + tempo + "; property string timeSignature: "
                + JSON.stringify(timeSignature) + " }", root)
        }

        function firstPage(pager) {
            return findChild(pager, "pageStrip").itemAtIndex(0)
        }

        // A song in E♭ written with sharps shows its chords with flats; the first page and the bottom
        // bar say the key, tempo and time; the preference forces sharps at once, and a capo shows
        // the shapes and says so. A song without a key (above) shows as written.
        function test_song_in_a_flat_key() {
            const source = "[D#|G#|A#m7]\nwords\n[nextpage]\n[C]"
            const pager = openViewer(TestLibrary.addSong("Flat", "Key", source), 2)
            const sheetView = findChild(screen(), "sheetView")
            tryVerify(() => shownTexts(firstPage(pager)).indexOf("D#") >= 0)
            compare(findChild(firstPage(pager), "sheetHeading"), null)
            compare(findChild(sheetView, "keyInfo").visible, false)

            screen().sheet.setSongOf(songMusic(source, "Eb", 0, 120, "4/4"))
            tryVerify(() => shownTexts(firstPage(pager)).indexOf("Eb") >= 0, 5000, shownTexts(firstPage(pager)).join())
            let texts = shownTexts(firstPage(pager))
            verify(texts.indexOf("Ab") >= 0 && texts.indexOf("Bbm7") >= 0, texts)
            compare(texts.indexOf("D#"), -1)
            const heading = findChild(firstPage(pager), "sheetHeading")
            verify(heading && heading.visible)
            compare(heading.text, "キー E♭・テンポ 120・4/4")
            // Above the first row.
            verify(heading.mapToItem(pager, 0, 0).y < labelSaying(firstPage(pager), "words").mapToItem(pager, 0, 0).y)
            const keyInfo = findChild(sheetView, "keyInfo")
            verify(keyInfo.visible)
            compare(keyInfo.text, "E♭・テンポ 120・4/4")

            StageSettings.spelling = "sharp"
            tryVerify(() => shownTexts(firstPage(pager)).indexOf("D#") >= 0)
            texts = shownTexts(firstPage(pager))
            verify(texts.indexOf("A#m7") >= 0, texts)
            compare(heading.text, "キー D♯・テンポ 120・4/4")
            StageSettings.spelling = "auto"

            screen().sheet.setSongOf(songMusic(source, "Eb", 2, 0, ""))
            tryVerify(() => shownTexts(firstPage(pager)).indexOf("Db") >= 0, 5000, shownTexts(firstPage(pager)).join())
            compare(findChild(firstPage(pager), "sheetHeading").text, "キー E♭・カポ 2（D♭ の形）")
            compare(keyInfo.text, "E♭・カポ 2")

            // The key line grows with the zoom, and heads the first page only.
            const size = findChild(firstPage(pager), "sheetHeading").font.pixelSize
            StageSettings.zoom = 2
            tryVerify(() => findChild(firstPage(pager), "sheetHeading").font.pixelSize > 1.5 * size)
            pager.setNext()
            tryCompare(pager, "moving", false)
            compare(findChild(findChild(pager, "pageStrip").itemAtIndex(1), "sheetHeading"), null)
        }

        // A note handed to the sheet stands under the key line on the first page.
        function test_first_page_note() {
            const pager = openViewer(TestLibrary.addSong("Noted", "Song", "[C]\nwords"), 1)
            const sheetView = findChild(screen(), "sheetView")
            sheetView.firstPageNote = "2回目のサビでカット"
            tryVerify(() => findChild(firstPage(pager), "firstPageNote") !== null)
            const note = findChild(firstPage(pager), "firstPageNote")
            verify(note.visible)
            compare(note.text, "2回目のサビでカット")
            verify(note.mapToItem(pager, 0, 0).y < labelSaying(firstPage(pager), "words").mapToItem(pager, 0, 0).y)
            sheetView.firstPageNote = ""
            tryVerify(() => findChild(firstPage(pager), "firstPageNote") === null)
        }

        // The paper actions: Ctrl+P opens the menu from anywhere in the screen, "PDF に保存" proposes
        // the song's name, and the chosen file is written and announced.
        function test_song_pdf_from_the_menu() {
            const songId = TestLibrary.addSong("Paper/Song", "Band", "{comment:intro}\n[C|G]\nwords")
            openViewer(songId, 1)
            const menu = findChild(screen(), "moreMenu")
            keyClick(Qt.Key_P, Qt.ControlModifier)
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(0).text, "PDF に保存")
            mouseClick(menu.itemAt(0))
            const dialog = findChild(screen(), "pdfDialog")
            tryCompare(dialog, "visible", true)
            // A name that no file name may hold is made one.
            verify(dialog.selectedFile.toString().endsWith("/Paper_Song.pdf"), dialog.selectedFile)
            dialog.reject()
            tryCompare(dialog, "visible", false)

            const marker = TestLibrary.writeTextFile("marker.txt", "")
            const written = marker.substring(0, marker.lastIndexOf("/")) + "/paper.pdf"
            dialog.chosen("file://" + written, dialog.currentFolder)
            tryCompare(shell.notice, "shown", true, 10000)
            // Where it went, the folder too.
            compare(shell.notice.text, "「" + written + "」に保存しました")
            verify(String(TestLibrary.readTextFile(written)).startsWith("%PDF"))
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

        // Laid out for the window's size as it is now, once that size has settled.
        function laidOutForWindow(pager) {
            tryVerify(() => Math.abs(pager.laidOutFontSize - 0.03 * root.Window.width * StageSettings.zoom) < 1e-6
                      && pager.laidOutPageHeight === root.Window.height, 5000)
        }

        // After any resize, full screen or zoom the page shown is drawn, on every page of a long
        // song: the first, the fourth and the last.
        function test_page_is_drawn_after_resizes_and_full_screen_data() {
            return [{ tag: "page 1", page: 0 }, { tag: "page 4", page: 3 }, { tag: "page 30", page: 29 }]
        }

        function test_page_is_drawn_after_resizes_and_full_screen(data) {
            resizeWindow(1024, 768)
            const pager = openViewer(manyPages(30), 30)
            for (let i = 0; i < data.page && i < 3; ++i) {
                keyClick(Qt.Key_PageDown)
                restsOn(pager, i + 1)
            }
            if (data.page > 3) {
                keyClick(Qt.Key_End)
                restsOn(pager, data.page)
            }
            const text = "page " + (data.page + 1)
            drawsPage(pager, data.page, text)
            for (const [width, height] of [[320, 480], [1024, 768], [1920, 1000], [1024, 768], [640, 480], [1024, 768]]) {
                resizeWindow(width, height)
                laidOutForWindow(pager)
                drawsPage(pager, data.page, text)
            }
            const window = root.Window.window
            for (const full of [true, false]) {
                keyClick(Qt.Key_F11)
                tryVerify(() => (window.visibility === Window.FullScreen) === full)
                // The shell fills the window, as in the application.
                root.width = window.width
                root.height = window.height
                laidOutForWindow(pager)
                drawsPage(pager, data.page, text)
            }
            keyClick(Qt.Key_Plus, Qt.ControlModifier)
            laidOutForWindow(pager)
            drawsPage(pager, data.page, text)
            compare(findChild(screen(), "pageIndicator").text, (data.page + 1) + " / 30")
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
            // Under way: the next press comes during the turn, however slow the machine.
            verify(pager.moving)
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

        // The keys of the common page-turner pedals, each with the page it goes to from `page` of
        // `count`: a step on or back, or the first or last page.
        function test_pedal_keys_data() {
            return [
                { tag: "Right", key: Qt.Key_Right, step: 1 },
                { tag: "PageDown", key: Qt.Key_PageDown, step: 1 },
                { tag: "Down", key: Qt.Key_Down, step: 1 },
                { tag: "Space", key: Qt.Key_Space, step: 1 },
                { tag: "Return", key: Qt.Key_Return, step: 1 },
                { tag: "Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, step: 1 },
                { tag: "Left", key: Qt.Key_Left, step: -1 },
                { tag: "PageUp", key: Qt.Key_PageUp, step: -1 },
                { tag: "Up", key: Qt.Key_Up, step: -1 },
                { tag: "Shift+Space", key: Qt.Key_Space, modifiers: Qt.ShiftModifier, step: -1 },
                { tag: "Backspace", key: Qt.Key_Backspace, step: -1 },
                { tag: "Home", key: Qt.Key_Home, to: "first" },
                { tag: "End", key: Qt.Key_End, to: "last" },
            ]
        }

        function pedalTarget(data, page, count) {
            if (data.to === "first")
                return 0
            if (data.to === "last")
                return count - 1
            return Math.max(0, Math.min(count - 1, page + data.step))
        }

        // Each key from a middle page, the first and the last, on a five-page song.
        function test_pedal_keys(data) {
            const pager = openViewer(manyPages(5), 5)
            for (const page of [2, 0, 4]) {
                pager.setPage(page)
                restsOn(pager, page)
                keyClick(data.key, data.modifiers || Qt.NoModifier)
                restsOn(pager, pedalTarget(data, page, 5))
            }
            compare(screen().header.title, "Many - Pages")
        }

        // A held pedal turns one page, however long it is held, whatever key it sends (the arrows
        // too); a fresh press turns the next.
        function test_held_pedal_turns_one_page() {
            const pager = openViewer(manyPages(5), 5)
            keyPress(Qt.Key_PageDown)
            restsOn(pager, 1)
            for (let i = 0; i < 5; ++i) {
                TestKeys.autoRepeatPress(root, Qt.Key_PageDown)
                restsOn(pager, 1)
            }
            keyRelease(Qt.Key_PageDown)
            // A fresh press comes a moment after the release (sooner, it is the key's repeat).
            wait(150)
            keyClick(Qt.Key_PageDown)
            restsOn(pager, 2)
            keyPress(Qt.Key_Right)
            restsOn(pager, 3)
            TestKeys.autoRepeatPress(root, Qt.Key_Right)
            wait(400)
            restsOn(pager, 3)
            keyRelease(Qt.Key_Right)
        }

        // A key held down as X11 delivers it: key-downs 33 ms apart, most marked as repeated, but
        // every twelfth a release and a press 11 ms later, neither marked (X11 tells a repeat by the
        // press already waiting behind the release, and under load it is not there yet). Time
        // stamped on a clock of the test's own; the application runs between the key-downs.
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

        // A press and a release a person makes, well after the key was let go.
        function freshPress(key) {
            TestKeys.timedKey(root, true, key, 300)
            TestKeys.timedKey(root, false, key, 90)
        }

        function test_held_pedal_under_x11_turns_one_page() {
            const pager = openViewer(manyPages(5), 5)
            holdAsUnderX11(Qt.Key_PageDown, 40)
            restsOn(pager, 1)
            freshPress(Qt.Key_PageDown)
            restsOn(pager, 2)
            holdAsUnderX11(Qt.Key_PageUp, 40)
            restsOn(pager, 1)
        }

        // A page taller than the area: PageDown scrolls it on until its end is in sight and only
        // then turns; a page turned to is shown from its top; Right turns at once.
        // Each step scrolls by less than the view, so that every row is shown whole on the way.
        function test_tall_page_scrolls_before_it_turns() {
            const lines = []
            for (let i = 1; i <= 80; ++i)
                lines.push("[C|G]\nline " + i)
            const pager = openViewer(TestLibrary.addSong("Tall", "", lines.join("\n") + "\n[nextpage]\n[Am]"), 2)
            const strip = findChild(pager, "pageStrip")
            tryVerify(() => strip.itemAtIndex(0) && strip.itemAtIndex(0).contentHeight > 2 * strip.itemAtIndex(0).height)
            const page = strip.itemAtIndex(0)
            const atEnd = () => page.contentY + page.height >= page.originY + page.contentHeight - 1
            // The rows shown whole at the current scroll.
            const shown = new Set()
            const look = () => {
                page.forceLayout()
                for (let row = 0; row < page.count; ++row) {
                    const item = page.itemAtIndex(row)
                    if (item && item.y >= page.contentY - 1 && item.y + item.height <= page.contentY + page.height + 1)
                        shown.add(row)
                }
            }
            look()
            let scrolls = 0
            while (!atEnd()) {
                const y = page.contentY
                keyClick(Qt.Key_PageDown)
                restsOn(pager, 0)
                verify(page.contentY > y)
                verify(page.contentY - y <= 0.9 * page.height, "a step of " + (page.contentY - y) + " in a view of " + page.height)
                look()
                verify(++scrolls < 50)
            }
            verify(scrolls >= 2, scrolls)
            for (let row = 0; row < page.count; ++row)
                verify(shown.has(row), "row " + row + " was never shown whole")
            keyClick(Qt.Key_Space)
            restsOn(pager, 1)
            keyClick(Qt.Key_PageUp)
            restsOn(pager, 0)
            // Back on the tall page, shown from its top, as every page turned to is.
            compare(page.contentY, page.originY)
            // Right turns, scrolled or not.
            keyClick(Qt.Key_Right)
            restsOn(pager, 1)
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

        // A screen closed inside its load pause reads nothing: its state begins no read, whether
        // the screen is still leaving (its exit transition outlasts the pause) or already gone.
        // Closed by the back navigation, replaced in place, and unwound by the way to the start.
        function test_screens_closed_inside_their_load_pause() {
            const songId = threePages()
            const playlistId = TestLibrary.addPlaylist("Set", [songId])
            const home = screen()
            tryCompare(home.screenState, "loaded", true)
            const begun = TestLibrary.screenReadsBegun()
            const routes = [["/view", songId], ["/edit", songId], ["/", undefined], ["/playlist", undefined],
                            ["/playlist-songs", playlistId], ["/playlist-edit", playlistId],
                            ["/playlist-view", { songId: songId, playlistId: playlistId }], ["/import-export", undefined]]
            for (const [route, argument] of routes) {
                Navigator.open(route, argument)
                verify(screen() !== home, route)
                Navigator.close()
                settle()
            }
            Navigator.open("/view", songId)
            Navigator.openInPlace("/edit", songId)
            Navigator.close()
            settle()
            compare(shell.stack.depth, 1)
            // Past every pause: a screen opened now, whose pause is as long as the longest, has
            // read once it shows what it read; the closed ones read nothing, and the song list
            // beneath nothing anew either (nothing changed).
            Navigator.open("/playlist")
            settle()
            tryCompare(screen().screenState, "loaded", true)
            compare(TestLibrary.screenReadsBegun(), begun + 1)
            Navigator.close()
            settle()

            // The way to the start makes one new song list, which reads; the viewer it replaced
            // within its (shorter) pause does not.
            Navigator.open("/view", songId)
            Navigator.backToStart()
            settle()
            tryCompare(screen().screenState, "loaded", true)
            compare(TestLibrary.screenReadsBegun(), begun + 2)
            compare(shell.stack.depth, 1)
        }

        // F11, the button and Escape: full screen hides the app bar and gives the page area the
        // whole window but the bottom bar; a mouse move or a tap along the top edge shows the bar
        // for a while.
        function test_full_screen() {
            const pager = openViewer(threePages(), 3)
            const viewer = screen()
            const window = root.Window.window
            const bar = findChild(viewer.header, "drawerButton").parent.parent.parent
            verify(bar.visible)
            keyClick(Qt.Key_F11)
            tryCompare(window, "visibility", Window.FullScreen)
            tryCompare(bar, "visible", false)
            tryCompare(pager, "height", window.height - Theme.sheetArrowRowHeight)
            compare(viewer.mapToItem(null, 0, 0).y, 0)
            compare(findChild(viewer, "fullScreenButton").iconName, "fullscreen_exit")

            mouseMove(findChild(viewer, "barRevealArea"), 200, 4)
            tryCompare(bar, "visible", true)
            // Over the sheet: the page area keeps its place.
            compare(pager.height, window.height - Theme.sheetArrowRowHeight)
            // It stays while the pointer rests on it, and goes a while after it has left.
            mouseMove(pager, 200, pager.height / 2)
            tryCompare(bar, "visible", false, viewer.barRevealTime + 2000)
            mouseClick(findChild(viewer, "barRevealArea"), 300, 4)
            tryCompare(bar, "visible", true)

            keyClick(Qt.Key_Escape)
            tryVerify(() => window.visibility !== Window.FullScreen)
            verify(bar.visible)
            // Escape outside full screen is nobody's business here: the viewer stays.
            keyClick(Qt.Key_Escape)
            compare(screen(), viewer)

            mouseClick(findChild(viewer, "fullScreenButton"))
            tryCompare(window, "visibility", Window.FullScreen)
            // The shell fills the window, as in the application.
            root.width = window.width
            root.height = window.height
            // The keys still turn pages.
            keyClick(Qt.Key_PageDown)
            restsOn(pager, 1)
            // A second click, not the second half of a double click.
            wait(Qt.styleHints.mouseDoubleClickInterval + 50)
            mouseClick(findChild(viewer, "fullScreenButton"))
            tryVerify(() => window.visibility !== Window.FullScreen)
            tryCompare(pager, "height", window.height - Theme.appBarHeight - Theme.sheetArrowRowHeight)
        }

        // The colours the sheet is drawn in, read from the window's pixels: a cell's border, a
        // filler's shade and the ground beside the row.
        function shownColours(pager) {
            const strip = findChild(pager, "pageStrip")
            let table = null
            tryVerify(() => {
                const page = strip.itemAtIndex(pager.currentPage)
                table = page && page.itemAtIndex(0) ? page.itemAtIndex(0).item : null
                return table !== null && table.width > 0
            })
            waitForRendering(table)
            // The whole window, read at the row's place in it.
            const image = grabImage(root)
            const cell = table.width / table.cellCount
            const at = (x, y) => {
                const point = table.mapToItem(root, x, y)
                return image.pixel(Math.round(point.x), Math.round(point.y))
            }
            return {
                border: at(0, table.height / 2),
                filler: at(cell * 7.5, table.height / 2),
            }
        }

        function brightness(colour) {
            return (colour.r + colour.g + colour.b) / 3
        }

        function test_dark_sheet() {
            const pager = openViewer(TestLibrary.addSong("Dark", "", "[C|G]\nwords"), 1)
            const light = shownColours(pager)
            verify(brightness(light.border) < 0.2, light.border)
            verify(brightness(light.filler) > 0.75, light.filler)

            keyClick(Qt.Key_D, Qt.ControlModifier)
            verify(StageSettings.dark)
            tryVerify(() => brightness(shownColours(pager).border) > 0.8)
            const dark = shownColours(pager)
            // The filler shade inverted: a dark grey over black, as light a grey over white.
            verify(brightness(dark.filler) < 0.25 && brightness(dark.filler) > 0.05, dark.filler)
            compare(Theme.sheetBackground, Qt.color("black"))

            mouseClick(findChild(screen(), "darkButton"))
            verify(!StageSettings.dark)
            tryVerify(() => brightness(shownColours(pager).border) < 0.2)
        }

        // Ctrl+Plus, Ctrl+Minus, Ctrl+0 and Ctrl+wheel scale the sheet's font at once, and the row
        // at the top of the view stays there.
        function test_zoom_keeps_the_shown_row() {
            const lines = []
            for (let i = 0; i < 120; ++i)
                lines.push(i % 2 ? "[Am7|D/F#]" : "line " + i)
            const pager = openViewer(TestLibrary.addSong("Tall", "", lines.join("\n")), 1)
            const base = 0.03 * root.Window.width
            const page = findChild(pager, "pageStrip").itemAtIndex(0)
            tryVerify(() => page.itemAtIndex(40) !== null)
            page.positionViewAtIndex(40, ListView.Beginning)
            const topRow = () => page.indexAt(10, page.contentY + 1)
            compare(topRow(), 40)

            keyClick(Qt.Key_Plus, Qt.ControlModifier | Qt.ShiftModifier)
            compare(StageSettings.zoom, 1.1)
            tryVerify(() => page.itemAtIndex(41) && Math.abs(page.itemAtIndex(41).item.fontSize - 1.1 * base) < 1e-6)
            compare(topRow(), 40)
            keyClick(Qt.Key_Equal, Qt.ControlModifier)
            compare(StageSettings.zoom, 1.25)
            keyClick(Qt.Key_Minus, Qt.ControlModifier)
            keyClick(Qt.Key_Minus, Qt.ControlModifier)
            keyClick(Qt.Key_Minus, Qt.ControlModifier)
            compare(StageSettings.zoom, 0.9)
            tryVerify(() => page.itemAtIndex(41) && Math.abs(page.itemAtIndex(41).item.fontSize - 0.9 * base) < 1e-6)
            compare(topRow(), 40)

            mouseWheel(pager, 100, 100, 0, 120, Qt.NoButton, Qt.ControlModifier)
            compare(StageSettings.zoom, 1)
            mouseWheel(pager, 100, 100, 0, 240, Qt.NoButton, Qt.ControlModifier)
            compare(StageSettings.zoom, 1.25)
            // A plain wheel scrolls, it does not zoom.
            mouseWheel(pager, 100, 100, 0, -120)
            compare(StageSettings.zoom, 1.25)
            keyClick(Qt.Key_0, Qt.ControlModifier)
            compare(StageSettings.zoom, 1)

            // The ends of the range.
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Plus, Qt.ControlModifier)
            compare(StageSettings.zoom, 3)
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Minus, Qt.ControlModifier)
            compare(StageSettings.zoom, 0.5)
            tryVerify(() => page.itemAtIndex(topRow() + 1) && Math.abs(page.itemAtIndex(topRow() + 1).item.fontSize - 0.5 * base) < 1e-6)
        }

        function test_page_indicator() {
            const pager = openViewer(threePages(), 3)
            const indicator = findChild(screen(), "pageIndicator")
            compare(indicator.text, "1 / 3")
            keyClick(Qt.Key_End)
            tryCompare(indicator, "text", "3 / 3")
            // A song of its own has nothing after it.
            verify(!findChild(screen(), "upNext").visible)
        }

        // A song with the music given, its sheet `source`, shown in the viewer.
        function songWithMusic(source, music, pages) {
            const songId = TestLibrary.addSong("Beat", "Light", source)
            TestLibrary.setSongMusic(songId, music)
            openViewer(songId, pages)
            return findChild(screen(), "sheetView")
        }

        // Lets `count` frames of the window go by.
        function waitForFrames(count) {
            frames.seen = 0
            frames.running = true
            tryVerify(() => frames.seen >= count)
            frames.running = false
        }

        // Moves the stage's clock to `ms` and waits for the frame that shows the beat due then.
        function beatAt(light, ms, beat) {
            StageClock.setFakeTime(ms)
            tryCompare(light, "beat", beat)
        }

        function test_beat_light_data() {
            return [
                { tag: "3/4", timeSignature: "3/4", tempo: 120, beatsPerBar: 3,
                  accents: [true, false, false, true, false, false, true] },
                // Compound time counts dotted quarters: two beats a bar.
                { tag: "6/8", timeSignature: "6/8", tempo: 70, beatsPerBar: 2, accents: [true, false, true, false, true] },
                { tag: "none is 4/4", timeSignature: "", tempo: 97, beatsPerBar: 4, accents: [true, false, false, false, true] },
            ]
        }

        // M starts the light on the song's first beat; each beat comes in the frame the clock reaches
        // it, the bar's first marked apart; between beats nothing moves; M stops it.
        function test_beat_light(data) {
            StageClock.setFakeTime(10000)
            const view = songWithMusic("[C|G]", { tempo: data.tempo, timeSignature: data.timeSignature }, 1)
            const light = view.beatLight
            const dots = findChild(view, "beatDots")
            verify(!light.running)
            verify(!dots.visible)
            keyClick(Qt.Key_M)
            verify(light.running)
            verify(StageSettings.beatOn)
            compare(light.beat, 0)
            verify(dots.visible)
            compare(light.beatsPerBar, data.beatsPerBar)
            tryCompare(dots.children[0], "color", Theme.beatAccent)

            const accents = [light.accent]
            for (let beat = 1; beat < data.accents.length; ++beat) {
                const due = 10000 + Math.ceil(beat * 60000 / data.tempo)
                // A millisecond early the beat is not there yet.
                StageClock.setFakeTime(due - 1)
                wait(20)
                compare(light.beat, beat - 1)
                beatAt(light, due, beat)
                accents.push(light.accent)
                compare(dots.children[light.beatInBar].color, light.accent ? Theme.beatAccent : Theme.beatLit)
            }
            compare(accents, data.accents)

            // Ten minutes on, the count is the minute's beats, none lost or added.
            beatAt(light, 10000 + 600000, 10 * data.tempo)
            keyClick(Qt.Key_M)
            verify(!light.running)
            verify(!dots.visible)
        }

        // On the real clock, with nothing else moving on the screen, the light keeps up with the
        // beats by itself, at a tempo whose beats fall between whole milliseconds (293: 204.78 ms),
        // where adding rounded intervals would drift: whenever the light is looked at, the beat
        // shown is the one the clock has reached (or the one before, its frame still to come) and
        // the next is awaited at its ideal time; no beat is ever shown before its time.
        function test_beat_light_keeps_time_on_its_own() {
            const view = songWithMusic("[C|G]", { tempo: 293, timeSignature: "4/4" }, 1)
            const light = view.beatLight
            const shownAt = []
            const taken = () => shownAt.push([light.beat, StageClock.now()])
            light.beatChanged.connect(taken)
            keyClick(Qt.Key_M)
            // The clock's beat, whole beats since the light's first one, and a beat's ideal time.
            const start = light.idealTime(0)
            const reached = () => Math.floor((StageClock.now() - start) * 293 / 60000)
            const idealOf = (beat) => start + beat * 60000 / 293
            for (let look = 0; look < 12; ++look) {
                wait(170)
                const clock = reached()
                verify(light.beat === clock || light.beat === clock - 1,
                       "beat " + light.beat + " shown, the clock at beat " + clock)
                // The next beat is awaited at its own time, not an interval after this one.
                compare(light.nextDue(), Math.ceil(idealOf(light.beat + 1)), "beat " + (light.beat + 1))
            }
            light.beatChanged.disconnect(taken)
            verify(light.beat >= 8, "beat " + light.beat)
            for (const [beat, at] of shownAt)
                verify(at >= idealOf(beat), "beat " + beat + " shown at " + at + ", due at " + idealOf(beat))
            keyClick(Qt.Key_M)
        }

        // A song without a tempo has no light: no button, and M turns nothing on.
        function test_no_tempo_no_light() {
            const view = songWithMusic("[C]", {}, 1)
            verify(!view.beatLight.available)
            verify(!findChild(view, "beatButton").visible)
            keyClick(Qt.Key_M)
            verify(!StageSettings.beatOn)
            verify(!view.beatLight.running)
        }

        // With the count-in, a song opens with one bar of beats; the light stops after it unless it
        // is on, and then the song's beats follow without a gap.
        function test_count_in() {
            StageSettings.beatCountIn = true
            StageClock.setFakeTime(5000)
            let view = songWithMusic("[C]", { tempo: 60, timeSignature: "3/4" }, 1)
            let light = view.beatLight
            tryCompare(light, "countingIn", true)
            beatAt(light, 7000, 2)
            verify(light.countingIn)
            compare(findChild(view, "beatDots").children[2].color, Theme.beatCountIn)
            StageClock.setFakeTime(8000)
            tryCompare(light, "running", false)

            StageClock.setFakeTime(20000)
            view = songWithMusic("[C]", { tempo: 60, timeSignature: "3/4" }, 1)
            light = view.beatLight
            tryCompare(light, "countingIn", true)
            StageSettings.beatOn = true
            beatAt(light, 23000, 3)
            verify(!light.countingIn)
            verify(light.running)
            verify(light.accent)
        }

        // A page taller than the view scrolls over its share of the song's length (two pages of a
        // two-minute song: a minute each); a press on the page holds it, another goes on; the pedal
        // keys turn as ever.
        function test_auto_scroll_pauses_and_resumes() {
            StageSettings.autoScroll = true
            StageClock.setFakeTime(1000)
            const lines = []
            for (let i = 0; i < 60; ++i)
                lines.push("[C|G|Am|F]")
            const view = songWithMusic(lines.join("\n") + "\n[nextpage]\n[C]", { lengthSeconds: 120 }, 2)
            const pager = view.pager
            const page = findChild(pager, "pageStrip").itemAtIndex(0)
            verify(page.contentHeight - page.height > 100)
            const top = page.contentY
            // How far down the page is, as a share of what lies below the view: the rows are laid
            // out as they come into view, so the page's height is read as it is by then.
            const scrolled = () => (page.contentY - top) / (page.contentHeight - page.height)
            const reaches = (share) => Math.abs(scrolled() - share) < 0.002
            tryVerify(() => view.autoScrollOn)
            verify(findChild(view, "autoScrollButton").visible)
            // The scrolling counts from its first frame, which reads the clock (late on a busy
            // machine): the clock moves on only once it has.
            tryCompare(view, "_scrolledAt", 1000)
            StageClock.setFakeTime(31000)
            tryVerify(() => reaches(1 / 2), 5000)

            mouseClick(pager)
            verify(view.autoScrollPaused)
            StageClock.setFakeTime(41000)
            waitForFrames(3)
            verify(reaches(1 / 2), scrolled())

            mouseClick(pager)
            verify(!view.autoScrollPaused)
            tryCompare(view, "_scrolledAt", 41000)
            StageClock.setFakeTime(56000)
            tryVerify(() => reaches(3 / 4), 5000)
            StageClock.setFakeTime(90000)
            tryVerify(() => reaches(1))

            keyClick(Qt.Key_Right)
            restsOn(pager, 1)
        }

        // A song without a length does not scroll on its own, nor one whose pages all fit: no
        // pause button where nothing scrolls.
        function test_no_length_no_auto_scroll() {
            StageSettings.autoScroll = true
            let view = songWithMusic("[C]", { tempo: 100 }, 1)
            verify(!view.autoScrollOn)
            verify(!findChild(view, "autoScrollButton").visible)
            view = songWithMusic("[C|G]\n[Am]", { lengthSeconds: 200 }, 1)
            wait(300)
            verify(!view.autoScrollOn)
            verify(!findChild(view, "autoScrollButton").visible)
        }
    }
}
