import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The chord sheet as it is drawn: bar rows of equal bordered cells with shaded fillers and the
// four slots spread over each cell, framed text rows, small unframed comments, and the pager that
// turns and swipes between the pages.
Rectangle {
    id: root
    width: 1700
    height: 800
    color: "white"

    Component {
        id: chordTableComponent
        ChordTable { width: 800; fontSize: 24 }
    }
    Component {
        id: textTebleComponent
        TextTeble { width: 400; fontSize: 20 }
    }
    Component {
        id: commentComponent
        SheetComment { width: 400; fontSize: 20 }
    }
    Component {
        id: pagerComponent
        SheetPager { width: 600; height: 300 }
    }
    Component {
        id: sheetComponent
        ChordSheet {}
    }

    TestCase {
        name: "ChordSheet"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
        }

        function isBlack(color) { return color.r < 0.15 && color.g < 0.15 && color.b < 0.15 }
        function isWhite(color) { return color.r > 0.97 && color.g > 0.97 && color.b > 0.97 }

        // The x of every vertical border, read along a line that crosses no text.
        function verticalBorders(image, y) {
            const borders = []
            for (let x = 0; x < image.width; ++x) {
                if (isBlack(image.pixel(x, y)))
                    borders.push(x)
            }
            return borders
        }

        // The [first, last] x of each run of dark pixels between from and to on the line y.
        function darkRuns(image, y, from, to) {
            const runs = []
            for (let x = from; x < to; ++x) {
                if (image.pixel(x, y).r < 0.5) {
                    if (runs.length > 0 && runs[runs.length - 1][1] === x - 1)
                        runs[runs.length - 1][1] = x
                    else
                        runs.push([x, x])
                }
            }
            return runs
        }

        // A pager over a sheet of `source`, laid out at the given page height and font size.
        function pagerOf(source, pageHeight, keyShift, fontSize) {
            const sheet = createTemporaryObject(sheetComponent, root, { keyShift: keyShift, source: source })
            verify(sheet)
            const pager = createTemporaryObject(pagerComponent, root,
                                                { sheet: sheet, pageHeight: pageHeight, fontSize: fontSize })
            verify(pager)
            return pager
        }

        // True once `item` and everything under it has been laid out.
        function laidOut(item) {
            if (isPolishScheduled(item))
                return false
            for (let i = 0; i < item.children.length; ++i) {
                if (!laidOut(item.children[i]))
                    return false
            }
            return true
        }

        function settled(item) {
            tryVerify(() => item.width > 0 && item.height > 0 && laidOut(item), 5000, "laid out")
        }

        function rendered(component, properties) {
            const item = createTemporaryObject(component, root, properties)
            verify(item)
            settled(item)
            return item
        }

        function test_barRowHasEqualBorderedCellsAndShadedFillers() {
            const table = rendered(chordTableComponent,
                                   { bars: [["C", "G", "Am", "F"], ["F", "", "", "G"], ["", "", "", ""]] })
            compare(table.cellCount, 8)
            const image = grabImage(table)
            compare(image.height, table.height)

            // Inside the cells' top margin only the vertical borders are dark.
            const borders = verticalBorders(image, 3)
            compare(borders.length, 9)
            compare(borders[0], 0)
            compare(borders[8], image.width - 1)
            for (let i = 1; i < borders.length; ++i)
                verify(Math.abs((borders[i] - borders[i - 1]) - 100) <= 1, "cell " + i + " is " + (borders[i] - borders[i - 1]))

            for (let x of [50, 400, 799]) {
                verify(isBlack(image.pixel(x, 0)), "top border at " + x)
                verify(isBlack(image.pixel(x, image.height - 1)), "bottom border at " + x)
            }

            // The three bars, the empty one included, are unshaded; the five fillers are black at
            // alpha 31 over the white page: 255 - 31 = 224.
            for (let cell = 0; cell < 8; ++cell) {
                const color = image.pixel(borders[cell] + 50, 3)
                if (cell < 3) {
                    verify(isWhite(color), "bar cell " + cell + " is " + color)
                } else {
                    verify(Math.abs(color.r * 255 - 224) <= 1 && color.r === color.g && color.g === color.b,
                           "filler cell " + cell + " is " + color)
                }
            }
        }

        // The colours come from the sheet's theme: another look needs no change to the item.
        function test_barRowTakesItsColours() {
            const table = rendered(chordTableComponent, { bars: [["I", "", "", ""]], borderColor: "#FF0000",
                                                          textColor: "#0000FF", fillerColor: "#00FF00" })
            const image = grabImage(table)
            compare(Qt.colorEqual(image.pixel(0, 3), "#FF0000"), true)
            compare(Qt.colorEqual(image.pixel(400, image.height - 1), "#FF0000"), true)
            compare(Qt.colorEqual(image.pixel(750, 3), "#00FF00"), true)
            const y = Math.round(image.height / 2)
            // The slot's strongest pixel (its edges are blended with the white cell).
            let ink = image.pixel(1, y)
            for (let x = 2; x < 99; ++x) {
                const pixel = image.pixel(x, y)
                if (pixel.r + pixel.g < ink.r + ink.g)
                    ink = pixel
            }
            verify(ink.b > 0.9 && ink.r < 0.3 && ink.g < 0.3, "slot drawn in " + ink)
        }

        function test_manyBarsGetNarrowerCellsAndNoFiller() {
            const bars = []
            for (let i = 0; i < 10; ++i)
                bars.push(["", "", "", ""])
            const table = rendered(chordTableComponent, { bars: bars })
            compare(table.cellCount, 10)
            const image = grabImage(table)
            const borders = verticalBorders(image, 3)
            compare(borders.length, 11)
            for (let i = 1; i < borders.length; ++i)
                verify(Math.abs((borders[i] - borders[i - 1]) - 80) <= 1)
            for (let cell = 0; cell < 10; ++cell)
                verify(isWhite(image.pixel(borders[cell] + 40, 3)))
        }

        function test_slotsKeepTheirPlaces() {
            // Four equal slots, then a bar with slot 4 alone and one with slot 2 alone.
            const table = rendered(chordTableComponent,
                                   { width: 1600, bars: [["I", "I", "I", "I"], ["", "", "", "I"], ["", "I", "", ""]] })
            const image = grabImage(table)
            const borders = verticalBorders(image, 3)
            const y = Math.round(image.height / 2)

            const full = darkRuns(image, y, borders[0] + 1, borders[1])
            compare(full.length, 4)
            // Slot 1 at the left edge, slot 4 at the right edge, within the 5-pixel margin (a
            // glyph's side bearing is a pixel or two).
            const left = borders[0] + 1 + 5
            const right = borders[1] - 1 - 5
            verify(full[0][0] >= left && full[0][0] <= left + 4, "slot 1 starts at " + full[0][0])
            verify(full[3][1] <= right && full[3][1] >= right - 4, "slot 4 ends at " + full[3][1])
            const gap1 = full[1][0] - full[0][0]
            verify(Math.abs(full[2][0] - full[1][0] - gap1) <= 1)
            verify(Math.abs(full[3][0] - full[2][0] - gap1) <= 1)

            const fourthAlone = darkRuns(image, y, borders[1] + 1, borders[2])
            compare(fourthAlone.length, 1)
            verify(Math.abs((fourthAlone[0][0] - borders[1]) - (full[3][0] - borders[0])) <= 1)

            const secondAlone = darkRuns(image, y, borders[2] + 1, borders[3])
            compare(secondAlone.length, 1)
            verify(Math.abs((secondAlone[0][0] - borders[2]) - (full[1][0] - borders[0])) <= 1)
        }

        function test_textRowIsFramedWithItsMargin() {
            const row = rendered(textTebleComponent, { text: "Play softly" })
            const image = grabImage(row)
            const middle = Math.round(image.height / 2)
            verify(isBlack(image.pixel(0, middle)))
            verify(isBlack(image.pixel(image.width - 1, middle)))
            verify(isBlack(image.pixel(image.width / 2, 0)))
            verify(isBlack(image.pixel(image.width / 2, image.height - 1)))
            // The 5-pixel margin inside the frame stays empty; the text starts after it.
            for (let x = 1; x <= 5; ++x)
                verify(isWhite(image.pixel(x, middle)))
            const runs = darkRuns(image, middle, 1, image.width - 1)
            verify(runs.length > 0 && runs[0][0] >= 6 && runs[0][0] <= 9, "text starts at " + runs[0][0])

            // An empty line is an empty box one text line high.
            const empty = rendered(textTebleComponent, { text: "" })
            compare(empty.height, row.height)
            compare(row.height, Math.ceil(row.height))
        }

        function test_commentIsSmallUnframedTextWithSpaceAboveAndBelow() {
            const comment = rendered(commentComponent, { text: "Intro" })
            compare(comment.font.pixelSize, 16)
            compare(comment.topPadding, 5)
            compare(comment.bottomPadding, 5)
            compare(comment.height, comment.contentHeight + 10)
            const image = grabImage(comment)
            for (let y = 0; y < 5; ++y) {
                for (let x = 0; x < image.width; x += 7)
                    verify(isWhite(image.pixel(x, y)))
            }
            verify(isWhite(image.pixel(image.width - 1, image.height / 2)))
            verify(darkRuns(image, Math.round(image.height / 2), 0, 60).length > 0)
        }

        // What a row holds, in a form that compare() can show: { kind, text } or { kind, bars }.
        function rowOf(row) {
            verify(row.valid)
            return row.kind === SheetRowKind.Bars ? { kind: "bars", bars: row.bars }
                 : { kind: row.kind === SheetRowKind.Comment ? "comment" : "text", text: row.text }
        }

        function test_generateChordListLaysOutTransposedPages() {
            const pages = ChordSourceUtil.generateChordList("{comment:Intro}\n[C|G|Am|F][]\n[nextpage]\nPlay softly",
                                                            700, 2, 24)
            compare(pages.length, 2)
            compare(pages[0].pageHeight, 700)
            compare(pages[0].fontSize, 24)
            compare(pages[0].rows.length, 3)
            compare(pages[0].rows[0].kind, SheetRowKind.Comment)
            compare(pages[0].rows[0].text, "Intro")
            compare(pages[0].rows[1].kind, SheetRowKind.Bars)
            compare(pages[0].rows[1].bars, [["D", "A", "Bm", "G"], ["", "", "", ""]])
            compare(rowOf(pages[0].rows[2]), { kind: "text", text: "" })
            compare(pages[1].rows.map(rowOf), [{ kind: "text", text: "Play softly" }])
        }

        function test_sheetLaysOutRowsWhenAsked() {
            const sheet = createTemporaryObject(sheetComponent, root)
            // No source yet: no page at all, not even the one of the empty source.
            compare(sheet.pageCount, 0)
            sheet.source = "{comment:Intro}\n[C|G|Am|F][]\n[nextpage]\nPlay softly"
            compare(sheet.pageCount, 2)
            compare(sheet.pageRowCount(0), 3)
            compare(rowOf(sheet.row(0, 0)), { kind: "comment", text: "Intro" })
            compare(sheet.row(0, 1).bars, [["C", "G", "Am", "F"], ["", "", "", ""]])
            compare(rowOf(sheet.row(0, 2)), { kind: "text", text: "" })
            compare(rowOf(sheet.row(1, 0)), { kind: "text", text: "Play softly" })
            verify(!sheet.row(1, 1).valid)
            compare(sheet.shortfall, "")
            const revision = sheet.revision
            sheet.keyShift = 2
            verify(sheet.revision !== revision)
            compare(sheet.row(0, 1).bars, [["D", "A", "Bm", "G"], ["", "", "", ""]])
            sheet.source = ""
            compare(sheet.pageCount, 1)
            compare(rowOf(sheet.row(0, 0)), { kind: "text", text: "" })
        }

        // A line of a damaged or generated file, far too long to lay out: shown from its start, and
        // the page area says so.
        function test_overlongLineIsShownCutAndSaysSo() {
            const pager = pagerOf("a" + "\u{1F3B8}".repeat(15000) + "\n[C]", 280, 0, 20)
            const sheet = pager.sheet
            const row = sheet.row(0, 0)
            verify(row.cut)
            // Cut before the 20 000th unit, which would split a pair.
            compare(row.text.length, 19999)
            compare(sheet.row(0, 1).bars, [["C", "", "", ""]])
            const notice = findChild(pager, "sheetShortfall")
            verify(notice.visible)
            compare(notice.text, "長すぎる行は先頭の 20000 文字までを表示しています。")
        }

        function test_slotsShrinkInFixedSteps() {
            // Cells of 60 pixels: the four-slot bar fits at no step and goes below the last one.
            const table = rendered(chordTableComponent, { width: 480, bars: [
                ["G", "", "", ""], ["Am7", "", "", ""], ["Dm7", "", "", ""], ["D/F#", "", "", ""],
                ["C#m7b5", "G#m7b5", "D#m7b5", "A#m7b5"], ["Em", "", "", ""], ["F", "", "", ""], ["", "", "", ""]] })
            // The other bars share the last step with it; it alone goes below.
            const sizes = []
            for (let cell = 0; cell < 7; ++cell)
                sizes.push(table.cellSlotPixelSize(cell))
            for (const cell of [0, 1, 2, 3, 5, 6])
                compare(sizes[cell], 13, "cell " + cell + ": " + sizes)
            verify(sizes[4] > 0 && sizes[4] < 13, sizes)
            // The empty bar draws nothing, at the row's size.
            compare(table.cellSlotPixelSize(7), 13)
        }

        // A bar of several chords among single chords: the row's chords share the smaller step
        // ("Fm7 B♭7" no smaller than the single chords beside it); a bar that fits at no step goes
        // below it alone.
        function test_rowChordsShareOneSize() {
            let checked = 0
            for (const width of [560, 640, 720, 800, 880]) {
                const table = rendered(chordTableComponent, { width: width, bars: [
                    ["C", "", "", ""], ["G", "", "", ""], ["Fm7", "", "Bb7", ""], ["C", "", "", ""]] })
                const sizes = []
                for (let cell = 0; cell < 4; ++cell)
                    sizes.push(table.cellSlotPixelSize(cell))
                if (sizes[2] >= 24)
                    break
                if (sizes[2] >= 13) {
                    compare(sizes, sizes.map(() => sizes[2]), "at " + width)
                    ++checked
                } else {
                    compare(sizes.filter((size, cell) => cell !== 2), [13, 13, 13], "at " + width)
                }
            }
            verify(checked > 0, "no width with the crowded bar on a step of the ladder")
        }

        function test_pagerTurnsOnePageAtATime() {
            const pager = pagerOf("A\n[nextpage]\nB\n[nextpage]\nC", 280, 0, 20)
            compare(pager.count, 3)
            compare(pager.implicitHeight, 280)
            compare(pager.currentPage, 0)
            compare(pager.setPrev(), false)
            compare(pager.position, 0)

            verify(pager.setNext())
            verify(pager.moving)
            // A second press while the first turn is under way goes to the same page.
            tryVerify(() => pager.position > 0)
            verify(pager.position < 1)
            verify(pager.setNext())
            tryCompare(pager, "moving", false, 1000)
            compare(pager.position, 1)
            compare(pager.currentPage, 1)

            verify(pager.setNext())
            tryCompare(pager, "moving", false, 1000)
            compare(pager.currentPage, 2)
            compare(pager.setNext(), false)
            compare(pager.position, 2)

            verify(pager.setPrev())
            tryCompare(pager, "moving", false, 1000)
            compare(pager.currentPage, 1)
        }

        function test_turnTakesThreeHundredMilliseconds() {
            const pager = pagerOf("A\n[nextpage]\nB", 280, 0, 20)
            // As the turn is set up: a clock of a loaded machine cannot tell 300 ms from 700 ms
            // (the scene graph may step animations by frames, not by the clock).
            const turn = findChild(pager, "pageTurn")
            verify(turn)
            compare(turn.duration, 300)
            compare(turn.easing.type, Easing.InOutQuad)
            const positions = []
            const seen = () => positions.push(pager.position)
            pager.positionChanged.connect(seen)
            const started = Date.now()
            verify(pager.setNext())
            verify(pager.moving)
            // Frames of the turn show the pages between (a busy machine draws fewer of them), and
            // the turn ends no sooner than 300 ms.
            tryCompare(pager, "moving", false, 5000)
            const took = Date.now() - started
            pager.positionChanged.disconnect(seen)
            verify(positions.some(position => position > 0 && position < 1), positions)
            verify(took >= 300, took + " ms")
            compare(pager.position, 1)
        }

        // A drag at 250 pixels a second, too slow to count as a flick.
        function slowDrag(item, x, dx) {
            const step = dx > 0 ? 10 : -10
            mousePress(item, x, 150)
            for (let moved = step; Math.abs(moved) <= Math.abs(dx); moved += step)
                mouseMove(item, x + moved, 150, 40)
            mouseRelease(item, x + dx, 150)
        }

        function test_swipeSnapsToAWholePage() {
            const pager = pagerOf("A\n[nextpage]\nB\n[nextpage]\nC", 280, 0, 20)
            compare(pager.count, 3)
            settled(pager)

            // A quick swipe of a sixth of a page to the left: on to the next page, resting exactly on it.
            mouseDrag(pager, 500, 150, -300, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(pager, "moving", false, 2000)
            compare(pager.position, 1)

            // Slowly, half a page goes on and a tenth of a page springs back.
            slowDrag(pager, 500, -300)
            tryCompare(pager, "moving", false, 2000)
            compare(pager.position, 2)
            slowDrag(pager, 300, 60)
            tryCompare(pager, "moving", false, 2000)
            compare(pager.position, 2)

            // Past the last page's edge the area stays on the last page.
            mouseDrag(pager, 500, 150, -400, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(pager, "moving", false, 2000)
            compare(pager.position, 2)

            mouseDrag(pager, 100, 150, 400, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(pager, "moving", false, 2000)
            compare(pager.position, 1)
            compare(pager.currentPage, 1)
        }

        function test_tallPageScrollsWithinTheArea() {
            const lines = []
            for (let i = 0; i < 40; ++i)
                lines.push(i % 2 ? "[C|G][Am]" : "line " + i)
            const pager = pagerOf(lines.join("\n"), 2000, 0, 20)
            tryVerify(() => findChild(pager, "sheetPage") !== null)
            settled(pager)
            compare(pager.implicitHeight, 2000)
            const page = findChild(pager, "sheetPage")
            verify(page)
            compare(page.height, 300)
            verify(page.contentHeight > 1000)
            mouseWheel(page, 100, 100, 0, -240)
            tryVerify(() => page.contentY > 0)
        }

        // Sheets no one writes by hand, from a damaged file say: the window builds only the pages
        // and rows near the one shown, and a line as long as a book still wraps in full.
        function test_hugeSheetsBuildOnlyWhatIsNearTheView() {
            // Long enough to be read into pages off the window's thread.
            const pager = pagerOf("[C][G]\nla\n".repeat(50000) + "[nextpage]\n".repeat(100000), 280, 1, 20)
            verify(!pager.sheet.ready)
            compare(pager.count, 0)
            tryCompare(pager, "count", 100001)
            tryVerify(() => findChild(pager, "sheetPage") !== null)
            settled(pager)
            const page = findChild(pager, "sheetPage")
            compare(page.count, 100001)
            verify(page.contentItem.children.length < 2000, page.contentItem.children.length + " rows built")
            verify(pager.setNext())
            tryCompare(pager, "moving", false, 1000)
            compare(pager.currentPage, 1)

            const longLine = createTemporaryObject(textTebleComponent, root, { text: "[".repeat(1000000) })
            settled(longLine)
            verify(longLine.height > 1000)
        }
    }
}
