import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Velmora

// The set-list viewer played as on stage: a held key of any kind stays in its song, a page opens
// and is turned to at its top with the key line whole, the bumper's card keeps off the bars, the
// count-in's first beat lasts a whole beat, and the set's clock starts where the show does.
Item {
    id: root
    width: 800
    height: 600
    Material.theme: StageSettings.dark ? Material.Dark : Material.Light

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "StagePlay"
        when: windowShown

        property var songA
        property var songB
        property var songC
        property var playlistId

        function initTestCase() {
            // A and C have two pages, B one.
            songA = TestLibrary.addSong("Alpha", "First", "[C|G]\n[nextpage]\n[Am]")
            songB = TestLibrary.addSong("Bravo", "Second", "[C]")
            songC = TestLibrary.addSong("Charlie", "Third", "[F]\n[nextpage]\n[G]")
            playlistId = TestLibrary.addPlaylist("Gig", [songA, songB, songC])
        }

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            StageClock.useRealTime()
            SetClock.end()
            StageSettings.dark = false
            StageSettings.zoom = 1
            StageSettings.pedalNext = 0
            StageSettings.pedalPrevious = 0
            StageSettings.bumpers = false
            StageSettings.beatOn = false
            StageSettings.beatCountIn = false
            StageSettings.beatEdge = false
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

        function waitForSheet(shell) {
            const screen = shell.stack.currentItem
            tryCompare(screen.screenState, "loaded", true)
            tryVerify(() => screen.pager.count > 0 && !screen.pager.moving)
            return screen
        }

        function openViewer(songId, list) {
            const shell = createTemporaryObject(shellComponent, root)
            Navigator.open("/playlist-view", { songId: songId, playlistId: list || playlistId })
            settle(shell)
            waitForSheet(shell)
            return shell
        }

        function replaced(shell, before) {
            tryVerify(() => shell.stack.currentItem !== before)
            settle(shell)
            return waitForSheet(shell)
        }

        function shown(screen) {
            return screen.screenState.songName + " p" + screen.pager.currentPage
        }

        function tallLines(count) {
            const lines = []
            for (let i = 1; i <= count; ++i)
                lines.push("[C|G|Am|F]\nline " + i)
            return lines.join("\n")
        }

        // A key held down as X11 delivers it: key-downs 33 ms apart, most marked as repeated, every
        // twelfth a release and a press 11 ms later, neither marked. Time stamped on a clock of the
        // test's own; the application runs between the key-downs.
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

        function freshPress(key) {
            TestKeys.timedKey(root, true, key, 300)
            TestKeys.timedKey(root, false, key, 90)
        }

        function test_held_key_stays_in_the_song_data() {
            return [
                { tag: "Right", key: Qt.Key_Right, from: "songA", held: "Alpha p1", fresh: "Bravo p0" },
                { tag: "Left", key: Qt.Key_Left, from: "songC", held: "Charlie p0", fresh: "Bravo p0" },
                { tag: "PageDown", key: Qt.Key_PageDown, from: "songA", held: "Alpha p1", fresh: "Bravo p0" },
                { tag: "Down", key: Qt.Key_Down, from: "songA", held: "Alpha p1", fresh: "Bravo p0" },
                { tag: "taught next", key: Qt.Key_F8, taught: "pedalNext", from: "songA", held: "Alpha p1", fresh: "Bravo p0" },
                { tag: "taught previous", key: Qt.Key_F7, taught: "pedalPrevious", from: "songC", held: "Charlie p0", fresh: "Bravo p0" },
                { tag: "taught Right", key: Qt.Key_Right, taught: "pedalNext", from: "songA", held: "Alpha p1", fresh: "Bravo p0" },
            ]
        }

        // Held for a second and a half, whatever the key (an arrow, a page key, a key taught on the
        // settings screen, also a taught arrow with the built-in keys off), a pedal turns one page at
        // most and never leaves the song; only a fresh press goes on to the next.
        function test_held_key_stays_in_the_song(data) {
            if (data.taught) {
                StageSettings[data.taught] = data.key
                StageSettings.builtInPedals = data.key !== Qt.Key_Right
            }
            const shell = openViewer(this[data.from])
            let screen = shell.stack.currentItem
            if (data.from === "songC")
                screen.pager.showPage(1)
            holdAsUnderX11(data.key, 45)
            // Time enough for a check of the next song and its viewer.
            wait(500)
            verify(shell.stack.currentItem === screen, "the held key left the song: " + shown(shell.stack.currentItem))
            tryVerify(() => !screen.pager.moving)
            compare(shown(screen), data.held)
            freshPress(data.key)
            screen = replaced(shell, screen)
            compare(shown(screen), data.fresh)
            StageSettings.builtInPedals = true
        }

        // The first page's heading (the key line) lies whole inside the page area.
        function keyLineInView(screen) {
            const page = findChild(screen.pager, "pageStrip").itemAtIndex(0)
            const heading = findChild(page, "sheetHeading")
            if (!heading || !heading.visible || heading.height <= 0)
                return "no key line"
            const box = heading.mapToItem(screen.pager, 0, 0, heading.width, heading.height)
            return box.y >= 0 && box.y + box.height <= screen.pager.height ? ""
                : "key line at " + box.y + "–" + (box.y + box.height) + " of " + screen.pager.height
        }

        // A first page taller than the view opens at its top, the key line whole, also dark, zoomed
        // in three times and in full screen, and after F11, Ctrl+D and M right after it opens.
        function test_first_page_opens_with_the_key_line_whole() {
            const tall = TestLibrary.addSong("Tall", "Top", tallLines(60) + "\n[nextpage]\n[Am]")
            TestLibrary.setSongMusic(tall, { musicKey: "Dm", capo: 2, tempo: 96, timeSignature: "3/4", lengthSeconds: 200 })
            const list = TestLibrary.addPlaylist("Tall set", [songB, tall])
            StageSettings.dark = true
            const shell = openViewer(tall, list)
            const screen = shell.stack.currentItem
            const page = findChild(screen.pager, "pageStrip").itemAtIndex(0)
            tryVerify(() => page.contentHeight > 2 * page.height)
            tryVerify(() => keyLineInView(screen) === "", 3000, keyLineInView(screen))
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Plus, Qt.ControlModifier)
                wait(50)
            }
            tryVerify(() => page.height > 0 && keyLineInView(screen) === "" && page._laidOutFontSize === page.fontSize,
                      3000, keyLineInView(screen))
            wait(300)
            compare(keyLineInView(screen), "")

            // Opened again and put in full screen, dark off and on, the light on, at once.
            Navigator.openInPlace("/playlist-view", { songId: tall, playlistId: list })
            settle(shell)
            const again = shell.stack.currentItem
            tryCompare(again.screenState, "loaded", true)
            keyClick(Qt.Key_F11)
            keyClick(Qt.Key_D, Qt.ControlModifier)
            keyClick(Qt.Key_D, Qt.ControlModifier)
            keyClick(Qt.Key_M)
            tryVerify(() => root.Window.window.visibility === Window.FullScreen)
            waitForSheet(shell)
            wait(400)
            tryVerify(() => keyLineInView(again) === "", 3000, keyLineInView(again))
        }

        // A tall page scrolled to its end and left (Home) is shown from its top when it is turned
        // to again: the next press scrolls it rather than leaving the song.
        function test_page_turned_to_is_shown_from_its_top() {
            const tall = TestLibrary.addSong("Second tall", "", "[C]\n[nextpage]\n" + tallLines(60))
            const list = TestLibrary.addPlaylist("Back and forth", [tall, songB])
            const shell = openViewer(tall, list)
            const screen = shell.stack.currentItem
            keyClick(Qt.Key_PageDown)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 1)
            const page = findChild(screen.pager, "pageStrip").itemAtIndex(1)
            tryVerify(() => page.contentHeight > 2 * page.height)
            const atEnd = () => page.contentY + page.height >= page.originY + page.contentHeight - 1
            for (let i = 0; i < 20 && !atEnd(); ++i) {
                keyClick(Qt.Key_PageDown)
                wait(20)
            }
            verify(atEnd())
            keyClick(Qt.Key_Home)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 0)
            keyClick(Qt.Key_PageDown)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 1)
            compare(page.contentY, page.originY)
            keyClick(Qt.Key_PageDown)
            wait(300)
            verify(shell.stack.currentItem === screen)
            compare(shown(screen), "Second tall p1")
        }

        // The bumper's card stands in the bottom band, clear of the page and its bars, also on a
        // last page full of bars.
        function test_bumper_card_keeps_off_the_bars() {
            StageSettings.bumpers = true
            const full = TestLibrary.addSong("Full", "", tallLines(14))
            const list = TestLibrary.addPlaylist("Bumped", [full, songB])
            const shell = openViewer(full, list)
            const screen = shell.stack.currentItem
            const page = findChild(screen.pager, "pageStrip").itemAtIndex(0)
            // Scrolled to its end first, where the card would come.
            for (let i = 0; i < 10 && screen.pager.scrollShown(1); ++i)
                wait(20)
            keyClick(Qt.Key_PageDown)
            const card = findChild(screen, "bumperCard")
            tryVerify(() => card.visible)
            verify(findChild(screen, "bumperText").text.startsWith("次：Bravo"))
            const box = card.mapToItem(screen.pager, 0, 0, card.width, card.height)
            verify(box.y >= screen.pager.height - 1, "the card covers the page from " + box.y)
            const view = findChild(screen, "sheetView")
            const bottom = card.mapToItem(view, 0, card.height).y
            verify(bottom <= view.height + 1, "the card runs out of the view to " + bottom)
            verify(page.visible)
            // A fresh press (sooner after the release, it is the key's repeat).
            wait(150)
            keyClick(Qt.Key_PageDown)
            compare(shown(replaced(shell, screen)), "Bravo p0")
        }

        // The count-in's first beat lasts a whole beat from the moment it is seen: a first frame
        // late by a fifth of a second (a page being built) moves the beats after it.
        function test_first_count_in_beat_lasts_a_whole_beat() {
            const song = TestLibrary.addSong("Count", "", "[C]")
            TestLibrary.setSongMusic(song, { tempo: 120 })
            const list = TestLibrary.addPlaylist("Counted", [songB, song])
            StageSettings.beatCountIn = true
            StageClock.setFakeTime(10000)
            const shell = openViewer(songB, list)
            const bravo = shell.stack.currentItem
            // The moment the light starts, the clock runs on by 200 ms before a frame can show it.
            let startedAt = -1
            const watchLight = () => {
                const screen = shell.stack.currentItem
                const view = screen ? findChild(screen, "sheetView") : null
                if (!view || view === findChild(bravo, "sheetView"))
                    return
                view.beatLight.runningChanged.connect(() => {
                    if (startedAt < 0 && view.beatLight.running) {
                        startedAt = StageClock.now()
                        StageClock.advance(200)
                    }
                })
            }
            shell.stack.currentItemChanged.connect(watchLight)
            keyClick(Qt.Key_PageDown)
            const screen = replaced(shell, bravo)
            const light = findChild(screen, "sheetView").beatLight
            tryVerify(() => startedAt >= 0)
            verify(light.countingIn)
            compare(light.beat, 0)
            // A beat is 60 000 / 120 ms long, from when the first one was shown.
            tryCompare(light, "firstShownAt", startedAt + 200)
            compare(light.nextDue(), startedAt + 700)
            StageClock.setFakeTime(startedAt + 699)
            wait(50)
            compare(light.beat, 0)
            StageClock.setFakeTime(startedAt + 700)
            tryCompare(light, "beat", 1)
        }

        // With the option on, the sheet's edge lights up for each bar's first beat, a whole beat
        // long, round the page area; off, it never shows.
        function test_beat_edge_lights_the_bars_first_beat() {
            const song = TestLibrary.addSong("Edge", "", "[C|G]")
            TestLibrary.setSongMusic(song, { tempo: 60, timeSignature: "3/4" })
            const list = TestLibrary.addPlaylist("Edged", [song])
            StageClock.setFakeTime(50000)
            const shell = openViewer(song, list)
            const screen = shell.stack.currentItem
            const view = findChild(screen, "sheetView")
            const edge = findChild(view, "beatEdge")
            keyClick(Qt.Key_M)
            tryVerify(() => view.beatLight.running)
            wait(50)
            verify(!edge.visible, "lit with the option off")
            StageSettings.beatEdge = true
            const start = StageClock.now()
            const lit = []
            for (let beat = 0; beat <= 6; ++beat) {
                StageClock.setFakeTime(start + beat * 1000)
                tryCompare(view.beatLight, "beat", beat)
                lit.push(edge.visible)
            }
            compare(lit, [true, false, false, true, false, false, true])
            const box = edge.mapToItem(screen.pager, 0, 0, edge.width, edge.height)
            compare([box.x, box.y, box.width, box.height], [0, 0, screen.pager.width, screen.pager.height])
            verify(edge.border.width >= 12)
            StageSettings.beatEdge = false
            verify(!edge.visible)
            keyClick(Qt.Key_M)
        }

        // A press on the set's clock begins the set and the song shown from now; a clock started
        // while looking through the set earlier begins again when the show opens its first song.
        function test_set_clock_starts_with_the_show() {
            const one = TestLibrary.addSong("One", "", "[C]")
            const two = TestLibrary.addSong("Two", "", "[D]")
            TestLibrary.setSongMusic(one, { lengthSeconds: 180 })
            TestLibrary.setSongMusic(two, { lengthSeconds: 240 })
            const set = TestLibrary.addPlaylist("Clocked", [one, two])
            StageClock.setFakeTime(1000)
            const shell = createTemporaryObject(shellComponent, root)

            // Looking through the set in the afternoon: the clock starts.
            const openFromList = (name) => {
                Navigator.backToOrOpenInPlace("/playlist-songs", set)
                settle(shell)
                const songs = shell.stack.currentItem
                let row = null
                tryVerify(() => (row = labelSaying(songs, name)) !== null)
                mouseClick(row)
                return replaced(shell, songs)
            }
            let screen = openFromList("Two")
            const clockOf = (s) => findChild(s, "setClock")
            tryCompare(clockOf(screen), "text", "経過 0:00・残り 4:00")
            StageClock.advance(30 * 1000)
            tryCompare(clockOf(screen), "text", "経過 0:30・残り 3:30")
            // A press: the set and the song shown both begin now.
            mouseClick(clockOf(screen))
            tryCompare(clockOf(screen), "text", "経過 0:00・残り 4:00")
            StageClock.advance(11 * 1000)
            tryCompare(clockOf(screen), "text", "経過 0:11・残り 3:49")

            // The first song again a minute later: the set goes on.
            StageClock.advance(60 * 1000)
            screen = openFromList("One")
            tryCompare(clockOf(screen), "text", "経過 1:11・残り 7:00")

            // Hours later the show opens its first song: the set begins then.
            StageClock.advance(3 * 60 * 60 * 1000)
            screen = openFromList("One")
            tryCompare(clockOf(screen), "text", "経過 0:00・残り 7:00")
        }

        function boxIn(item, under) {
            return item.mapToItem(under, 0, 0, item.width, item.height)
        }

        function overlaps(a, b) {
            return a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5
                && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5
        }

        function test_bottom_bar_data() {
            return [
                { tag: "1920 × 1080 full screen, dark", width: 1920, height: 1080, full: true, oneLine: true },
                { tag: "800 × 600", width: 800, height: 600 },
                { tag: "320 × 480", width: 320, height: 480 },
            ]
        }

        // On a last page (what comes next, the key, the set's clock, the light), the bottom bar's
        // texts stand on one line where the window is wide, and nothing in it lies over anything
        // else, nor out of the window.
        function test_bottom_bar(data) {
            const song = TestLibrary.addSong("Last page", "", "[C|G]\n[nextpage]\n[Am|F]")
            TestLibrary.setSongMusic(song, { musicKey: "Dm", capo: 3, tempo: 120, timeSignature: "6/8", lengthSeconds: 245 })
            const next = TestLibrary.addSong("A song with a rather long name to come next", "", "[C]")
            const list = TestLibrary.addPlaylist("Bar", [song, next])
            const window = root.Window.window
            if (data.full) {
                StageSettings.dark = true
                window.visibility = Window.FullScreen
            }
            window.width = data.width
            window.height = data.height
            root.width = data.width
            root.height = data.height
            SetClock.begin(list)
            const shell = openViewer(song, list)
            const screen = shell.stack.currentItem
            StageSettings.beatOn = true
            keyClick(Qt.Key_End)
            tryVerify(() => !screen.pager.moving && screen.pager.currentPage === 1)
            const bar = findChild(screen, "bottomBar")
            const upNext = findChild(bar, "upNext")
            tryVerify(() => upNext.visible && findChild(bar, "setClock").visible && findChild(bar, "beatDots").visible)
            wait(100)
            const parts = ["pageIndicator", "keyInfo", "upNext", "setClock", "previousPageButton", "nextPageButton",
                           "beatDots", "beatButton", "darkButton", "fullScreenButton"]
            const boxes = parts.map(name => [name, boxIn(findChild(bar, name), bar)])
            for (const [name, box] of boxes) {
                verify(box.x >= -0.5 && box.x + box.width <= bar.width + 0.5, name + " out of the bar: " + JSON.stringify(box))
                verify(box.y >= -0.5 && box.y + box.height <= bar.height + 0.5, name + " out of the bar: " + JSON.stringify(box))
            }
            for (let i = 0; i < boxes.length; ++i)
                for (let j = i + 1; j < boxes.length; ++j)
                    if (i >= 4 || j >= 4)
                        verify(!overlaps(boxes[i][1], boxes[j][1]), boxes[i][0] + " over " + boxes[j][0])
            if (data.oneLine) {
                const texts = boxes.slice(0, 4).map(part => part[1])
                for (const box of texts)
                    compare(box.y, texts[0].y, "the texts wrap")
            }
            StageSettings.beatOn = false
        }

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
    }
}
