import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// One song of a playlist as a chord sheet (route argument: { songId, playlistId }), transposed by
// the entry's key shift and laid out once per window size. The arrows, the page keys and a
// swipe turn the pages; past the last page the next song of the playlist takes this screen's
// place, before the first page the previous one (at its first page); with the bumpers on, a card
// first says where a second press goes. With half turns, the neighbours' sheets are laid out as
// the song loads: the first press past the last page shows the top half of the next song's first
// page, the second opens it; back likewise, and the previous song then opens on its last page
// (with half turns and bumpers both on, the half is the guard: see SheetView). The gear opens the
// entry's dialog (key shift, capo, note); the entry's note stands on the song's first page.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias pager: sheetView.pager
    readonly property alias keyDialog: keyDialog
    readonly property alias sheet: sheetView.sheet
    // The transient notice keeps clear of the page arrows.
    readonly property real noticeClearance: sheetView.arrowsHeight

    function getChords() {
        sheetView.sheet.keyShift = screenState.songKey
        sheetView.sheet.setSongOf(screenState)
    }

    // The neighbours' sheets in their entries' keys, laid out ahead for half turns across the song's
    // ends.
    function showNeighbour(sheet, song) {
        if (!song.present)
            return
        sheet.keyShift = song.keyShift
        sheet.setSongOf(song)
    }

    ChordSheet {
        id: nextChordSheet
        spelling: StageSettings.spelling
    }
    ChordSheet {
        id: previousChordSheet
        spelling: StageSettings.spelling
    }
    Connections {
        target: screenState.nextSheetSong
        function onChanged() { screen.showNeighbour(nextChordSheet, screenState.nextSheetSong) }
    }
    Connections {
        target: screenState.previousSheetSong
        function onChanged() { screen.showNeighbour(previousChordSheet, screenState.previousSheetSong) }
    }

    // A page key pressed while the neighbour is being checked is not lost: it goes with the route
    // argument ("turn") to the neighbour's viewer, which turns once its pages are shown. The
    // previous song reached from the half of its last page opens there ("page": "last").
    property int _turnDuringCheck: 0
    property bool _toLastPage: false

    function turnSong(step) {
        if (screenState.checkingNeighbour) {
            _turnDuringCheck = step
            return
        }
        _turnDuringCheck = 0
        _toLastPage = step < 0 && sheetView.halfAcross < 0
        screenState.turnToNeighbour(step > 0)
    }

    function handedOn(argument) {
        let handed = argument
        if (_turnDuringCheck !== 0)
            handed = Object.assign({ turn: _turnDuringCheck }, handed)
        if (_toLastPage)
            handed = Object.assign({ page: "last" }, handed)
        return handed
    }

    Component.onCompleted: {
        if (argumentPart("page") === "last")
            sheetView.openAtLastPage()
        sheetView.queueTurn(Number(argumentPart("turn")))
    }

    function showSongKeyDialog() {
        keyDialog.open()
    }

    // The keys reach the screen whenever the focus lies within it. It takes the focus as it comes
    // in, so that a held arrow key goes on turning in the song that replaced this one.
    focus: true
    StackView.onActivating: forceActiveFocus()
    Keys.forwardTo: [sheetView]
    Keys.onShortcutOverride: (event) => { event.accepted = sheetView.takesKey(event) }

    ViewPlaylistSongState {
        id: screenState
        songId: screen.argumentPart("songId")
        playlistId: screen.argumentPart("playlistId")
        onLoadedChanged: {
            if (!loaded)
                return
            screen.getChords()
            SetClock.songShown(playlistId, songId, lengthSeconds, laterSeconds, lengthUnknown)
        }
        onNeighbourConfirmed: (argument) => Navigator.openInPlace("/playlist-view", screen.handedOn(argument))
        onNeighbourMissing: (message) => {
            sheetView.showWhole()
            Navigator.showNotice(message)
        }
    }

    title: screenState.title
    // In full screen the sheet takes the whole window; the top edge calls the bar back.
    barHidden: sheetView.fullScreen
    actions: [
        IconToolButton {
            objectName: "playlistSongsButton"
            iconName: "folder_open"
            // Back to the playlist's songs screen when it lies just below, rather than a second one.
            onClicked: Navigator.backToOrOpenInPlace("/playlist-songs", screenState.playlistId)
        },
        IconToolButton {
            objectName: "keyButton"
            iconName: "settings"
            onClicked: screen.showSongKeyDialog()
        },
        SheetMenuButton {
            paperReady: screenState.loaded && !SheetOutput.busy
            shortcutEnabled: screen.StackView.status === StackView.Active
            onSavePdf: pdfDialog.ask(screenState.songName)
            onPrintPages: SheetOutput.printSong(screenState, sheetView.sheet.keyShift)
        }
    ]

    // The song in the key the viewer shows it in.
    PdfFileDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        onChosen: (file, folder) => SheetOutput.saveSong(file, folder, screenState, sheetView.sheet.keyShift)
    }

    SheetView {
        id: sheetView
        objectName: "sheetView"
        anchors.fill: parent
        upNext: screenState.upNext
        // The entry's note (a cue for this place in the set), on the song's first page.
        firstPageNote: screenState.storedNote
        plainKeysOnly: true
        // Leaving the song asks twice when the user wants it: the card says where the next press
        // goes.
        bumpers: StageSettings.bumpers
        bumperNext: Object.keys(screenState.nextSong).length > 0 ? screenState.upNext : ""
        bumperNote: screenState.nextNote
        bumperPrevious: Object.keys(screenState.previousSong).length > 0 ? "前：" + screenState.previousName : ""
        // Half turns go on across the song's ends into the neighbours' sheets.
        nextSheet: screenState.nextSheetSong.present ? nextChordSheet : null
        nextSheetNote: screenState.nextSheetSong.note
        previousSheet: screenState.previousSheetSong.present ? previousChordSheet : null
        previousSheetNote: screenState.previousSheetSong.note
        tempo: screenState.tempo
        timeSignature: screenState.timeSignature
        lengthSeconds: screenState.lengthSeconds
        // The set's clock; a press begins the set again from now.
        clockText: SetClock.playlistId === screenState.playlistId ? SetClock.text : ""
        onClockPressed: SetClock.begin(screenState.playlistId)
        // Past the last page the next song, once it is known to be still in the playlist; before
        // the first page the previous one.
        onPastLastPage: screen.turnSong(1)
        onBeforeFirstPage: screen.turnSong(-1)

        Label {
            objectName: "loadFailure"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            visible: text.length > 0
            text: screenState.loadFailure
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    KeyDialog {
        id: keyDialog
        keyState: screenState
        onSaved: Navigator.openInPlace("/playlist-view", { "songId": screenState.songId, "playlistId": screenState.playlistId })
    }
}
