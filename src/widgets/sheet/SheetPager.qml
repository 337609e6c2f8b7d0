import QtQuick
import QtQuick.Controls
import Velmora

// The page area of the sheet viewers: the pages of a ChordSheet side by side, one shown at a time.
// setNext()/setPrev()/setPage() turn a page with a 300 ms ease-in-out animation and return false
// when there is no page to go to (showPage() goes there at once); a swipe snaps to a whole page. A
// page turned to is shown from its top.
// The pages near the one shown are built ahead, so turning a page builds nothing. A resize keeps
// the page that was shown, whole.
Item {
    id: pager

    property ChordSheet sheet: null
    // The size the pages are to be laid out at. While pages are shown, a change is taken up once
    // it has settled (a window being dragged larger lays the sheet out once, not every frame).
    property real fontSize: 16
    property real pageHeight: height
    // The zoom on the font size: taken up at once (a key press, a wheel notch), not waited for.
    property real zoom: 1
    // Shown on the first page, under the sheet's heading.
    property string firstPageNote: ""
    readonly property real laidOutFontSize: (_laidOutFontSize > 0 ? _laidOutFontSize : fontSize) * zoom
    readonly property real laidOutPageHeight: _laidOutPageHeight > 0 ? _laidOutPageHeight : pageHeight
    readonly property int count: sheet ? sheet.pageCount : 0
    // The shown position in pages: 1.5 is halfway between the second and the third page.
    readonly property real position: strip.width > 0 ? _targetPage + (strip.contentX - _targetX) / strip.width : 0
    // The whole page nearest to the shown position, also while a page turns, so a second press
    // during the animation moves on from the page actually shown and skips none.
    readonly property int currentPage: Math.max(0, Math.min(count - 1, Math.round(position)))
    readonly property bool moving: turn.running || strip.moving
    // The page shown (at rest) is taller than the area: there is something to scroll.
    readonly property bool shownScrolls: _shownOverflow > 0.5
    property real _shownOverflow: 0

    function _measureOverflow() {
        // Measured at rest: a page turning says nothing of the page it will show.
        if (!moving)
            _shownOverflow = shownOverflow()
    }
    onCurrentPageChanged: _measureOverflow()
    onMovingChanged: _measureOverflow()
    onCountChanged: _measureOverflow()

    // The page the area rests on or is turning to, and where the list has laid it out. Positions
    // count from the pages themselves: a list view that lays its pages out again after a resize
    // keeps the page in sight where it was and moves the others, origin included.
    property int _targetPage: 0
    property real _targetX: 0
    property bool _starting: false
    property real _laidOutFontSize: 0
    property real _laidOutPageHeight: 0

    function _takeSize() {
        _laidOutFontSize = fontSize
        _laidOutPageHeight = pageHeight
    }

    function _sizeRequested() {
        if (count > 0)
            settle.restart()
        else
            _takeSize()
    }

    onFontSizeChanged: _sizeRequested()
    onPageHeightChanged: _sizeRequested()
    Component.onCompleted: _takeSize()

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

    // Turns to the page `index` (the first or last with Home/End); false when it is shown already
    // or there is no such page.
    function setPage(index) {
        if (index < 0 || index >= count || index === currentPage)
            return false
        _turnTo(index)
        return true
    }

    // Shows the page `index` at once, with no turn (a song opened on its last page); false when
    // there is no such page.
    function showPage(index) {
        if (index < 0 || index >= count)
            return false
        _starting = true
        turn.stop()
        strip.cancelFlick()
        _starting = false
        const x = _xOf(index)
        _showFromTop(index)
        _targetPage = index
        _targetX = x
        strip.contentX = x
        return true
    }

    // A page taller than the area scrolls before it turns: scrolls the shown page by most of the
    // area's height towards its end (direction 1) or its top (-1), and returns false when that end
    // is already in sight, or while a page turns.
    function scrollShown(direction) {
        const page = moving ? null : strip.itemAtIndex(currentPage)
        if (!page)
            return false
        const top = page.originY
        const bottom = page.originY + page.contentHeight - page.height
        const y = page.contentY
        // A pixel's slack: a layout's rounding is no part of the page left to show.
        if (direction > 0 && y < bottom - 1)
            page.contentY = Math.min(bottom, y + 0.85 * page.height)
        else if (direction < 0 && y > top + 1)
            page.contentY = Math.max(top, y - 0.85 * page.height)
        else
            return false
        return true
    }

    // How much taller than the area the shown page is (0 when it fits, or while a page turns).
    function shownOverflow() {
        const page = moving ? null : strip.itemAtIndex(currentPage)
        if (!page)
            return 0
        const top = page.originY
        const bottom = page.originY + page.contentHeight - page.height
        return Math.max(0, bottom - top)
    }

    // Scrolls the shown page `pixels` further towards its end, never past it; false when there is
    // nothing more to scroll.
    function scrollShownBy(pixels) {
        const page = moving ? null : strip.itemAtIndex(currentPage)
        if (!page)
            return false
        const top = page.originY
        const bottom = page.originY + page.contentHeight - page.height
        const y = page.contentY
        if (pixels <= 0 || y >= bottom)
            return false
        page.contentY = Math.min(bottom, Math.max(top, y + pixels))
        return true
    }

    function _xOf(index) {
        // Pages given a new size are placed anew only when the list next lays itself out.
        strip.forceLayout()
        const item = strip.itemAtIndex(index)
        return item ? item.x : _targetX + (index - _targetPage) * strip.width
    }

    // A page turned to is shown from its top (it may have been left scrolled down before).
    function _showFromTop(index) {
        if (index === _targetPage)
            return
        const item = strip.itemAtIndex(index) as SheetPage
        if (item)
            item.showTop()
    }

    function _turnTo(index) {
        const x = _xOf(index)
        _showFromTop(index)
        _targetPage = index
        _targetX = x
        // Cancelling the flick reports the end of a movement at once: that is no stop to settle.
        _starting = true
        turn.stop()
        strip.cancelFlick()
        _starting = false
        turn.to = x
        turn.start()
    }

    // Back on the page that was shown, whole, after the area changed size or the pages were laid
    // out again.
    function _restPage() {
        if (count === 0 || turn.running || strip.moving)
            return
        strip.forceLayout()
        const item = strip.itemAtIndex(_targetPage)
        if (item) {
            _targetX = item.x
            strip.contentX = item.x
        } else {
            strip.positionViewAtIndex(_targetPage, ListView.Beginning)
        }
    }

    // A page was laid out at x: the page the area rests on keeps the view on it, whole. The view
    // follows once the list has laid out all its pages, not in the middle of it: the list decides
    // which pages to draw by where the view stood when it began, and a view moved meanwhile would
    // show the page it rests on undrawn. (Until then the view and _targetX stay as they were, so
    // that `position` does not jump.)
    function _pageMoved(index, x) {
        if (index !== _targetPage)
            return
        if (turn.running || strip.moving)
            _targetX = x
        else
            Qt.callLater(pager._restPage) // qmllint disable type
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

    implicitHeight: laidOutPageHeight
    clip: true

    Connections {
        target: pager.sheet
        // A new source: back to its first page.
        function onPagesChanged() {
            turn.stop()
            pager._targetPage = 0
            pager._targetX = 0
            strip.contentX = strip.originX
        }
    }

    // Not called "flick": inside a page, itself a Flickable, that name is its flick() method. A list
    // view, so that a sheet of thousands of pages builds only those near the one shown; every page
    // of an ordinary sheet is within its buffer and built before it is turned to.
    ListView {
        id: strip
        objectName: "pageStrip"

        property int dragStartPage: 0

        anchors.fill: parent
        orientation: ListView.Horizontal
        model: pager.sheet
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
            if (!turn.running && !pager._starting && Math.abs(pager.position - pager.currentPage) * width > 0.5)
                pager._turnTo(pager.currentPage)
        }
        // The pages are laid out again at the new width: the view stays on the page it showed
        // (see _pageMoved), also when a turn was under way.
        onWidthChanged: {
            turn.stop()
            // The 6.4 linter takes Qt.callLater for a property.
            Qt.callLater(pager._restPage) // qmllint disable type
        }

        // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
        // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
        // qmllint disable unqualified
        delegate: SheetPage {
            required property int index
            objectName: "sheetPage"
            width: strip.width
            height: Math.min(implicitHeight, strip.height)
            sheet: pager.sheet
            pageIndex: index
            fontSize: pager.laidOutFontSize
            pageHeight: pager.laidOutPageHeight
            firstPageNote: pager.firstPageNote
            // Pages are built well ahead, but only those near the one shown are drawn: a bar
            // row's drawing is an image of its size, and fifty pages of them would take hundreds
            // of megabytes (ChordTable draws nothing while it is hidden).
            visible: Math.abs(index - pager.currentPage) <= 2 || Math.abs(index - pager._targetPage) <= 1
            onXChanged: pager._pageMoved(index, x)
            onContentHeightChanged: if (index === pager.currentPage) pager._measureOverflow()
            onHeightChanged: if (index === pager.currentPage) pager._measureOverflow()
            Component.onCompleted: pager._pageMoved(index, x)
        }
        // qmllint enable unqualified
    }

    Timer {
        id: settle
        interval: 250
        onTriggered: pager._takeSize()
    }

    // A large source takes a moment to be read into pages.
    BusyIndicator {
        anchors.centerIn: parent
        running: pager.sheet !== null && !pager.sheet.ready
        visible: running
    }

    // Said on the page area itself when the sheet cannot be shown whole.
    Label {
        objectName: "sheetShortfall"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: text.length > 0
        text: pager.sheet ? pager.sheet.shortfall : ""
        padding: 8
        wrapMode: Text.Wrap
        color: Theme.sheetNoticeText
        background: Rectangle { color: Theme.sheetNotice }
    }

    NumberAnimation {
        id: turn
        objectName: "pageTurn"
        target: strip
        property: "contentX"
        duration: 300
        easing.type: Easing.InOutQuad
    }
}
