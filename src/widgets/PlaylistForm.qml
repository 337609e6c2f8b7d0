import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The form of the two playlist editors: "プレイリスト名" (required, at most 100 characters),
// "曲の追加", which opens the song dialog, and the chosen songs in playlist order, which the user
// drags into place or removes. `formState` is the editor's NewSNewPlaylistState or
// EditPlaylistState: it holds the dialog's rows and the chosen songs. A failed save is told above
// the fields (`failureText`).
ScrollView {
    id: form

    required property var formState
    property alias name: nameField.text
    readonly property alias nameField: nameField
    readonly property alias songList: songList
    readonly property alias songDialog: songDialog
    property string failureText: ""

    // Emitted as the song dialog opens, before it shows its rows.
    signal songDialogOpening()

    // Checks the name as on saving; false when it is empty.
    function validate() {
        return nameField.validate()
    }

    function showSongCheckList() {
        songDialogOpening()
        songDialog.open()
    }

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: form.availableWidth
        spacing: 8

        Label {
            objectName: "failureText"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            visible: form.failureText.length > 0
            text: form.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: nameField.errorColor
            font.pixelSize: 14
        }

        LimitedTextField {
            id: nameField
            Layout.fillWidth: true
            Layout.topMargin: form.failureText.length > 0 ? 0 : 16
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: "プレイリスト名"
            maximumLength: 100
            required: true
        }

        Button {
            objectName: "addSongButton"
            Layout.leftMargin: 8
            flat: true
            text: "曲の追加"
            onClicked: form.showSongCheckList()

            contentItem: RowLayout {
                spacing: 8
                Icon {
                    name: "add"
                    size: 18
                    color: Material.accentColor
                }
                Label {
                    text: "曲の追加"
                    color: Material.accentColor
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
        }

        // The chosen songs: 0.6 of the window's height, scrolled within.
        ReorderableList {
            id: songList
            objectName: "chosenSongList"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.preferredHeight: 0.6 * form.Window.height
            // Room under the box for the floating save button.
            Layout.bottomMargin: 88
            refreshEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: form.formState.chosenSongs
            onMoveRequested: (oldIndex, dropIndex) => form.formState.moveSong(oldIndex, dropIndex)

            // The box's outline, so that its place shows while it is empty.
            Rectangle {
                parent: songList
                anchors.fill: parent
                z: 40
                color: "transparent"
                border.color: "#E0E0E0"
                radius: 4
            }

            delegate: ReorderableRow {
                id: row
                required property string songId
                required property string songName
                required property string artistName

                implicitHeight: 72

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    spacing: 32

                    Icon {
                        name: "music_note"
                        color: "#8A000000"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            text: row.songName
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            elide: Label.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.artistName
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: Material.secondaryTextColor
                            elide: Label.ElideRight
                        }
                    }
                    IconToolButton {
                        objectName: "removeSongButton"
                        iconName: "delete"
                        iconColor: "#8A000000"
                        onClicked: form.formState.removeSong(row.index)
                    }
                }
            }
        }
    }

    // The whole library, one row per song; a tap chooses the song and closes the dialog, a tap
    // outside closes it without a choice.
    Popup {
        id: songDialog
        objectName: "songDialog"

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(560, parent ? parent.width - 80 : 400)
        height: Math.min(choices.contentHeight + topPadding + bottomPadding, parent ? parent.height * 0.8 : 400)
        padding: 0
        topPadding: 12
        bottomPadding: 12
        modal: true
        focus: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

        ListView {
            id: choices
            objectName: "songChoiceList"
            anchors.fill: parent
            clip: true
            model: form.formState.songChoices
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: choice
                required property string songId
                required property string songName
                required property string artistName

                width: ListView.view.width
                height: 48
                onClicked: {
                    form.formState.choose(songId)
                    songDialog.close()
                }

                contentItem: RowLayout {
                    spacing: 16
                    Icon {
                        name: "music_note"
                        color: "#8A000000"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: choice.songName + " - " + choice.artistName
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        elide: Label.ElideRight
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#E0E0E0"
                }
            }
        }
    }
}
