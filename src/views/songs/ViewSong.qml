import QtQuick
import QtQuick.Controls
import Velmora

// One song as a chord sheet (route argument: its songId), in the key it is written in (with a capo,
// the shapes played with it), laid out for the window's size (again whenever the size has settled
// at a new one). Arrow buttons and the page keys (those of SheetView) turn the pages.
Screen {
    id: screen

    readonly property alias sheet: sheetView.sheet
    // The transient notice keeps clear of the page arrows.
    readonly property real noticeClearance: sheetView.arrowsHeight

    // The sheet is read into pages once, when the song has been read; never transposed here.
    function getChords() {
        sheetView.sheet.setSongOf(screenState)
    }

    // The keys reach the screen whenever the focus lies within it. It takes the focus whenever it
    // comes on top, so the arrow keys turn pages without a click into the sheet first.
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.forwardTo: [sheetView]
    Keys.onShortcutOverride: (event) => { event.accepted = sheetView.takesKey(event) }

    ViewSongState {
        id: screenState
        songId: screen.argumentText
        onSongChanged: if (screenState.loaded) screen.getChords()
    }

    title: screenState.title
    // In full screen the sheet takes the whole window; the top edge calls the bar back.
    barHidden: sheetView.fullScreen
    actions: [
        IconToolButton {
            objectName: "songsButton"
            iconName: "music_note"
            onClicked: Navigator.backToStart()
        },
        IconToolButton {
            objectName: "editButton"
            iconName: "edit"
            onClicked: Navigator.open("/edit", screenState.songId)
        },
        SheetMenuButton {
            chordProEntries: "song"
            paperReady: screenState.loaded && !SheetOutput.busy
            chordProReady: screenState.loaded && !chordPro.busy
            shortcutEnabled: screen.StackView.status === StackView.Active
            onSavePdf: pdfDialog.ask(screenState.songName)
            onPrintPages: SheetOutput.printSong(screenState, sheetView.sheet.keyShift)
            onSaveChordPro: chordProSaveDialog.ask(chordPro.fileNameOf(screenState))
        }
    ]

    PdfFileDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        onChosen: (file, folder) => SheetOutput.saveSong(file, folder, screenState, sheetView.sheet.keyShift)
    }

    ChordProState {
        id: chordPro
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    ChordProSaveDialog {
        id: chordProSaveDialog
        onChosen: (file, folder) => chordPro.exportSong(screenState, {}, file, folder)
    }

    SheetView {
        id: sheetView
        objectName: "sheetView"
        anchors.fill: parent
    }
}
