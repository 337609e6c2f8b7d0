import QtQuick
import Velmora

// One row of a ReorderableList: its children are the content, laid out left of the drag handle at
// the row's end; a thin line runs under it. `clicked` is a tap on the row itself, or Enter while the
// row is the list's current row.
Item {
    id: row

    required property int index
    default property alias content: contentArea.data
    property bool showSeparator: true
    signal clicked()

    // Set by the list while the row is dragged: how far it follows the pointer.
    property real dragOffset: 0
    readonly property ReorderableList list: ListView.view as ReorderableList
    readonly property bool dragged: list !== null && list.draggedRow === row

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 56
    z: dragged ? 10 : 0
    transform: Translate { y: row.dragOffset }

    Rectangle {
        anchors.fill: parent
        color: row.dragged ? Theme.draggedRow : Theme.transparent
        border.color: row.dragged ? Theme.draggedRowOutline : Theme.transparent
    }

    // The row itself: a tap, and on touch the long press that picks the row up.
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
        onPressAndHold: (mouse) => {
            if (mouse.source === Qt.MouseEventNotSynthesized || !row.list) {
                mouse.accepted = false
                return
            }
            preventStealing = true
            row.list.startRowDrag(row, mapToItem(row.list, mouse.x, mouse.y).y)
        }
        onPositionChanged: (mouse) => {
            if (row.dragged)
                row.list.moveRowDrag(mapToItem(row.list, mouse.x, mouse.y).y)
        }
        onReleased: {
            preventStealing = false
            if (row.dragged)
                row.list.endRowDrag(true)
        }
        onCanceled: {
            preventStealing = false
            if (row.dragged)
                row.list.endRowDrag(false)
        }
    }

    Item {
        id: contentArea
        anchors.left: parent.left
        anchors.right: handle.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Item {
        id: handle
        objectName: "dragHandle"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 48
        visible: row.list !== null && row.list.reorderEnabled

        Icon {
            anchors.centerIn: parent
            name: "drag_handle"
            color: Theme.dragHandle
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            cursorShape: row.dragged ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            property real pressY: 0

            onPressed: (mouse) => pressY = mapToItem(row.list, mouse.x, mouse.y).y
            onPositionChanged: (mouse) => {
                const y = mapToItem(row.list, mouse.x, mouse.y).y
                if (!row.dragged && Math.abs(y - pressY) >= Qt.styleHints.startDragDistance)
                    row.list.startRowDrag(row, pressY)
                if (row.dragged)
                    row.list.moveRowDrag(y)
            }
            onReleased: if (row.dragged) row.list.endRowDrag(true)
            onCanceled: if (row.dragged) row.list.endRowDrag(false)
        }
    }

    FocusRing {
        gap: -2
        radius: 0
        shown: row.ListView.isCurrentItem && row.list !== null && row.list.keyboardFocus
    }

    Rectangle {
        visible: row.showSeparator
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.rowSeparator
    }
}
