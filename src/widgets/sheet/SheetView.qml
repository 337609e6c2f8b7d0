import QtQuick
import QtQuick.Controls
import Velmora

// The body of the sheet viewers: the page area (window height less the app bar and the arrow row)
// over a centred row of two arrow buttons, scrolling as a whole when the window is too low for
// both. The arrows and the keys call setPrev()/setNext(), which turn a page of the pager; past
// the last page and before the first they say so (pastLastPage, beforeFirstPage), for the viewer
// to go on as it will. Items declared inside a SheetView lie over the page area.
// Every common page-turner pedal works as it comes: Right, PageDown, Down, Space and Enter turn
// on, Left, PageUp, Up, Shift+Space and Backspace back, Home and End go to the song's first and
// last page. On a page taller than the area, the keys other than Left/Right, Home and End first
// scroll it by most of its height until its end (or top) is in sight, and only then turn. The
// arrows Left/Right always turn, and repeat while held, on into the next song. Many pedals repeat
// their key while held too: for the other keys a hold turns one page at most and never leaves the
// song, so a foot resting a moment too long skips nothing; the next song needs a fresh press.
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

    // Whether the held key has turned a page already. True until a fresh press: a repeat that
    // reaches a new screen, held over from the song before, turns nothing.
    property bool _holdTurned: true

    // A fresh press that comes while the sheet is still being read (the next song coming in) is
    // kept, one at most, and carried out as soon as the pages are there, rather than dropped.
    readonly property bool _loading: pager.count === 0 || !chordSheet.ready
    property int _queuedStep: 0

    on_LoadingChanged: {
        if (!_loading && _queuedStep !== 0)
            // Once the pager has gone back to the first page of the new pages.
            Qt.callLater(_turnQueued) // qmllint disable type
    }

    function _turnQueued() {
        const step = _queuedStep
        _queuedStep = 0
        if (step > 0)
            setNext()
        else if (step < 0)
            setPrev()
    }

    // +1 for a key that turns on, -1 back, 0 for none of the page keys.
    function _stepOf(event) {
        switch (event.key) {
        case Qt.Key_Right:
        case Qt.Key_PageDown:
        case Qt.Key_Down:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            return 1
        case Qt.Key_Space:
            return (event.modifiers & Qt.ShiftModifier) ? -1 : 1
        case Qt.Key_Left:
        case Qt.Key_PageUp:
        case Qt.Key_Up:
        case Qt.Key_Backspace:
            return -1
        default:
            return 0
        }
    }

    // Whether the plain key (or Shift+Space) is one of the page keys, for the screen to take it
    // before a shortcut of the window does: Backspace is the desktop's back key on some systems.
    // The screen says so in its Keys.onShortcutOverride (the keys forwarded here do not include that
    // query).
    function takesKey(event) {
        const modifiers = event.modifiers & ~Qt.KeypadModifier
        const plain = modifiers === Qt.NoModifier
            || (event.key === Qt.Key_Space && modifiers === Qt.ShiftModifier)
        return plain && (_stepOf(event) !== 0 || event.key === Qt.Key_Home || event.key === Qt.Key_End)
    }

    Keys.onPressed: (event) => {
        // Keypad keys carry a modifier of their own; Shift is part of Shift+Space.
        const modifiers = event.modifiers & ~Qt.KeypadModifier
        const shiftSpace = event.key === Qt.Key_Space && modifiers === Qt.ShiftModifier
        if (plainKeysOnly && modifiers !== Qt.NoModifier && !shiftSpace)
            return
        const step = _stepOf(event)
        const home = event.key === Qt.Key_Home
        const end = event.key === Qt.Key_End
        if (step === 0 && !home && !end)
            return
        event.accepted = true
        if (_loading) {
            // A held key queues nothing: it could carry a turn on into a song not yet seen.
            if (!event.isAutoRepeat && step !== 0)
                _queuedStep = step
            return
        }
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            if (step > 0)
                setNext()
            else
                setPrev()
            return
        }
        if (!event.isAutoRepeat)
            _holdTurned = false
        else if (_holdTurned)
            return
        // A page taller than the area is scrolled through first; a held key scrolls on.
        if (!home && !end && pager.scrollShown(step))
            return
        if (home)
            _holdTurned = pager.setPage(0)
        else if (end)
            _holdTurned = pager.setPage(pager.count - 1)
        else if (step > 0)
            _holdTurned = pager.setNext()
        else
            _holdTurned = pager.setPrev()
        if (_holdTurned || event.isAutoRepeat || home || end)
            return
        _holdTurned = true
        if (step > 0)
            pastLastPage()
        else
            beforeFirstPage()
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
