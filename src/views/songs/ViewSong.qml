import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Velmora

// One song as a chord sheet (route argument: its songId), untransposed, laid out for the window's
// size (again whenever the size has settled at a new one). Arrow buttons and the page keys (those
// of SheetView) turn the pages.
Screen {
    id: screen

    readonly property alias sheet: sheetView.sheet
    // The transient notice keeps clear of the page arrows.
    readonly property real noticeClearance: sheetView.arrowsHeight

    // The sheet is read into pages once, when the song has been read; never transposed here.
    function getChords() {
        sheetView.sheet.setSourceOf(screenState)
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
        IconToolButton {
            id: moreButton
            objectName: "moreButton"
            iconName: "more_vert"
            onClicked: moreMenu.open()

            Menu {
                id: moreMenu
                objectName: "moreMenu"
                y: parent.height
                MenuItem {
                    objectName: "savePdfItem"
                    text: "PDF に保存"
                    enabled: screenState.loaded && !SheetOutput.busy
                    onTriggered: pdfDialog.ask(screenState.songName)
                }
                MenuItem {
                    objectName: "printItem"
                    text: "印刷"
                    enabled: screenState.loaded && !SheetOutput.busy
                    onTriggered: SheetOutput.printSong(screenState, sheetView.sheet.keyShift)
                }
                MenuItem {
                    objectName: "chordProSaveItem"
                    text: "ChordPro に保存"
                    enabled: screenState.loaded && !chordPro.busy
                    onTriggered: {
                        // One file name inside the folder's URL: "#" or "%" in it is no fragment or escape.
                        chordProSaveDialog.selectedFile = chordProSaveDialog.currentFolder + "/"
                            + encodeURIComponent(chordPro.fileNameOf(screenState))
                        chordProSaveDialog.open()
                    }
                }
            }
        }
    ]

    // Ctrl+P opens the menu of the paper actions, wherever the focus lies in this screen.
    Shortcut {
        sequence: "Ctrl+P"
        enabled: screen.StackView.status === StackView.Active
        onActivated: moreMenu.open()
    }

    PdfFileDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        onChosen: (file, folder) => SheetOutput.saveSong(file, folder, screenState, sheetView.sheet.keyShift)
    }

    ChordProState {
        id: chordPro
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    FileDialog {
        id: chordProSaveDialog
        objectName: "chordProSaveDialog"
        title: "ChordPro に保存"
        fileMode: FileDialog.SaveFile
        acceptLabel: "保存"
        rejectLabel: "キャンセル"
        nameFilters: ["ChordPro (*.chordpro *.cho)"]
        defaultSuffix: "chordpro"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        // A typed name comes back relative to the folder shown.
        onAccepted: chordPro.exportSong(screenState, {}, selectedFile, currentFolder)
    }

    SheetView {
        id: sheetView
        anchors.fill: parent
        tempo: screenState.tempo
        timeSignature: screenState.timeSignature
        lengthSeconds: screenState.lengthSeconds
    }
}
