import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Velmora

// The question asked before a deletion. Screens show it with
//     Dialogs.showConfirmDialog(screen, () => { ...the deletion and a navigation... })
// "いいえ" closes it; "はい" runs the action and leaves the closing to it: any Navigator operation
// (backToStart, close, closeToBottom, ...) closes the dialog first. A tap outside leaves it open.
// Keyboard: Enter is "はい" and Escape "いいえ", unless Tab has put the focus on a button, which
// Enter then presses. In a window too small for it the dialog is scaled down, centred.
Popup {
    id: dialog
    objectName: "confirmDialog"

    // Run on "はい"; takes nothing, returns nothing.
    property var action
    // The question; a deletion's unless the caller asks another (a restore).
    property string title: "削除"
    property string message: "本当に削除しますか？"
    // "はい" was pressed and the action's work has not ended (its navigation closes the dialog): the
    // dialog says so and takes no second press.
    readonly property bool working: _working
    property bool _working: false

    // The control the keyboard was on when the dialog opened gets the focus back.
    property Item _opener: null

    // 1, or less in a window too small for the dialog: its content is drawn that much smaller and
    // the dialog takes only the room of the smaller drawing, so the window never cuts or pushes it.
    readonly property real fit: Overlay.overlay ? DialogUtil.fitScale(Overlay.overlay.width, Overlay.overlay.height,
                                                                      311, column.implicitHeight) : 1

    anchors.centerIn: Overlay.overlay
    width: 311 * fit
    padding: 0
    modal: true
    Overlay.modal: ModalVeil {}
    focus: true
    closePolicy: working ? Popup.NoAutoClose : Popup.CloseOnEscape

    background: Rectangle {
        radius: 10
        color: Theme.surface
        border.color: Theme.dialogAction
        border.width: 3

        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 24 }
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight * dialog.fit
        focus: true

        Keys.onReturnPressed: (event) => dialog.confirm(event)
        Keys.onEnterPressed: (event) => dialog.confirm(event)

        ColumnLayout {
            id: column
            width: 311
            spacing: 0
            scale: dialog.fit
            transformOrigin: Item.TopLeft

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                objectName: "confirmTitle"
                text: dialog.title
                font.pixelSize: Theme.dialogTitleFontSize
                font.bold: true
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                objectName: "confirmMessage"
                text: dialog.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            // Shown once "はい" is pressed, until the work ends.
            RowLayout {
                objectName: "confirmWorking"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: dialog.working
                spacing: 8

                BusyIndicator {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    running: dialog.working
                }
                Label {
                    text: "処理しています…"
                    color: Theme.secondaryText
                }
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
                    fillColor: Theme.surface
                    textColor: Theme.textOnSurface
                    outlineColor: Theme.dialogAction
                    enabled: !dialog.working
                    onClicked: dialog.close()
                }
                Item { Layout.fillWidth: true }
                PillButton {
                    objectName: "yesButton"
                    text: "はい"
                    fillColor: Theme.dialogAction
                    textColor: Theme.textOnAccent
                    enabled: !dialog.working
                    onClicked: dialog.confirm(null)
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    // Enter held down runs the action once.
    function confirm(event) {
        if ((event && event.isAutoRepeat) || _working)
            return
        _working = true
        // `action` is the function the dialog was opened with; the linter cannot know a var holds one.
        dialog.action() // qmllint disable type
    }

    onAboutToShow: {
        const item = contentItem.Window.activeFocusItem
        _opener = item !== null && item.visualFocus === true ? item : null
        Navigator.dialogOpened(dialog)
    }
    onClosed: {
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.TabFocusReason)
        Navigator.dialogClosed(dialog)
    }
}
