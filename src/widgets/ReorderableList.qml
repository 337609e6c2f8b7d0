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
ListView {
    id: list

    signal moveRequested(int oldIndex, int dropIndex)
    signal refreshRequested()

    // Shows the refresh indicator while true.
    property bool refreshing: false
    property bool refreshEnabled: true
    // False hides the rows' drag handles and starts no drag (a library that is only read).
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

    // Scrolls while a dragged row is held near the top or bottom edge.
    Timer {
        interval: 16
        repeat: true
        running: list.rowDragActive
        onTriggered: {
            const edge = 48
            let step = 0
            if (list.pointerY < edge)
                step = -Math.ceil((edge - list.pointerY) / 3)
            else if (list.pointerY > list.height - edge)
                step = Math.ceil((list.pointerY - list.height + edge) / 3)
            if (step === 0)
                return
            const top = list.originY
            const bottom = list.originY + Math.max(0, list.contentHeight - list.height)
            const y = Math.max(top, Math.min(bottom, list.contentY + step))
            if (y !== list.contentY) {
                list.contentY = y
                list.followPointer()
            }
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
        color: "white"
        border.color: "#E0E0E0"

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
