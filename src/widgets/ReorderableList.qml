import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// A vertical list whose rows the user drags to a new place: with the mouse by the handle at the
// row's end, on touch by a long press on the row. Its delegate is a ReorderableRow:
//
//     ReorderableList {
//         model: state.songs                                  // a SongListModel, PlaylistListModel
//         onMoveRequested: (oldIndex, dropIndex) => state.moveSong(oldIndex, dropIndex)
//         refreshing: state.refreshing                        // the pull-down refresh (optional)
//         onRefreshRequested: state.refresh()
//         delegate: ReorderableRow {
//             required property string songName
//             onClicked: ...                                  // a tap on the row itself
//             Label { text: songName }                        // the content, left of the handle
//         }
//     }
//
// moveRequested(oldIndex, dropIndex) comes with the drop. Both indices are counted before the row
// is taken out; dropIndex is the gap, 0 (before the first row) … count (after the last). The list
// itself moves nothing: the model moves the row (moveSong), so it stays where it was dropped.
// Rows lie without spacing; the gap under the pointer is found from the rows' own geometry.
//
// Keyboard: Tab reaches the list, Up/Down/Home/End/Page Up/Page Down move the current row (it
// shows the focus ring), Enter or Space opens it (the row's `clicked`), Ctrl+Up and Ctrl+Down move
// it by one place (moveRequested, as a drop), Delete asks for its removal (removeRequested).
//
// A row held near the top or bottom edge scrolls the list: slowly just inside the edge zone, faster
// the deeper the pointer goes, up to several screens a second at the edge and beyond it.
ListView {
    id: list

    signal moveRequested(int oldIndex, int dropIndex)
    signal refreshRequested()
    // Delete on the current row; lists whose rows cannot be removed leave it unconnected.
    signal removeRequested(int index)

    // Shows the refresh indicator while true.
    property bool refreshing: false
    property bool refreshEnabled: true
    // False hides the rows' drag handles and starts no drag nor Ctrl+Up/Down move (a library that
    // is only read, a list that shows the songs a search found).
    property bool reorderEnabled: true

    // The drag in progress: the row being dragged (null when none) and the gap it would drop into.
    property Item draggedRow: null
    property int dropIndex: -1
    readonly property bool rowDragActive: draggedRow !== null

    readonly property real pullDistance: Math.max(0, originY - contentY)
    readonly property real pullThreshold: 72

    // Where the pointer of the row drag is, in this item's coordinates, and where it was pressed,
    // in content coordinates (the list may scroll under a drag).
    property real pointerY: 0
    property real pressContentY: 0

    // The edge zones of the auto-scroll and its speeds, in pixels and pixels a second.
    readonly property real edgeZone: Math.max(40, Math.min(120, height * 0.2))
    readonly property real slowestEdgeSpeed: 120
    readonly property real fastestEdgeSpeed: Math.max(2000, 5 * height)

    // True while the focus came by keyboard (not by the start of a row drag): the current row then
    // shows the focus ring.
    readonly property bool keyboardFocus: activeFocus && !_focusByDrag
    property bool _focusByDrag: false
    onActiveFocusChanged: if (!activeFocus) _focusByDrag = false

    activeFocusOnTab: true
    keyNavigationEnabled: true
    // The current row is marked by its ring, not by a moving highlight.
    highlightFollowsCurrentItem: false

    clip: true
    interactive: !rowDragActive
    // The dragged row must outlive its trip out of sight (it holds the pointer grab): while a row
    // is dragged every row is kept.
    cacheBuffer: rowDragActive ? Math.max(320, contentHeight) : 320
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}

    onDragEnded: {
        if (refreshEnabled && !refreshing && pullDistance >= pullThreshold)
            refreshRequested()
    }

    function toContentY(viewY) {
        return mapToItem(contentItem, 0, viewY).y
    }

    // The gap nearest to the content position y: before the row under it when y is in the row's
    // upper half, after it otherwise.
    function gapAt(y) {
        if (count === 0)
            return 0
        const row = indexAt(width / 2, y)
        if (row < 0)
            return y < originY + contentHeight / 2 ? 0 : count
        const item = itemAtIndex(row)
        return y < item.y + item.height / 2 ? row : row + 1
    }

    function gapY(gap) {
        const below = itemAtIndex(Math.min(gap, count - 1))
        if (!below)
            return 0
        return gap < count ? below.y : below.y + below.height
    }

    function startRowDrag(row, viewY) {
        if (!reorderEnabled)
            return
        pressContentY = toContentY(viewY)
        pointerY = viewY
        draggedRow = row
        // The focus is taken for Escape, which cancels the drag; it shows no ring.
        if (!activeFocus)
            _focusByDrag = true
        forceActiveFocus()
        followPointer()
    }

    function moveRowDrag(viewY) {
        pointerY = viewY
        followPointer()
    }

    function followPointer() {
        if (!draggedRow)
            return
        const y = toContentY(pointerY)
        draggedRow.dragOffset = y - pressContentY
        dropIndex = gapAt(y)
    }

    // Ends the drag; a drop reports the move, a cancel only puts the row back.
    function endRowDrag(drop) {
        const row = draggedRow
        const gap = dropIndex
        if (!row)
            return
        row.dragOffset = 0
        draggedRow = null
        dropIndex = -1
        if (drop && gap >= 0)
            moveRequested(row.index, gap)
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = rowDragActive
        endRowDrag(false)
    }

    // Makes `index` current and brings its row into view.
    function goTo(index) {
        if (count === 0)
            return
        currentIndex = Math.max(0, Math.min(count - 1, index))
        positionViewAtIndex(currentIndex, ListView.Contain)
    }

    // The rows that one screen shows, for Page Up/Page Down.
    function rowsPerPage() {
        const row = currentItem
        return Math.max(1, Math.floor(height / (row && row.height > 0 ? row.height : 56)) - 1)
    }

    Keys.onPressed: (event) => {
        // Any key on the list is keyboard use: from here on the current row shows its ring.
        _focusByDrag = false
        if (rowDragActive || count === 0)
            return
        const plain = event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier
        const control = (event.modifiers & ~Qt.KeypadModifier) === Qt.ControlModifier
        const row = currentIndex
        if (control && (event.key === Qt.Key_Up || event.key === Qt.Key_Down) && !reorderEnabled) {
            return
        } else if (control && event.key === Qt.Key_Up && row > 0) {
            moveRequested(row, row - 1)
            goTo(row - 1)
        } else if (control && event.key === Qt.Key_Down && row >= 0 && row < count - 1) {
            moveRequested(row, row + 2)
            goTo(row + 1)
        } else if (!plain) {
            return
        } else if (event.key === Qt.Key_Home) {
            goTo(0)
        } else if (event.key === Qt.Key_End) {
            goTo(count - 1)
        } else if (event.key === Qt.Key_PageUp) {
            goTo(row - rowsPerPage())
        } else if (event.key === Qt.Key_PageDown) {
            goTo(row + rowsPerPage())
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (currentItem && !event.isAutoRepeat)
                currentItem.clicked()
        } else if (event.key === Qt.Key_Delete) {
            if (row >= 0 && !event.isAutoRepeat)
                removeRequested(row)
        } else {
            return
        }
        event.accepted = true
    }

    // How fast a dragged row held at the list position y scrolls the list, in pixels a second:
    // negative upwards, 0 outside the edge zones. The speed grows with the square of the depth into
    // the zone, so that the zone's inner part allows a precise placement and its outer part
    // crosses a long list in seconds.
    function edgeScrollSpeed(y) {
        let depth = 0
        if (y < edgeZone)
            depth = -(edgeZone - y)
        else if (y > height - edgeZone)
            depth = y - (height - edgeZone)
        if (depth === 0)
            return 0
        const share = Math.min(1, Math.abs(depth) / edgeZone)
        const speed = slowestEdgeSpeed + (fastestEdgeSpeed - slowestEdgeSpeed) * share * share
        return depth < 0 ? -speed : speed
    }

    // One step of the auto-scroll, `seconds` after the last.
    function edgeScrollStep(seconds) {
        const step = edgeScrollSpeed(pointerY) * seconds
        if (step === 0)
            return
        const top = originY
        const bottom = originY + Math.max(0, contentHeight - height)
        const y = Math.max(top, Math.min(bottom, contentY + step))
        if (y !== contentY) {
            contentY = y
            followPointer()
        }
    }

    // The drop position.
    Rectangle {
        parent: list.contentItem
        z: 20
        visible: list.rowDragActive && list.dropIndex >= 0
        width: list.width
        height: 2
        y: list.dropIndex >= 0 ? list.gapY(list.dropIndex) - 1 : 0
        color: Material.accentColor
    }

    // Scrolls while a dragged row is held near the top or bottom edge. Each step goes as far as the
    // time since the last one asks for (at most a tenth of a second's worth, so that a stalled
    // frame does not make the list jump).
    Timer {
        property double last: 0
        interval: 16
        repeat: true
        running: list.rowDragActive
        onRunningChanged: last = Date.now()
        onTriggered: {
            const now = Date.now()
            const seconds = Math.max(0, Math.min(0.1, (now - last) / 1000))
            last = now
            list.edgeScrollStep(seconds)
        }
    }

    // The refresh indicator: follows the pull, spins while refreshing.
    Rectangle {
        objectName: "refreshIndicator"
        parent: list
        z: 30
        width: 40
        height: 40
        radius: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.refreshing ? 16 : Math.min(list.pullDistance, list.pullThreshold) - height
        visible: list.refreshing || list.pullDistance > 0
        color: Theme.surface
        border.color: Theme.divider

        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            running: list.refreshing
            visible: list.refreshing
        }
        Icon {
            anchors.centerIn: parent
            visible: !list.refreshing
            name: "refresh"
            color: Material.accentColor
            opacity: Math.min(1, list.pullDistance / list.pullThreshold)
            rotation: 270 * Math.min(1, list.pullDistance / list.pullThreshold)
        }
    }
}
