import QtQuick
import QtQuick.Controls
import Velmora

// The page area of the sheet viewers: the pages of ChordSourceUtil.generateChordList side by side,
// one shown at a time. setNext()/setPrev() turn a page with a 300 ms ease-in-out animation and
// return false when there is no page to go to; a swipe snaps to a whole page. Every page is built
// when `pages` is set, so turning a page builds nothing.
Item {
    id: pager

    property var pages: []
    property real fontSize: pages.length > 0 ? pages[0].fontSize : 16
    property real pageHeight: pages.length > 0 ? pages[0].pageHeight : height
    readonly property int count: pages.length
    // The shown position in pages: 1.5 is halfway between the second and the third page.
    readonly property real position: strip.width > 0 ? strip.contentX / strip.width : 0
    // The whole page nearest to the shown position, also while a page turns, so a second press
    // during the animation moves on from the page actually shown and skips none.
    readonly property int currentPage: Math.max(0, Math.min(count - 1, Math.round(position)))
    readonly property bool moving: turn.running || strip.moving

    // The page the area rests on or is turning to.
    property int _targetPage: 0
    property bool _starting: false

    function setNext() {
        if (currentPage + 1 >= count)
            return false
        _turnTo(currentPage + 1)
        return true
    }

    function setPrev() {
        if (currentPage - 1 < 0)
            return false
        _turnTo(currentPage - 1)
        return true
    }

    function _turnTo(index) {
        _targetPage = index
        // Cancelling the flick reports the end of a movement at once: that is no stop to settle.
        _starting = true
        turn.stop()
        strip.cancelFlick()
        _starting = false
        turn.to = index * strip.width
        turn.start()
    }

    // After a swipe: on to the neighbouring page in the swipe's direction when it was fast or went
    // a third of the way, else back to the page it started from.
    function _snapAfterSwipe(startPage) {
        const velocity = strip.horizontalVelocity
        let target = startPage
        if (velocity > 400 || position - startPage > 1 / 3)
            target = startPage + 1
        else if (velocity < -400 || startPage - position > 1 / 3)
            target = startPage - 1
        _turnTo(Math.max(0, Math.min(count - 1, target)))
    }

    implicitHeight: pageHeight
    clip: true

    onPagesChanged: {
        turn.stop()
        _targetPage = 0
        strip.contentX = 0
    }

    // Not called "flick": inside a page, itself a Flickable, that name is its flick() method. A list
    // view, so that a sheet of thousands of pages builds only those near the one shown; every page
    // of an ordinary sheet is within its buffer and built before it is turned to.
    ListView {
        id: strip

        property int dragStartPage: 0

        anchors.fill: parent
        orientation: ListView.Horizontal
        model: pager.pages
        cacheBuffer: Math.max(0, Math.min(pager.count, 50) * width)
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        currentIndex: -1
        reuseItems: false

        onDragStarted: {
            turn.stop()
            dragStartPage = pager._targetPage
        }
        onDragEnded: pager._snapAfterSwipe(dragStartPage)
        // A horizontal wheel or touchpad scroll ends anywhere: settle on the nearest page.
        onMovementEnded: {
            if (!turn.running && !pager._starting && Math.abs(contentX - pager.currentPage * width) > 0.5)
                pager._turnTo(pager.currentPage)
        }
        onWidthChanged: {
            turn.stop()
            contentX = pager._targetPage * width
        }

        delegate: SheetPage {
            required property var modelData
            objectName: "sheetPage"
            width: strip.width
            height: Math.min(implicitHeight, strip.height)
            rows: modelData.rows
            fontSize: pager.fontSize
            pageHeight: pager.pageHeight
        }
    }

    NumberAnimation {
        id: turn
        target: strip
        property: "contentX"
        duration: 300
        easing.type: Easing.InOutQuad
    }
}
