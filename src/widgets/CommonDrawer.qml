import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The side drawer of every screen: declare `CommonDrawer { id: drawer }` in the screen and hand it
// to the screen's GradientAppBar. Its entries act on whatever screen is on show.
Drawer {
    id: drawer
    objectName: "commonDrawer"

    readonly property url helpAddress: "https://quillory.example/quillory/velmora/"

    width: Math.min(304, parent ? parent.width * 0.85 : 304)
    height: parent ? parent.height : 0
    padding: 0

    contentItem: ListView {
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        header: GradientBand {
            width: ListView.view.width
            height: 64

            Label {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Velmora"
                color: "white"
                font.pixelSize: 20
            }
        }

        model: [
            { label: "SONGS", run: () => Navigator.backToStart() },
            { label: "PLAYLISTS", run: () => Navigator.openInPlace("/playlist") },
            { label: "IMPORT／EXPORT", run: () => Navigator.openInPlace("/import-export") },
            { label: "HELP", run: null }
        ]

        delegate: ItemDelegate {
            id: entry
            required property var modelData

            objectName: modelData.label
            width: ListView.view.width
            height: 56
            text: modelData.label
            font.pixelSize: 16
            leftPadding: 16
            rightPadding: 16

            contentItem: RowLayout {
                spacing: 16
                Label {
                    Layout.fillWidth: true
                    text: entry.text
                    font: entry.font
                    elide: Label.ElideRight
                }
                // An import carries on behind any screen: its progress shows here.
                Label {
                    objectName: "importProgress"
                    visible: entry.modelData.label === "IMPORT／EXPORT" && LibraryImport.importing
                    text: LibraryImport.progressText
                    font.pixelSize: 12
                    color: "#8A000000"
                }
                Icon {
                    name: "arrow_forward"
                    color: "#8A000000"
                }
            }

            onClicked: {
                if (entry.modelData.run === null) {
                    // The drawer stays open and the screens stay as they are.
                    UrlLauncher.launch(drawer.helpAddress)
                    return
                }
                drawer.close()
                entry.modelData.run()
            }
        }
    }
}
