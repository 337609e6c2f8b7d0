import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Velmora

// The question asked before a deletion. Screens show it with
//     DialogUtil.showConfirmDialog(screen, () => { ...the deletion and a navigation... })
// "いいえ" closes it; "はい" runs the action and leaves the closing to it: any Navigator operation
// (backToStart, close, closeToBottom, ...) closes the dialog first. A tap outside leaves it open.
Popup {
    id: dialog
    objectName: "confirmDialog"

    // Run on "はい"; takes nothing, returns nothing.
    property var action

    readonly property color blue: "#2196F3"

    anchors.centerIn: Overlay.overlay
    width: 311
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 10
        color: "white"
        border.color: dialog.blue
        border.width: 3

        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 24 }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            text: "削除"
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: "本当に削除しますか？"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        // Buttons spread evenly: the same space before, between and after them.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            spacing: 0

            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "noButton"
                text: "いいえ"
                fillColor: "white"
                textColor: "black"
                outlineColor: dialog.blue
                onClicked: dialog.close()
            }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "yesButton"
                text: "はい"
                fillColor: dialog.blue
                textColor: "white"
                onClicked: dialog.action()
            }
            Item { Layout.fillWidth: true }
        }
    }

    onAboutToShow: Navigator.dialogOpened(dialog)
    onClosed: Navigator.dialogClosed(dialog)
}
