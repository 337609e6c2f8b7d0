import QtQuick
import QtQuick.Controls
import Velmora

// The body of the sheet viewers: the page area (window height less the app bar and the arrow row)
// over a centred row of two arrow buttons, scrolling as a whole when the window is too low for
// both. The arrows and the keys call setPrev()/setNext(), which turn a page of the pager; past
// the last page and before the first they say so (pastLastPage, beforeFirstPage), for the viewer
// to go on as it will. Items declared inside a SheetView lie over the page area.
// Every common page-turner pedal works as it comes (StageKeys: which keys, and the rule for a held
// one): Right, PageDown, Down, Space and Enter turn on, Left, PageUp, Up, Shift+Space and Backspace
// back, Home and End go to the song's first and last page. On a page taller than the area, the
// keys other than Left/Right, Home and End first scroll it by most of its height until its end (or
// top) is in sight, and only then turn. Many pedals repeat their key while held: a held key,
// whichever it is (the arrows and the taught keys included), scrolls on, turns one page at most
// and never leaves the song, so a foot resting a moment too long skips nothing; the next song
// needs a fresh press. Pedals of other kinds: the keys taught on the settings screen
// (StageSettings.pedalNext and pedalPrevious) turn like PageDown and PageUp, whatever other key
// they are; the built-in keys above can be turned off there (StageSettings.builtInPedals). Home
// and End stay.
// With `bumpers` on, leaving the song (past its last page, before its first) takes two presses:
// the first shows a card over the bottom bar saying where the next press goes (`bumperNext`, `bumperNote`,
// `bumperPrevious`), and only a fresh press within bumperTime ms goes there. No text, no card.
// With `halfTurns` on, a press turns half a page: on the way on, the top half shows the next page's
// top half while the bottom half keeps the current page's, a thin line between; the next press
// completes the turn. Back goes the same way (the bottom half first). Where the viewer gives the
// neighbouring songs' sheets (`nextSheet`, `previousSheet`: the set-list viewer), the turn goes on
// across the song's ends the same way: past the last page the top half shows the next song's first
// page, before the first page the bottom half shows the previous song's last page (`halfAcross`),
// and the second press leaves the song (pastLastPage, beforeFirstPage). Those sheets' pages are
// built while the song is shown, so the press builds nothing. Without them, the song's first and
// last page are left whole and the next song comes as a whole page.
// With `bumpers` on as well, the half across is the guard: it takes two presses already and shows
// where the second goes (the other song's page, and its name in the bottom bar), so no card comes
// on top of it, and as with the card a held key's repeat never carries the player out of the song.
// On stage: F11 (or the button at the bottom right) puts the window in full screen and back, Escape
// leaves it; Ctrl+D (or its button) darkens the sheet and the application; Ctrl+Plus, Ctrl+Minus,
// Ctrl+0 and Ctrl+wheel zoom the sheet (StageSettings keeps both). The bottom bar says which page
// is shown, the sheet's key, capo, tempo and time signature in short, and on the last page what
// comes next (`upNext`). The first page is headed by the same in full and by `firstPageNote`.
// While it is on show and the application on top, the screen saver waits.
// A song with a tempo has a beat light in the bottom bar (M or its button starts and stops it for
// this song and those after it; StageSettings.beatCountIn gives a bar of count-in as the song
// opens, beatClick a click, beatEdge a frame lit round the sheet on each bar's first beat). With StageSettings.autoScroll and a song length, a page taller than
// the area scrolls on its own over its share of the length (the length over the pages); a press
// on the page or the pause button holds it and a second one goes on.
// The keys reach it from its screen: Keys.forwardTo: [sheetView] on the screen, so that they turn
// pages whenever the focus lies anywhere within the screen; the screen's Keys.onShortcutOverride
// asks takesKey() so that no shortcut of the window takes them first.
Flickable {
    id: view
    objectName: "sheetView"

    // The sheet shown, laid out for the window's size.
    readonly property alias sheet: chordSheet
    readonly property alias pager: pager
    // The arrow row at the bottom, which a transient notice keeps clear of.
    readonly property real arrowsHeight: arrowRow.height
    // Only the plain Left and Right keys turn (with a modifier held, they do nothing).
    property bool plainKeysOnly: false
    // Shown at the bottom on the last page: the next song of the playlist, or that there is none.
    property string upNext: ""
    // Shown on the first page under the key line (a set-list entry's note).
    property string firstPageNote: ""
    // The window is in full screen: the screen hides its app bar and the page area grows.
    readonly property bool fullScreen: Window.window !== null && Window.window.visibility === Window.FullScreen
    default property alias pageAreaData: pager.data
    // The song's music: beats a minute (0: not known, no light), its time signature ("" is 4/4) and
    // its length in seconds (0: not known, no scrolling on its own).
    property int tempo: 0
    property string timeSignature: ""
    property int lengthSeconds: 0
    // The set's clock shown in the bottom bar (the playlist viewer's); a press on it: clockPressed.
    property string clockText: ""
    readonly property alias beatLight: beatLight
    // Scrolling on its own: wanted, possible for this song and the page shown (taller than the
    // area); autoScrollPaused holds it.
    readonly property bool autoScrollOn: StageSettings.autoScroll && lengthSeconds > 0 && !_loading
        && pager.shownScrolls
    property bool autoScrollPaused: false
    // The size of "n / N" and of what comes next: a share of the sheet's font size.
    readonly property real infoFontSize: Math.round(Math.max(Theme.stageInfoMinFontSize,
        Math.min(Theme.stageInfoMaxFontSize, Theme.stageInfoScale * pager.fontSize * pager.zoom)))

    // Leaving the song asks twice (see above). The texts of the card: where next goes ("次：name
    // （キー +2）") and the entry's note, where previous goes ("前：name"); empty where there is no
    // song to go to, and then the press goes on as without bumpers.
    property bool bumpers: false
    property string bumperNext: ""
    property string bumperNote: ""
    property string bumperPrevious: ""
    readonly property int bumperTime: 4000
    // The direction the shown card guards (+1 past the end, -1 before the start), 0 for no card.
    readonly property int bumperShown: bumperTimer.running ? _bumperStep : 0
    property int _bumperStep: 0

    // Half-page turns (see above). While `halfShown`, the pager rests on a page and the top half
    // shows the page after it (`_overlayPage`), which also stays laid over while the pager turns
    // under it to complete a turn.
    property bool halfTurns: StageSettings.halfTurns
    readonly property bool halfShown: _half
    property bool _half: false
    property int _overlayPage: -1

    // The neighbouring songs' sheets, as their own viewers show them, and the notes that head their
    // first pages; null where there is no song to go to (its end is then left as without them).
    property ChordSheet nextSheet: null
    property string nextSheetNote: ""
    property ChordSheet previousSheet: null
    property string previousSheetNote: ""
    // The song's end a half turn is across: +1 the next song's top half over this last page's
    // bottom half, -1 the previous song's bottom half under this first page's top half, 0 none.
    readonly property int halfAcross: _across
    property int _across: 0

    signal pastLastPage()
    signal beforeFirstPage()
    signal clockPressed()

    // M and the light's button: the light on or off, for this song and the next ones.
    function toggleBeat() {
        if (beatLight.available || StageSettings.beatOn)
            StageSettings.beatOn = !StageSettings.beatOn
    }

    function toggleAutoScroll() {
        if (autoScrollOn)
            autoScrollPaused = !autoScrollPaused
    }

    function setNext() {
        if (_stepOn())
            _dropBumper()
        else
            _leave(1)
    }

    function setPrev() {
        if (_stepBack())
            _dropBumper()
        else
            _leave(-1)
    }

    // Whether `sheet` has a page to show half of.
    function _shows(sheet) {
        return sheet !== null && sheet.ready && sheet.pageCount > 0
    }

    // A page (or half a page) on; false on the last page (also the last page half across).
    function _stepOn() {
        if (!halfTurns) {
            _dropHalf()
            return pager.setNext()
        }
        if (_across < 0) {
            // Back to this song's first page, whole.
            _dropHalf()
            return true
        }
        if (_half) {
            // The bottom half follows: the pager turns under the top half, which goes once it has.
            _half = false
            if (!pager.setPage(_overlayPage) || !pager.moving)
                _overlayPage = -1
            return true
        }
        if (!pager.moving && _across === 0 && pager.currentPage + 1 >= pager.count && _shows(nextSheet)) {
            _across = 1
            return true
        }
        if (pager.moving || pager.currentPage + 1 >= pager.count)
            return pager.setNext()
        _overlayPage = pager.currentPage + 1
        _half = true
        return true
    }

    // A page (or half a page) back; false on the first page (also the first page half across).
    function _stepBack() {
        if (!halfTurns) {
            _dropHalf()
            return pager.setPrev()
        }
        if (_half || _across > 0) {
            _dropHalf()
            return true
        }
        if (!pager.moving && _across === 0 && pager.currentPage === 0 && _shows(previousSheet)) {
            _across = -1
            return true
        }
        if (pager.moving || pager.currentPage === 0)
            return pager.setPrev()
        // The top half stays as it is while the bottom half turns back under it.
        _overlayPage = pager.currentPage
        _half = true
        pager.setPrev()
        return true
    }

    // Back to the page shown whole (the song the half across led to could not be opened).
    function showWhole() {
        _dropHalf()
    }

    function _dropHalf() {
        _half = false
        _overlayPage = -1
        _across = 0
    }

    Connections {
        target: pager
        function onMovingChanged() {
            if (pager.moving)
                return
            // Turned to anywhere else (a swipe, Home, End): whole pages again.
            if (!view._half || pager.currentPage !== view._overlayPage - 1)
                view._dropHalf()
        }
        function onCountChanged() { view._dropHalf() }
    }
    onHalfTurnsChanged: _dropHalf()
    // A neighbour read anew (moved, gone): its half is no longer what the next press goes to.
    onNextSheetChanged: if (_across > 0) _dropHalf()
    onPreviousSheetChanged: if (_across < 0) _dropHalf()
    Connections {
        target: view.nextSheet
        function onPagesChanged() { if (view._across > 0) view._dropHalf() }
    }
    Connections {
        target: view.previousSheet
        function onPagesChanged() { if (view._across < 0) view._dropHalf() }
    }

    // A fresh press past the song's end (step +1) or before its start (-1): the first one of a
    // guarded move shows the card; a fresh press the same way while it shows goes on. (A key's
    // repeat never comes here: a pedal resting down must not carry the player out of the song.)
    function _leave(step) {
        const text = step > 0 ? bumperNext : bumperPrevious
        // The half across the end stands for the card (see above).
        if (bumpers && text.length > 0 && bumperShown !== step && _across !== step) {
            _bumperStep = step
            bumperTimer.restart()
            return
        }
        _dropBumper()
        if (step > 0)
            pastLastPage()
        else
            beforeFirstPage()
    }

    function _dropBumper() {
        bumperTimer.stop()
        _bumperStep = 0
    }

    Timer {
        id: bumperTimer
        interval: view.bumperTime
    }

    function toggleFullScreen() {
        const window = Window.window
        if (!window)
            return
        if (fullScreen) {
            window.visibility = StageSettings.visibilityBeforeFullScreen === Window.Maximized
                ? Window.Maximized : Window.Windowed
        } else {
            StageSettings.visibilityBeforeFullScreen = window.visibility
            window.visibility = Window.FullScreen
        }
    }

    // What a stage key does (full screen, dark, zoom), or null for any other key.
    function _stageAction(event) {
        const modifiers = event.modifiers & ~Qt.KeypadModifier
        if (modifiers === Qt.NoModifier) {
            if (event.key === Qt.Key_F11)
                return toggleFullScreen
            if (event.key === Qt.Key_Escape && fullScreen)
                return toggleFullScreen
            if (event.key === Qt.Key_M)
                return toggleBeat
            return null
        }
        // Ctrl+Plus is Ctrl+Shift+= on many keyboards, Ctrl+= on others.
        if ((modifiers & ~Qt.ShiftModifier) !== Qt.ControlModifier)
            return null
        switch (event.key) {
        case Qt.Key_D:
            return modifiers === Qt.ControlModifier ? () => { StageSettings.dark = !StageSettings.dark } : null
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            return () => StageSettings.zoomBy(1)
        case Qt.Key_Minus:
        case Qt.Key_Underscore:
            return () => StageSettings.zoomBy(-1)
        case Qt.Key_0:
            return modifiers === Qt.ControlModifier ? StageSettings.resetZoom : null
        default:
            return null
        }
    }

    // A fresh press that comes while the sheet is still being read (the next song coming in) is
    // kept, one at most, and carried out as soon as the pages are there, rather than dropped.
    readonly property bool _loading: pager.count === 0 || !chordSheet.ready
    property int _queuedStep: 0

    on_LoadingChanged: {
        if (_loading)
            return
        // Once the song's tempo and time, set in the same change as its pages, have arrived.
        Qt.callLater(_songOpened) // qmllint disable type
        if (_openAtLastPage)
            // Once the pager has gone back to the first page of the new pages.
            Qt.callLater(_showLastPage) // qmllint disable type
        if (_queuedStep !== 0)
            // Once the pager has gone back to the first page of the new pages.
            Qt.callLater(_turnQueued) // qmllint disable type
    }

    // The song opens on its last page rather than its first (the previous song reached by a half
    // turn back across its end): placed there at once as the pages come, with no turn to watch.
    property bool _openAtLastPage: false

    function openAtLastPage() {
        _openAtLastPage = true
        if (!_loading)
            _showLastPage()
    }

    function _showLastPage() {
        _openAtLastPage = false
        pager.showPage(pager.count - 1)
    }

    // A turn asked for before the pages are there (a press handed on from the song before): made
    // once they are shown. 0 asks for none.
    function queueTurn(step) {
        if (step === 0 || isNaN(step))
            return
        _queuedStep = step > 0 ? 1 : -1
        if (!_loading)
            _turnQueued()
    }

    function _songOpened() {
        beatLight.songOpened(StageSettings.beatCountIn)
    }

    function _turnQueued() {
        const step = _queuedStep
        _queuedStep = 0
        if (step > 0)
            setNext()
        else if (step < 0)
            setPrev()
    }

    // Whether the plain key (or Shift+Space) is one of the page keys or a stage key, for the screen
    // to take it before a shortcut of the window does: Backspace is the desktop's back key on some
    // systems. The screen says so in its Keys.onShortcutOverride (the keys forwarded here do not
    // include that query).
    function takesKey(event) {
        return stageKeys.takesPageKey(event) || _stageAction(event) !== null
    }

    // The page keys and the rule for a held one.
    StageKeys {
        id: stageKeys
        target: view
        plainKeysOnly: view.plainKeysOnly
    }

    Keys.onPressed: (event) => {
        const repeat = stageKeys.isRepeat(event)
        // A taught key before everything else: the user chose it for turning.
        const stageAction = stageKeys.taughtStep(event) !== 0 ? null : _stageAction(event)
        if (stageAction !== null) {
            event.accepted = true
            // A held F11 or Ctrl+D would flicker.
            if (!repeat || ((event.modifiers & Qt.ControlModifier) && event.key !== Qt.Key_D))
                stageAction()
            return
        }
        const action = stageKeys.pageAction(event)
        if (action === null)
            return
        event.accepted = true
        if (_loading) {
            // A held key queues nothing: it could carry a turn on into a song not yet seen.
            if (!repeat && action.step !== 0)
                _queuedStep = action.step
            return
        }
        if (!stageKeys.mayMove(repeat))
            return
        // A page taller than the area is scrolled through first; a held key scrolls on.
        if (action.scrolls && !_half && _across === 0 && pager.scrollShown(action.step)) {
            _dropBumper()
            return
        }
        if (action.home || action.end)
            _dropHalf()
        let moved
        if (action.home)
            moved = pager.setPage(0)
        else if (action.end)
            moved = pager.setPage(pager.count - 1)
        else
            moved = action.step > 0 ? _stepOn() : _stepBack()
        stageKeys.turned()
        if (moved)
            _dropBumper()
        else if (!repeat && !action.home && !action.end)
            _leave(action.step)
    }

    contentHeight: body.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollIndicator.vertical: ScrollIndicator {}

    // The sheet's pages and rows, laid out as they come into view.
    ChordSheet {
        id: chordSheet
        spelling: StageSettings.spelling
    }

    StayAwake {
        // The 6.4 type files give Qt.application the core type, which lacks the GUI's state.
        active: view.visible && Qt.application.state === Qt.ApplicationActive // qmllint disable type
    }

    // The beats of the song's tempo, on the stage's clock; each frame shows the beat due by then.
    BeatLight {
        id: beatLight
        tempo: view.tempo
        timeSignature: view.timeSignature
        keepGoing: StageSettings.beatOn
        click: StageSettings.beatClick
        // A viewer covered by another screen shows no beat, nor clicks.
        window: view.visible ? view.Window.window : null
        onSoundUnavailable: Navigator.showNotice("音を出せる機器がないため、ビートは光だけで示します")
    }

    // The shown page moves on by the time passed since the frame before (on the stage's clock), at
    // the speed that brings its end into sight when its share of the song's length is over.
    property real _scrolledAt: -1

    FrameAnimation {
        running: view.autoScrollOn && !view.autoScrollPaused && view.visible
        onRunningChanged: view._scrolledAt = -1
        onTriggered: view._autoScrollStep()
    }

    function _autoScrollStep() {
        const now = StageClock.now()
        const since = _scrolledAt < 0 ? 0 : now - _scrolledAt
        _scrolledAt = now
        if (since <= 0 || pager.moving || pager.count === 0)
            return
        const share = 1000 * lengthSeconds / pager.count
        pager.scrollShownBy(pager.shownOverflow() * since / share)
    }

    // Black behind a dark sheet.
    Rectangle {
        z: -1
        width: view.width
        height: Math.max(view.height, body.height)
        color: Theme.sheetBackground
    }

    // Ctrl+wheel zooms; a plain wheel goes on to the pages beneath, which scroll.
    Item {
        z: 1
        width: view.width
        height: pager.height
        // A press on the page holds the page that scrolls on its own, a second one lets it go on.
        TapHandler {
            enabled: view.autoScrollOn
            onTapped: view.toggleAutoScroll()
        }
        WheelHandler {
            property real turned: 0
            acceptedModifiers: Qt.ControlModifier
            onWheel: (event) => {
                // A touchpad turns in small steps: a rung for each notch's worth.
                turned += event.angleDelta.y
                const steps = turned > 0 ? Math.floor(turned / 120) : Math.ceil(turned / 120)
                turned -= steps * 120
                if (steps !== 0)
                    StageSettings.zoomBy(steps)
                event.accepted = true
            }
        }
    }

    // Half of a page laid over the pager while a page is half turned, on the sheet's paper: the top
    // half of `pageIndex`, or with `lowerHalf` its bottom half (the page lies where it lies when shown
    // whole, and the part above is cut away).
    component HalfPage: Item {
        id: half

        property alias sheet: halfSheet.sheet
        property alias pageIndex: halfSheet.pageIndex
        property alias firstPageNote: halfSheet.firstPageNote
        property alias sheetPageName: halfSheet.objectName
        property bool lowerHalf: false
        // The page area's height and the size its pages are laid out at.
        property real areaHeight: 0
        property real fontSize: 16
        property real pageHeight: 0

        z: 1
        y: lowerHalf ? Math.round(areaHeight / 2) : 0
        height: lowerHalf ? areaHeight - y : Math.round(areaHeight / 2)
        clip: true

        Rectangle {
            anchors.fill: parent
            color: Theme.sheetPaper
        }
        SheetPage {
            id: halfSheet
            y: half.lowerHalf ? -half.y : 0
            width: parent.width
            height: Math.min(implicitHeight, half.areaHeight)
            fontSize: half.fontSize
            pageHeight: half.pageHeight
            interactive: false
        }
    }

    // The top half of the page after the one shown, laid over it while a page is half turned.
    HalfPage {
        id: halfOverlay
        objectName: "halfPage"
        sheetPageName: "halfSheetPage"
        visible: view._overlayPage >= 0
        width: view.width
        areaHeight: pager.height
        fontSize: pager.laidOutFontSize
        pageHeight: pager.laidOutPageHeight
        // Rows are built only while it shows.
        sheet: halfOverlay.visible ? chordSheet : null
        pageIndex: Math.max(0, view._overlayPage)
    }

    // Half across the song's end: the top half of the next song's first page over this last page,
    // or the bottom half of the previous song's last page under this first page. Their rows are
    // built while they are hidden, so that the press that shows them builds nothing.
    HalfPage {
        id: nextHalf
        objectName: "nextHalfPage"
        sheetPageName: "nextHalfSheetPage"
        visible: view._across > 0 && view.nextSheet !== null
        width: view.width
        areaHeight: pager.height
        fontSize: pager.laidOutFontSize
        pageHeight: pager.laidOutPageHeight
        sheet: view.halfTurns ? view.nextSheet : null
        pageIndex: 0
        firstPageNote: view.nextSheetNote
    }
    HalfPage {
        id: previousHalf
        objectName: "previousHalfPage"
        sheetPageName: "previousHalfSheetPage"
        lowerHalf: true
        visible: view._across < 0 && view.previousSheet !== null
        width: view.width
        areaHeight: pager.height
        fontSize: pager.laidOutFontSize
        pageHeight: pager.laidOutPageHeight
        sheet: view.halfTurns ? view.previousSheet : null
        pageIndex: view.previousSheet !== null ? Math.max(0, view.previousSheet.pageCount - 1) : 0
        firstPageNote: view.previousSheetNote
    }

    // The line between the halves of a half turn.
    Rectangle {
        objectName: "halfLine"
        z: 1
        visible: view._overlayPage >= 0 || nextHalf.visible || previousHalf.visible
        y: Math.round(pager.height / 2) - height
        width: view.width
        height: 2
        color: Theme.sheetHalfLine
    }

    // With StageSettings.beatEdge, the page area's edge lights up for each bar's first beat.
    BeatEdge {
        objectName: "beatEdge"
        z: 2
        width: view.width
        height: pager.height
        light: StageSettings.beatEdge ? beatLight : null
        thickness: Math.max(12, Math.round(0.5 * view.infoFontSize))
    }

    // The bumper's card: where the next press goes, over the bottom bar (which it stands for), so
    // that it never hides a bar being played. The name first; the note and the hint as room allows.
    Rectangle {
        id: bumperCard
        objectName: "bumperCard"
        readonly property real room: width - 2 * Theme.margin
        readonly property real gap: 0.5 * view.infoFontSize
        z: 2
        visible: view.bumperShown !== 0
        y: pager.height
        width: view.width
        height: arrowRow.height
        color: Theme.surface
        border.color: Theme.accent
        border.width: 2

        Row {
            x: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            spacing: bumperCard.gap

            Label {
                id: bumperText
                objectName: "bumperText"
                anchors.baseline: bumperHint.baseline
                width: Math.min(implicitWidth, bumperCard.room)
                text: view.bumperShown > 0 ? view.bumperNext : view.bumperPrevious
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textOnSurface
                font.bold: true
                font.pixelSize: view.infoFontSize
            }
            Label {
                id: bumperNote
                objectName: "bumperNote"
                anchors.baseline: bumperHint.baseline
                width: Math.min(implicitWidth, Math.max(0, bumperCard.room - bumperText.width - bumperCard.gap))
                visible: text.length > 0 && width > 0
                text: view.bumperShown > 0 ? view.bumperNote : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textOnSurface
                font.pixelSize: view.infoFontSize
            }
            Label {
                id: bumperHint
                objectName: "bumperHint"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, bumperCard.room - bumperText.width
                    - (bumperNote.visible ? bumperNote.width + bumperCard.gap : 0) - bumperCard.gap))
                visible: width > 0
                text: view.bumperShown > 0 ? "もう一度押すと次の曲へ" : "もう一度押すと前の曲へ"
                elide: Text.ElideRight
                color: Theme.secondaryText
                font.pixelSize: Math.max(Theme.secondaryFontSize, 0.75 * view.infoFontSize)
            }
        }
    }

    Column {
        id: body
        width: parent.width

        SheetPager {
            id: pager
            objectName: "pager"
            width: parent.width
            height: Math.max(0, view.Window.height - (view.fullScreen ? 0 : Theme.appBarHeight) - arrowRow.height)
            sheet: chordSheet
            fontSize: 0.03 * view.Window.width
            zoom: StageSettings.zoom
            pageHeight: view.Window.height
            firstPageNote: view.firstPageNote
        }

        Item {
            id: arrowRow
            objectName: "bottomBar"
            width: parent.width
            // What the info needs on one line: the texts shown and the room between them.
            readonly property real infoWidth: {
                let total = 0
                let shown = 0
                for (const label of [pageIndicator, keyInfo, upNextLabel, clockLabel]) {
                    if (label.visible && label.text.length > 0) {
                        total += label.implicitWidth
                        ++shown
                    }
                }
                return total + Math.max(0, shown - 1) * info.spacing
            }
            // The arrows stay in the middle while the info fits left of them; else they move right,
            // up to the buttons. Where even then there is too little room for the info (a narrow
            // window), it goes on a line of its own above the arrows and the buttons.
            readonly property real arrowsRightmost: controls.x - arrows.width - 8
            readonly property bool infoAbove: arrowsRightmost - Theme.margin - 8 < Math.min(infoWidth, 8 * view.infoFontSize)
            readonly property real controlsY: infoAbove ? info.height + 4 : 0
            // Taller only when what it says needs two lines (a narrow window, a large size).
            height: infoAbove ? controlsY + Theme.sheetArrowRowHeight
                              : Math.max(Theme.sheetArrowRowHeight, info.height + 8)

            // Where am I, and on the last page what comes next: on one line where there is room,
            // at a size that grows with the sheet's (the window and the zoom), readable from where
            // the player stands.
            Flow {
                id: info
                x: Theme.margin
                y: arrowRow.infoAbove ? 4 : Math.round((arrowRow.height - height) / 2)
                width: Math.max(0, (arrowRow.infoAbove ? arrowRow.width : arrows.x - 8) - Theme.margin)
                spacing: 0.5 * view.infoFontSize

                Label {
                    id: pageIndicator
                    objectName: "pageIndicator"
                    // "3–4 / 5" while the fourth page is half turned to; across the song's end
                    // "5 / 5–次の曲 1 / 3" and "前の曲 4 / 4–1 / 5", in the order the pages are played.
                    text: pager.count === 0 ? ""
                        : view._across > 0 && view.nextSheet !== null
                        ? pager.count + " / " + pager.count + "–次の曲 1 / " + view.nextSheet.pageCount
                        : view._across < 0 && view.previousSheet !== null
                        ? "前の曲 " + view.previousSheet.pageCount + " / " + view.previousSheet.pageCount + "–1 / " + pager.count
                        : (view._half ? view._overlayPage + "–" + (view._overlayPage + 1) : pager.currentPage + 1) + " / " + pager.count
                    color: Theme.sheetArrow
                    font.pixelSize: view.infoFontSize
                }
                Label {
                    id: keyInfo
                    objectName: "keyInfo"
                    width: Math.min(implicitWidth, info.width)
                    visible: text.length > 0
                    text: chordSheet.compactHeading
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.sheetArrow
                    font.pixelSize: view.infoFontSize
                }
                // Half back across the song's start: the song shown below instead ("前：name").
                Label {
                    id: upNextLabel
                    objectName: "upNext"
                    width: Math.min(implicitWidth, info.width)
                    visible: text.length > 0 && pager.count > 0
                        && (pager.currentPage === pager.count - 1 || view._across < 0)
                    text: view._across < 0 ? view.bumperPrevious : view.upNext
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.sheetArrow
                    font.bold: true
                    font.pixelSize: view.infoFontSize
                }
                Label {
                    id: clockLabel
                    objectName: "setClock"
                    visible: text.length > 0
                    text: view.clockText
                    color: Theme.sheetArrow
                    font.bold: true
                    font.pixelSize: view.infoFontSize
                    TapHandler { onTapped: view.clockPressed() }
                }
            }

            Row {
                id: arrows
                x: Math.max(0, Math.min(arrowRow.arrowsRightmost,
                                        Math.max((arrowRow.width - width) / 2, Theme.margin + arrowRow.infoWidth + 8)))
                y: arrowRow.infoAbove ? arrowRow.controlsY + Math.round((Theme.sheetArrowRowHeight - height) / 2)
                                      : Math.round((arrowRow.height - height) / 2)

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

            // Out of the keyboard's way like the arrows: Space and Enter turn pages here.
            Row {
                id: controls
                x: arrowRow.width - width - 4
                y: arrowRow.infoAbove ? arrowRow.controlsY + Math.round((Theme.sheetArrowRowHeight - height) / 2)
                                      : Math.round((arrowRow.height - height) / 2)

                // The beat light: a dot for each beat of the bar, the one due lit.
                Row {
                    objectName: "beatDots"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: beatLight.running
                    spacing: 0.25 * view.infoFontSize
                    rightPadding: 0.25 * view.infoFontSize
                    // Ids of this file reached from inside a delegate (see SheetPager.qml).
                    // qmllint disable unqualified
                    Repeater {
                        model: beatLight.beatsPerBar
                        Rectangle {
                            required property int index
                            readonly property bool lit: index === beatLight.beatInBar
                            anchors.verticalCenter: parent.verticalCenter
                            width: (index === 0 ? 0.8 : 0.55) * view.infoFontSize
                            height: width
                            radius: width / 2
                            color: !lit ? Theme.beatDot
                                : beatLight.countingIn ? Theme.beatCountIn
                                : index === 0 ? Theme.beatAccent : Theme.beatLit
                        }
                    }
                    // qmllint enable unqualified
                }
                IconToolButton {
                    objectName: "beatButton"
                    visible: beatLight.available || StageSettings.beatOn
                    iconName: "av_timer"
                    iconColor: StageSettings.beatOn ? Theme.beatLit : Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: view.toggleBeat()
                    ToolTip.text: StageSettings.beatOn ? "ビートを止める (M)" : "ビートを表示 (M)"
                    ToolTip.visible: hovered
                    ToolTip.delay: 800
                }
                IconToolButton {
                    objectName: "autoScrollButton"
                    visible: view.autoScrollOn
                    iconName: view.autoScrollPaused ? "play_arrow" : "pause"
                    iconColor: Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: view.toggleAutoScroll()
                    ToolTip.text: view.autoScrollPaused ? "自動スクロールを再開" : "自動スクロールを一時停止"
                    ToolTip.visible: hovered
                    ToolTip.delay: 800
                }
                IconToolButton {
                    objectName: "darkButton"
                    iconName: StageSettings.dark ? "brightness_7" : "brightness_4"
                    iconColor: Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: StageSettings.dark = !StageSettings.dark
                    ToolTip.text: StageSettings.dark ? "明るい表示 (Ctrl+D)" : "暗い表示 (Ctrl+D)"
                    ToolTip.visible: hovered
                    ToolTip.delay: 800
                }
                IconToolButton {
                    objectName: "fullScreenButton"
                    iconName: view.fullScreen ? "fullscreen_exit" : "fullscreen"
                    iconColor: Theme.sheetArrow
                    focusPolicy: Qt.NoFocus
                    onClicked: view.toggleFullScreen()
                    ToolTip.text: view.fullScreen ? "全画面表示を終了 (F11)" : "全画面表示 (F11)"
                    ToolTip.visible: hovered
                    ToolTip.delay: 800
                }
            }
        }
    }
}
