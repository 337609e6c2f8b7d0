import QtQuick
import QtQuick.Controls
import Velmora

// The body of the sheet viewers: the page area (window height less the app bar and the arrow row)
// over a centred row of two arrow buttons, scrolling as a whole when the window is too low for
// both. The arrows and the Left/Right keys call setPrev()/setNext(), which turn a page of the
// pager; past the last page and before the first they say so (pastLastPage, beforeFirstPage),
// for the viewer to go on as it will. Items declared inside a SheetView lie over the page area.
// The keys reach it from its screen: Keys.forwardTo: [sheetView] on the screen, so that they turn
// pages whenever the focus lies anywhere within the screen.
Flickable {
    id: view

    // The sheet shown, laid out for the window's size.
    readonly property alias sheet: chordSheet
    readonly property alias pager: pager
    // The arrow row at the bottom, which a transient notice keeps clear of.
    readonly property real arrowsHeight: arrowRow.height
    // Only the plain Left and Right keys turn (with a modifier held, they do nothing).
    property bool plainKeysOnly: false
    default property alias pageAreaData: pager.data

    signal pastLastPage()
    signal beforeFirstPage()

    function setNext() {
        if (!pager.setNext())
            pastLastPage()
    }

    function setPrev() {
        if (!pager.setPrev())
            beforeFirstPage()
    }

    Keys.onPressed: (event) => {
        if (plainKeysOnly && event.modifiers !== Qt.NoModifier)
            return
        if (event.key === Qt.Key_Left) {
            setPrev()
            event.accepted = true
        } else if (event.key === Qt.Key_Right) {
            setNext()
            event.accepted = true
        }
    }

    contentHeight: body.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollIndicator.vertical: ScrollIndicator {}

    // The sheet's pages and rows, laid out as they come into view.
    ChordSheet { id: chordSheet }

    Column {
        id: body
        width: parent.width

        SheetPager {
            id: pager
            objectName: "pager"
            width: parent.width
            height: Math.max(0, view.Window.height - Theme.appBarHeight - Theme.sheetArrowRowHeight)
            sheet: chordSheet
            fontSize: 0.03 * view.Window.width
            pageHeight: view.Window.height
        }

        Item {
            id: arrowRow
            width: parent.width
            height: Theme.sheetArrowRowHeight

            Row {
                anchors.centerIn: parent

                IconToolButton {
                    objectName: "previousPageButton"
                    iconName: "chevron_left"
                    iconColor: Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: view.setPrev()
                }
                IconToolButton {
                    objectName: "nextPageButton"
                    iconName: "chevron_right"
                    iconColor: Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: view.setNext()
                }
            }
        }
    }
}
