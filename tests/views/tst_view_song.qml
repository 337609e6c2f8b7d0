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

        function init() {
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

        function test_title_and_untransposed_sheet() {
            const songId = threePages()
            Navigator.open("/view", songId)
            // Until the song has been read.
            compare(screen().header.title, " - ")
            settle()
            const pager = findChild(screen(), "pager")
            tryCompare(pager, "count", 3)
            compare(screen().header.title, "Three - Pages")
            waitForRendering(pager)
            const texts = shownTexts(pager)
            verify(texts.indexOf("Bb") >= 0, texts)
            verify(texts.indexOf("Eb") >= 0, texts)
            compare(texts.indexOf("A#"), -1)
            compare(pager.fontSize, 0.03 * root.Window.width)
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
            keyClick(Qt.Key_Right)
            mouseClick(findChild(screen(), "nextPageButton"))
            keyClick(Qt.Key_Left)
            restsOn(pager, 0)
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
            failOnWarning(/.*/)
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
