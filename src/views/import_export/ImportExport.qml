import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmora

// Writes the song library to a CSV file and reads songs back from one. The result of the last
// import is shown one line per record under the buttons; the buttons and the lines scroll as one.
// An import goes on when the screen is left; a screen opened meanwhile shows its progress.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias chordPro: chordPro

    ImportExportState { id: screenState }

    ChordProState {
        id: chordPro
        // Songs were added: the next CSV export reads the library again.
        onImportFinished: songCount => { if (songCount > 0) screenState.forgetRows() }
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    title: "IMPORT／EXPORT"
    actions: IconToolButton {
        objectName: "homeButton"
        iconName: "music_note"
        onClicked: Navigator.backToStart()
    }

    background: Rectangle { color: Theme.mutedBackground }

    ListView {
        id: resultList
        objectName: "resultList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screenState.resultLines
        ScrollBar.vertical: ScrollBar {}

        // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
        // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
        // qmllint disable unqualified
        header: ColumnLayout {
            width: ListView.view.width
            spacing: 8

            Label {
                Layout.topMargin: Theme.margin
                Layout.leftMargin: Theme.margin
                text: "EXPORT"
                font.pixelSize: Theme.titleFontSize
                font.bold: true
            }
            Button {
                objectName: "exportButton"
                Layout.leftMargin: Theme.margin
                text: "ファイル保存"
                onClicked: {
                    saveDialog.selectedFile = saveDialog.currentFolder + "/" + screenState.exportFileName()
                    saveDialog.open()
                }
            }
            Label {
                Layout.topMargin: Theme.margin
                Layout.leftMargin: Theme.margin
                text: "IMPORT"
                font.pixelSize: Theme.titleFontSize
                font.bold: true
            }
            Button {
                objectName: "importButton"
                Layout.leftMargin: Theme.margin
                text: "ファイル読込"
                onClicked: openDialog.open()
            }
            RowLayout {
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.preferredHeight: 32
                spacing: 12

                BusyIndicator {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    running: screenState.importing
                    visible: running
                }
                Label {
                    objectName: "progressLabel"
                    Layout.fillWidth: true
                    text: screenState.progressText
                    font.pixelSize: Theme.bodyFontSize
                }
            }

            // ChordPro: how songs meet other chord tools (the CSV above is the library's backup).
            Label {
                Layout.topMargin: Theme.margin
                Layout.leftMargin: Theme.margin
                text: "CHORDPRO"
                font.pixelSize: Theme.titleFontSize
                font.bold: true
            }
            Flow {
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true
                spacing: 8

                Button {
                    objectName: "chordProExportButton"
                    text: "フォルダーに書き出し"
                    enabled: !chordPro.busy
                    onClicked: chordProFolderDialog.open()
                }
                Button {
                    objectName: "chordProImportButton"
                    text: "ファイル読込"
                    enabled: !chordPro.busy
                    onClicked: chordProOpenDialog.open()
                }
                BusyIndicator {
                    width: 32
                    height: 32
                    running: chordPro.busy
                    visible: running
                }
            }
            Label {
                objectName: "chordProResult"
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true
                visible: text.length > 0
                text: chordPro.resultText
                // Names come from the files: never read them as markup.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.secondaryFontSize
            }
        }
        // qmllint enable unqualified

        delegate: Label {
            required property string display

            x: Theme.margin
            width: ListView.view.width - 2 * Theme.margin
            text: display
            // Song names come from the file: never read them as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.secondaryFontSize
            topPadding: 2
            bottomPadding: 2
        }

        // The backups come after the import's result lines, at the end of the screen.
        footer: BackupSection {
            width: ListView.view.width
            dialogScreen: screen // qmllint disable unqualified
            Item { Layout.preferredHeight: Theme.margin }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        title: "ファイル保存"
        fileMode: FileDialog.SaveFile
        acceptLabel: "保存"
        rejectLabel: "キャンセル"
        nameFilters: ["CSV (*.csv)"]
        defaultSuffix: "csv"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        // A typed name comes back relative to the folder shown.
        onAccepted: screenState.exportTo(selectedFile, currentFolder)
    }

    FileDialog {
        id: openDialog
        objectName: "openDialog"
        title: "ファイル読込"
        fileMode: FileDialog.OpenFile
        acceptLabel: "開く"
        rejectLabel: "キャンセル"
        nameFilters: ["CSV (*.csv)"]
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: screenState.importFrom(selectedFile, currentFolder)
    }

    FolderDialog {
        id: chordProFolderDialog
        objectName: "chordProFolderDialog"
        title: "ChordPro の書き出し先"
        acceptLabel: "書き出し"
        rejectLabel: "キャンセル"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.exportLibrary(selectedFolder)
    }

    FileDialog {
        id: chordProOpenDialog
        objectName: "chordProOpenDialog"
        title: "ChordPro ファイル読込"
        fileMode: FileDialog.OpenFiles
        acceptLabel: "開く"
        rejectLabel: "キャンセル"
        nameFilters: ["ChordPro (*.cho *.chordpro *.chopro *.crd *.pro)", "すべてのファイル (*)"]
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.importFiles(selectedFiles, currentFolder)
    }

    Connections {
        target: screenState
        function onExportFinished(succeeded, message) {
            if (!succeeded)
                Navigator.showNotice(message)
        }
    }
}
