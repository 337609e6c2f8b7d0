import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmora

// Writes the song library to a CSV file and reads songs back from one. The result of the last
// import is shown one line per record under the buttons; the buttons and the lines scroll as one.
// An import goes on when the screen is left; a screen opened meanwhile shows its progress.
Page {
    id: screen

    property var argument
    readonly property alias screenState: screenState

    ImportExportState { id: screenState }

    header: GradientAppBar {
        title: "IMPORT／EXPORT"
        drawer: drawer

        IconToolButton {
            objectName: "homeButton"
            iconName: "music_note"
            onClicked: Navigator.backToStart()
        }
    }

    CommonDrawer { id: drawer }

    background: Rectangle { color: "#EEEEEE" }

    ListView {
        id: resultList
        objectName: "resultList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screenState.resultLines
        ScrollBar.vertical: ScrollBar {}

        header: ColumnLayout {
            width: ListView.view.width
            spacing: 8

            Label {
                Layout.topMargin: 16
                Layout.leftMargin: 16
                text: "EXPORT"
                font.pixelSize: 20
                font.bold: true
            }
            Button {
                objectName: "exportButton"
                Layout.leftMargin: 16
                text: "ファイル保存"
                onClicked: {
                    saveDialog.selectedFile = saveDialog.currentFolder + "/" + screenState.exportFileName()
                    saveDialog.open()
                }
            }
            Label {
                Layout.topMargin: 16
                Layout.leftMargin: 16
                text: "IMPORT"
                font.pixelSize: 20
                font.bold: true
            }
            Button {
                objectName: "importButton"
                Layout.leftMargin: 16
                text: "ファイル読込"
                onClicked: openDialog.open()
            }
            RowLayout {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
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
                    font.pixelSize: 16
                }
            }
        }

        delegate: Label {
            required property string display

            x: 16
            width: ListView.view.width - 32
            text: display
            // Song names come from the file: never read them as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            topPadding: 2
            bottomPadding: 2
        }

        footer: Item { width: 1; height: 16 }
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

    Connections {
        target: screenState
        function onExportFinished(succeeded, message) {
            if (!succeeded)
                Navigator.showNotice(message)
        }
    }
}
