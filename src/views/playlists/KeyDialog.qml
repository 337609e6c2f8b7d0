import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The dialog of a set-list entry in the playlist song viewer: a picker of the key shifts (the
// state's minKey … maxKey) and the "キー変更: " row with its minus and plus buttons, both changing
// `keyState.keyShift`; the capo played at this entry ("なし": the song's own, else fret 0 … 11,
// `keyState.entryCapo`) and a one-line note of up to 100 characters (`keyState.entryNote`).
// "保存" writes the three together and, once they are stored, emits saved(), upon which the viewer
// reopens in the new key; a write that fails says why in the dialog, which stays open.
// "キャンセル" (and Escape) puts the stored values back. A tap outside does not close it. In a
// window too small for it the dialog is drawn smaller, whole and centred. Keyboard: the picker has
// the focus as the dialog opens, Up and Down step through its values (and through the capo's
// when Tab has gone there), Tab goes on to the capo, the note and the buttons, Enter saves (or
// presses the button that Tab is on).
Popup {
    id: dialog
    objectName: "keyDialog"

    // The viewer's ViewPlaylistSongState.
    required property var keyState

    signal saved()

    property bool _saving: false

    // The key shift's range, from the rule that the state holds it to.
    readonly property int minKey: keyState.minKey
    readonly property int maxKey: keyState.maxKey

    parent: Overlay.overlay
    // 1, or less in a window too small for the dialog: its content is drawn that much smaller and
    // the dialog takes only the room of the smaller drawing, so the window never cuts or pushes it.
    readonly property real fit: parent ? DialogUtil.fitScale(parent.width - leftPadding - rightPadding,
                                                             parent.height - topPadding - bottomPadding,
                                                             content.implicitWidth, content.implicitHeight) : 1

    anchors.centerIn: parent
    padding: 24
    modal: true
    Overlay.modal: ModalVeil {}
    focus: true
    closePolicy: Popup.CloseOnEscape

    // The control the keyboard was on when the dialog opened gets the focus back.
    property Item _opener: null

    // Stores the key shift; the dialog closes once it is stored (onKeySaved) and stays open with
    // the cause when the write fails.
    function save() {
        if (!keyState.saving)
            keyState.saveKey()
    }

    onAboutToShow: {
        _saving = false
        picker.currentIndex = keyState.keyShift - minKey
        capoBox.currentIndex = keyState.entryCapo + 1
        noteField.text = keyState.entryNote
        const item = picker.Window.activeFocusItem
        _opener = item !== null && item.visualFocus === true ? item : null
    }
    onOpened: picker.forceActiveFocus(_opener ? Qt.TabFocusReason : Qt.PopupFocusReason)
    onClosed: {
        if (!_saving)
            keyState.restoreKey()
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.TabFocusReason)
        _opener = null
    }

    background: Rectangle {
        radius: 4
        color: Theme.surface
    }

    Connections {
        target: dialog.keyState
        function onKeySaved() {
            dialog._saving = true
            dialog.close()
            dialog.saved()
        }
        function onKeyShiftChanged() {
            const index = dialog.keyState.keyShift - dialog.minKey
            if (picker.currentIndex !== index)
                picker.currentIndex = index
        }
        function onEntryCapoChanged() {
            if (capoBox.currentIndex !== dialog.keyState.entryCapo + 1)
                capoBox.currentIndex = dialog.keyState.entryCapo + 1
        }
        function onEntryNoteChanged() {
            if (noteField.text !== dialog.keyState.entryNote)
                noteField.text = dialog.keyState.entryNote
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth * dialog.fit
        implicitHeight: content.implicitHeight * dialog.fit

        ColumnLayout {
            id: content
            width: implicitWidth
            spacing: 16
            scale: dialog.fit
            transformOrigin: Item.TopLeft

            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) dialog.save() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) dialog.save() }

            Tumbler {
                id: picker
                objectName: "keyPicker"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 100
                implicitHeight: 150
                visibleItemCount: 3
                wrap: false
                focusPolicy: Qt.StrongFocus
                model: dialog.maxKey - dialog.minKey + 1
                // Up is the value above (one lower), Down the one below; held, they go on.
                Keys.onUpPressed: currentIndex = Math.max(0, currentIndex - 1)
                Keys.onDownPressed: currentIndex = Math.min(count - 1, currentIndex + 1)

                FocusRing {}
                onCurrentIndexChanged: {
                    if (currentIndex >= 0 && dialog.visible)
                        dialog.keyState.keyShift = currentIndex + dialog.minKey
                }

                // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
                // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
                // qmllint disable unqualified
                delegate: Label {
                    required property int index
                    width: 100
                    height: 50
                    text: String(index + dialog.minKey)
                    font.pixelSize: index === picker.currentIndex ? Theme.pickerChosenFontSize : Theme.pickerFontSize
                    color: index === picker.currentIndex ? Material.accentColor : Material.foreground
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (picker.visibleItemCount / 2) * 0.6
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // qmllint enable unqualified

                // Lines above and below the selected value.
                Rectangle {
                    y: parent.height / 3
                    width: parent.width
                    height: 1
                    color: Material.accentColor
                }
                Rectangle {
                    y: parent.height * 2 / 3
                    width: parent.width
                    height: 1
                    color: Material.accentColor
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4

                IconToolButton {
                    objectName: "keyDownButton"
                    iconName: "remove"
                    iconColor: Theme.primaryIcon
                    onClicked: dialog.keyState.keyShift = Math.max(dialog.minKey, dialog.keyState.keyShift - 1)
                }
                Label {
                    objectName: "keyLabel"
                    text: "キー変更: " + dialog.keyState.keyShift
                    font.pixelSize: Theme.bodyFontSize
                }
                IconToolButton {
                    objectName: "keyUpButton"
                    iconName: "add"
                    iconColor: Theme.primaryIcon
                    onClicked: dialog.keyState.keyShift = Math.min(dialog.maxKey, dialog.keyState.keyShift + 1)
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12

                Label {
                    text: "カポ"
                    font.pixelSize: Theme.bodyFontSize
                }
                ComboBox {
                    id: capoBox
                    objectName: "capoBox"
                    // "なし" plays the song's own capo; then the frets 0 … 11.
                    model: ["なし", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"]
                    // Up and Down step through the frets without opening the list; Enter saves, as
                    // everywhere in the dialog, while the list is closed.
                    Keys.onReturnPressed: (event) => capoBox.enterPressed(event)
                    Keys.onEnterPressed: (event) => capoBox.enterPressed(event)
                    function enterPressed(event) {
                        if (popup.visible) {
                            event.accepted = false
                            return
                        }
                        if (!event.isAutoRepeat)
                            dialog.save()
                    }
                    onCurrentIndexChanged: {
                        if (currentIndex >= 0 && dialog.visible)
                            dialog.keyState.entryCapo = currentIndex - 1
                    }
                    FocusRing {}
                }
            }

            LimitedTextField {
                id: noteField
                objectName: "noteField"
                Layout.fillWidth: true
                Layout.preferredWidth: 280
                label: "メモ"
                maximumLength: 100
                onTextChanged: if (dialog.visible) dialog.keyState.entryNote = text
            }

            Label {
                objectName: "keySaveError"
                Layout.fillWidth: true
                Layout.maximumWidth: 320
                visible: text.length > 0
                // A failed save, and the entry's stored values read by the rule (a capo out of range
                // as the song's own, a note cut): saving writes what the dialog shows.
                text: [dialog.keyState.saveError, dialog.keyState.outOfRangeText ?? ""].filter(t => t.length > 0).join("\n")
                wrapMode: Text.WordWrap
                color: Theme.errorText
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                PillButton {
                    objectName: "saveKeyButton"
                    // The size these buttons always had.
                    Layout.minimumWidth: 88
                    Layout.preferredHeight: 40
                    text: "保存"
                    fillColor: Theme.dialogAction
                    textColor: Theme.textOnAccent
                    enabled: !dialog.keyState.saving
                    onClicked: dialog.save()
                }
                PillButton {
                    objectName: "cancelKeyButton"
                    Layout.minimumWidth: 88
                    Layout.preferredHeight: 40
                    text: "キャンセル"
                    fillColor: Theme.dialogSecondaryAction
                    textColor: Theme.textOnSurface
                    // Enter on this button cancels, it does not save.
                    onClicked: dialog.close()
                }
            }
        }
    }
}
