import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmora

// Writes the song library to a CSV file and reads songs back from one; ChordPro files out and in;
// the backups. Top to bottom: EXPORT, IMPORT with the CSV import's result lines, CHORDPRO with the
// ChordPro import's result lines, バックアップ. Each result has its own area, which scrolls when
// long, so the sections below stay where they are; the whole body scrolls in a small window.
// Files and folders dropped on the screen are imported: CSV files by the CSV import, the rest
// (and every ChordPro file of a folder) by the ChordPro import.
// An import goes on when the screen is left; a screen opened meanwhile shows its progress.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias chordPro: chordPro

    // Result lines of one import, in an area of their own that scrolls when they are long.
    component ResultList: ListView {
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, Theme.resultAreaHeight)
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // Spelled out: Qt 6.4 does not wrap a delegate in its Component inside an inline component.
        delegate: Component {
            Label {
                required property string display

                width: ListView.view.width - 12
                text: display
                // Song and file names come from the files: never read them as markup.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.secondaryFontSize
                topPadding: 2
                bottomPadding: 2
            }
        }
    }

    ImportExportState { id: screenState }

    ChordProState {
        id: chordPro
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    title: "IMPORT／EXPORT"
    actions: IconToolButton {
        objectName: "homeButton"
        iconName: "music_note"
        onClicked: Navigator.backToStart()
    }

    background: Rectangle { color: Theme.mutedBackground }

    Flickable {
        id: body
        objectName: "importExportBody"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            objectName: "sections"
            width: body.width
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
            ResultList {
                id: resultList
                objectName: "resultList"
                model: screenState.resultLines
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
                Button {
                    objectName: "chordProImportFolderButton"
                    text: "フォルダーから読込"
                    enabled: !chordPro.busy
                    onClicked: chordProImportFolderDialog.open()
                }
                BusyIndicator {
                    width: 32
                    height: 32
                    running: chordPro.busy
                    visible: running
                }
            }
            Label {
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true
                text: "ファイルやフォルダーをこの画面にドロップしても読み込めます（CSV ファイルは IMPORT で）。"
                wrapMode: Text.Wrap
                font.pixelSize: Theme.secondaryFontSize
            }
            ResultList {
                id: chordProResult
                objectName: "chordProResult"
                model: chordPro.resultLines
            }

            BackupSection {
                Layout.fillWidth: true
                dialogScreen: screen
            }
            Item { Layout.preferredHeight: Theme.margin }
        }
    }

    // Files and folders dragged from a file manager.
    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        enabled: !chordPro.busy

        onEntered: drag => { drag.accepted = drag.hasUrls }
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            drop.acceptProposedAction()
            screen.importDropped(drop.urls)
        }

        Rectangle {
            objectName: "dropHint"
            anchors.fill: parent
            anchors.margins: 4
            visible: dropArea.containsDrag
            color: Theme.dropHighlight
            border.color: Theme.accent
            border.width: 3
            radius: 8

            Label {
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.margin
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "ここにドロップして読み込みます"
                color: Theme.textOnSurface
                font.pixelSize: Theme.titleFontSize
            }
        }
    }

    // What was dropped: CSV files go to the CSV import, the rest to the ChordPro import.
    function importDropped(urls) {
        for (const path of chordPro.importDropped(urls))
            screenState.importFrom(path)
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

    // The folder chosen is the one used (Qt Quick's folder dialog hands back the first subfolder
    // of the one shown).
    FilesDialog {
        id: chordProFolderDialog
        objectName: "chordProFolderDialog"
        folder: true
        title: "ChordPro の書き出し先"
        acceptLabel: "書き出し"
        rejectLabel: "キャンセル"
        dark: Theme.dark
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.exportLibrary(selectedFolder)
    }

    // Several files at once (Ctrl+click, Shift+click, Ctrl+A).
    FilesDialog {
        id: chordProOpenDialog
        objectName: "chordProOpenDialog"
        title: "ChordPro ファイル読込"
        acceptLabel: "開く"
        rejectLabel: "キャンセル"
        dark: Theme.dark
        nameFilters: ["ChordPro (*.cho *.chordpro *.chopro *.crd *.pro)", "すべてのファイル (*)"]
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.importFiles(selectedFiles)
    }

    FilesDialog {
        id: chordProImportFolderDialog
        objectName: "chordProImportFolderDialog"
        folder: true
        title: "ChordPro ファイルのフォルダー"
        acceptLabel: "読込"
        rejectLabel: "キャンセル"
        dark: Theme.dark
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.importFolder(selectedFolder)
    }

    Connections {
        target: screenState
        // Where the file went, or why it did not.
        function onExportFinished(succeeded, message) {
            Navigator.showNotice(message)
        }
    }
}
