import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The reorderable list on its real rows: drags by the handle and by a long touch, the gap that is
// reported, taps, the pull-down refresh, the speed of the edge scroll and the keyboard.
Item {
    id: root
    width: 400
    height: 500

TestCase {
    id: testCase
    name: "ReorderableList"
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

    ListModel { id: rows }

    Component {
        id: listComponent
        ReorderableList {
            width: 400
            height: 400
            model: rows
            delegate: ReorderableRow {
                required property string name
                onClicked: testCase.tapped = testCase.tapped.concat([index])
                Label {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: name
                }
            }
        }
    }

    property var tapped: []
    SignalSpy { id: moves; signalName: "moveRequested" }
    SignalSpy { id: removals; signalName: "removeRequested" }
    SignalSpy { id: refreshes; signalName: "refreshRequested" }

    function makeList(rowCount) {
        rows.clear()
        for (let i = 0; i < rowCount; ++i)
            rows.append({ name: "Row " + i })
        tapped = []
        const list = createTemporaryObject(listComponent, root)
        moves.clear()
        moves.target = list
        refreshes.clear()
        refreshes.target = list
        removals.clear()
        removals.target = list
        // The list applies nothing itself; the model moves the row, as SongListModel.moveSong does.
        list.moveRequested.connect((oldIndex, dropIndex) => rows.move(oldIndex, oldIndex < dropIndex ? dropIndex - 1 : dropIndex, 1))
        // Rows are laid out once the view has polished.
        tryVerify(() => list.itemAtIndex(0) !== null && !isPolishScheduled(list))
        return list
    }

    function handleCentre(list, index) {
        const handle = findChild(rowAt(list, index), "dragHandle")
        return handle.mapToItem(list, handle.width / 2, handle.height / 2)
    }

    // Presses the handle of row `index`, moves in steps to the list position y, releases.
    function dragHandle(list, index, y) {
        const p = handleCentre(list, index)
        mousePress(list, p.x, p.y)
        for (let step = 1; step <= 8; ++step)
            mouseMove(list, p.x, p.y + (y - p.y) * step / 8, 5, Qt.LeftButton)
        mouseRelease(list, p.x, y)
    }

    function names() {
        let result = []
        for (let i = 0; i < rows.count; ++i)
            result.push(rows.get(i).name)
        return result.join(",")
    }

    function test_dropReportsTheGap_data() {
        // Rows are 56 high: a y in the upper half of a row is the gap before it.
        return [
            { tag: "first row to the gap before the fourth", from: 0, y: 3 * 56 + 10, drop: 3, order: "Row 1,Row 2,Row 0,Row 3,Row 4" },
            { tag: "third row to the top", from: 2, y: 5, drop: 0, order: "Row 2,Row 0,Row 1,Row 3,Row 4" },
            { tag: "second row into the lower half of the fourth", from: 1, y: 3 * 56 + 40, drop: 4, order: "Row 0,Row 2,Row 3,Row 1,Row 4" },
            { tag: "first row below the last", from: 0, y: 5 * 56 + 60, drop: 5, order: "Row 1,Row 2,Row 3,Row 4,Row 0" },
            { tag: "row dropped on its own place", from: 2, y: 2 * 56 + 40, drop: 3, order: "Row 0,Row 1,Row 2,Row 3,Row 4" },
        ]
    }

    function test_dropReportsTheGap(data) {
        const list = makeList(5)
        dragHandle(list, data.from, data.y)
        compare(moves.count, 1)
        compare(moves.signalArguments[0][0], data.from)
        compare(moves.signalArguments[0][1], data.drop)
        compare(names(), data.order)
        verify(!list.rowDragActive)
        compare(tapped.length, 0)
        // The dropped row sits in its place, not where the pointer left it.
        tryCompare(list.itemAtIndex(0), "dragOffset", 0)
    }

    function test_dragShowsTheRowAndTheGapWhileHeld() {
        const list = makeList(5)
        const p = handleCentre(list, 0)
        mousePress(list, p.x, p.y)
        for (let step = 1; step <= 4; ++step)
            mouseMove(list, p.x, p.y + 30 * step, 5, Qt.LeftButton)
        verify(list.rowDragActive)
        compare(list.draggedRow, list.itemAtIndex(0))
        fuzzyCompare(list.itemAtIndex(0).dragOffset, 120, 1)
        compare(list.dropIndex, 3)
        verify(!list.interactive, "the list does not scroll under a row drag")
        keyClick(Qt.Key_Escape)
        mouseRelease(list, p.x, p.y + 120)
        compare(moves.count, 0, "Escape puts the row back")
        compare(names(), "Row 0,Row 1,Row 2,Row 3,Row 4")
    }

    function test_tapsAndStillPressesMoveNothing() {
        const list = makeList(3)
        mouseClick(list, 100, 56 + 28)
        compare(tapped, [1])
        const p = handleCentre(list, 2)
        mouseClick(list, p.x, p.y)
        compare(moves.count, 0)
        compare(tapped, [1], "the handle is no tap target")
    }

    function test_dragNearTheBottomScrollsToTheEnd() {
        const list = makeList(40)
        const p = handleCentre(list, 1)
        mousePress(list, p.x, p.y)
        for (let step = 1; step <= 8; ++step)
            mouseMove(list, p.x, p.y + (list.height - 4 - p.y) * step / 8, 5, Qt.LeftButton)
        tryVerify(() => list.atYEnd, 5000)
        wait(50)
        mouseRelease(list, p.x, list.height - 4)
        compare(moves.count, 1)
        compare(moves.signalArguments[0][0], 1)
        compare(moves.signalArguments[0][1], 40)
        compare(rows.get(39).name, "Row 1")
    }

    // The edge scroll goes faster the deeper the held row is in the edge zone: slow for a precise
    // place just inside it, several screens a second at the edge and beyond.
    function test_edgeScrollSpeedGrowsWithTheDepth() {
        const list = makeList(3)
        const zone = list.edgeZone
        compare(list.edgeScrollSpeed(list.height / 2), 0)
        compare(list.edgeScrollSpeed(zone + 1), 0)
        let last = 0
        for (const depth of [1, zone / 4, zone / 2, 3 * zone / 4, zone]) {
            const down = list.edgeScrollSpeed(list.height - zone + depth)
            const up = list.edgeScrollSpeed(zone - depth)
            verify(down > last, "faster at depth " + depth + ": " + down + " after " + last)
            compare(up, -down, "the same speed both ways")
            last = down
        }
        verify(list.edgeScrollSpeed(list.height - zone + 1) < 200, "slow just inside the zone")
        verify(last >= 4 * list.height, "several screens a second at the edge: " + last)
        compare(list.edgeScrollSpeed(list.height + 200), last, "beyond the edge, as at the edge")
        compare(list.edgeScrollSpeed(-200), -last)
    }

    // The same on a real drag: over the same ten steps of the scroll a row held deep in the zone
    // travels much further than one held at its inner border.
    function test_rowHeldDeeperScrollsFurther() {
        const list = makeList(400)
        const p = handleCentre(list, 1)
        mousePress(list, p.x, p.y)
        const scrolled = (y) => {
            mouseMove(list, p.x, y, 5, Qt.LeftButton)
            verify(list.rowDragActive)
            // The steps run here, one after another: no timer step comes between them.
            const before = list.contentY
            for (let i = 0; i < 10; ++i)
                list.edgeScrollStep(0.016)
            return list.contentY - before
        }
        const shallow = scrolled(list.height - list.edgeZone + 4)
        const deep = scrolled(list.height - 2)
        verify(shallow > 0)
        verify(deep > 10 * shallow, "deep " + deep + ", shallow " + shallow)
        // Ten steps at the edge cross most of a screen: the 400 rows take seconds, not minutes.
        verify(deep > 0.5 * list.height, "deep " + deep)
        mouseRelease(list, p.x, list.height - 2)
        compare(moves.count, 1)
    }

    // Tab reaches the list, the arrows, Home and End move the current row, which shows the ring,
    // and Enter opens it.
    function test_keyboardMovesAndOpensTheCurrentRow() {
        const list = makeList(30)
        const before = createTemporaryObject(buttonComponent, root)
        before.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(list.activeFocus, "Tab reaches the list")
        compare(list.currentIndex, 0)
        const ring = (index) => findChild(rowAt(list, index), "focusRing")
        verify(ring(0).visible, "the current row shows the ring")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 2)
        verify(ring(2).visible)
        verify(!ring(0).visible)
        keyClick(Qt.Key_Up)
        compare(list.currentIndex, 1)
        keyClick(Qt.Key_Return)
        compare(tapped, [1])
        keyClick(Qt.Key_End)
        compare(list.currentIndex, 29)
        tryVerify(() => list.atYEnd, 2000, "the last row is scrolled into view")
        keyClick(Qt.Key_Enter)
        compare(tapped, [1, 29])
        keyClick(Qt.Key_Home)
        compare(list.currentIndex, 0)
        tryVerify(() => list.atYBeginning)
        keyClick(Qt.Key_PageDown)
        verify(list.currentIndex > 1)
        keyClick(Qt.Key_Space)
        compare(tapped.length, 3)
        compare(moves.count, 0)
    }

    // Ctrl+Up/Down move the current row by one place, reported as a drop; Delete asks for removal.
    function test_keyboardMovesAndRemovesRows() {
        const list = makeList(4)
        list.forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down, Qt.ControlModifier)
        compare(moves.signalArguments[0][0], 1)
        compare(moves.signalArguments[0][1], 3)
        compare(names(), "Row 0,Row 2,Row 1,Row 3")
        compare(list.currentIndex, 2, "the moved row stays current")
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(names(), "Row 1,Row 0,Row 2,Row 3")
        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(moves.count, 3, "the top row goes no higher")
        keyClick(Qt.Key_Delete)
        compare(removals.count, 1)
        compare(removals.signalArguments[0][0], 0)
    }

    // A drag takes the focus for Escape, but a mouse user sees no ring.
    function test_dragShowsNoFocusRing() {
        const list = makeList(5)
        const p = handleCentre(list, 0)
        mousePress(list, p.x, p.y)
        mouseMove(list, p.x, p.y + 30, 5, Qt.LeftButton)
        mouseMove(list, p.x, p.y + 60, 5, Qt.LeftButton)
        verify(list.rowDragActive)
        verify(list.activeFocus)
        mouseRelease(list, p.x, p.y + 60)
        for (let i = 0; i < list.count; ++i)
            verify(!findChild(rowAt(list, i), "focusRing").visible, "row " + i)
    }

    Component {
        id: buttonComponent
        Button { text: "before" }
    }

    function test_longTouchPicksTheRowUp() {
        const list = makeList(5)
        const touch = touchEvent(list)
        touch.press(0, list, 100, 28).commit()
        wait(Qt.styleHints.mousePressAndHoldInterval + 200)
        for (let step = 1; step <= 6; ++step)
            touch.move(0, list, 100, 28 + 25 * step).commit()
        verify(list.rowDragActive)
        touch.release(0, list, 100, 28 + 150).commit()
        compare(moves.count, 1)
        compare(moves.signalArguments[0][0], 0)
        compare(moves.signalArguments[0][1], 3)
        compare(tapped.length, 0)
    }

    function test_pullDownAsksForARefresh_data() {
        return [
            { tag: "long pull", distance: 200, refreshes: 1 },
            { tag: "short pull", distance: 40, refreshes: 0 },
        ]
    }

    function test_pullDownAsksForARefresh(data) {
        const list = makeList(3)
        mousePress(list, 100, 100)
        for (let step = 1; step <= 10; ++step)
            mouseMove(list, 100, 100 + data.distance * step / 10, 10, Qt.LeftButton)
        mouseRelease(list, 100, 100 + data.distance)
        compare(refreshes.count, data.refreshes)
        compare(moves.count, 0)
    }

    function test_refreshingShowsTheIndicator() {
        const list = makeList(3)
        const indicator = findChild(list, "refreshIndicator")
        verify(!indicator.visible)
        list.refreshing = true
        verify(indicator.visible)
        list.refreshing = false
        verify(!indicator.visible)
    }
}
}
