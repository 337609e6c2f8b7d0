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

    required property PlaylistFormState formState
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
            Layout.topMargin: Theme.margin
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            visible: form.failureText.length > 0
            text: form.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: nameField.errorColor
            font.pixelSize: Theme.secondaryFontSize
        }

        LimitedTextField {
            id: nameField
            Layout.fillWidth: true
            Layout.topMargin: form.failureText.length > 0 ? 0 : Theme.margin
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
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
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing {}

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
                    font.pixelSize: Theme.secondaryFontSize
                    font.weight: Font.Medium
                }
            }
        }

        // The chosen songs: 0.6 of the window's height, scrolled within.
        ReorderableList {
            id: songList
            objectName: "chosenSongList"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.preferredHeight: 0.6 * form.Window.height
            // Room under the box for the floating save button.
            Layout.bottomMargin: Theme.floatingButtonClearance
            refreshEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: form.formState.chosenSongs
            onMoveRequested: (oldIndex, dropIndex) => form.formState.moveSong(oldIndex, dropIndex)
            // Delete on the current row, as the row's waste bin.
            onRemoveRequested: (index) => form.formState.removeSong(index)

            // The box's outline, so that its place shows while it is empty.
            Rectangle {
                parent: songList
                anchors.fill: parent
                z: 40
                color: Theme.transparent
                border.color: Theme.divider
                radius: 4
            }

            // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
            // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
            // qmllint disable unqualified
            delegate: SongRow {
                id: row
                trailing: IconToolButton {
                    objectName: "removeSongButton"
                    iconName: "delete"
                    iconColor: Theme.secondaryIcon
                    // Tab steps over the rows' bins; Delete removes the current row.
                    focusPolicy: Qt.NoFocus
                    onClicked: form.formState.removeSong(row.index)
                }
            }
            // qmllint enable unqualified
        }
    }

    // The whole library, one row per song, those already chosen marked with a check; a tap chooses
    // the song and closes the dialog (a song already chosen is not added again), a tap outside
    // closes it without a choice. The search field at the top has the focus as the dialog opens
    // and filters the rows as the song list's search does. Keyboard: Up/Down (and Tab/Shift+Tab),
    // Page Up/Page Down, and Home/End while the field is empty, move the highlighted row, Enter
    // chooses it, Escape closes without a choice; on the list itself Space chooses too. Its size
    // follows the window's, so it stays whole and centred in a small window.
    Popup {
        id: songDialog
        objectName: "songDialog"

        // The control the keyboard was on when the dialog opened gets the focus back.
        property Item _opener: null
        // The rows' height at its tallest since the dialog opened: a search that finds fewer rows
        // does not shrink the dialog under the pointer.
        property real _rowsHeight: 0

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(560, parent ? parent.width - 80 : 400)
        height: Math.min(searchField.height + 8 + Math.max(_rowsHeight, 48) + topPadding + bottomPadding,
                         parent ? parent.height * 0.8 : 400)
        padding: 0
        topPadding: 12
        bottomPadding: 12
        modal: true
        focus: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        Overlay.modal: ModalVeil {}

        onAboutToShow: {
            // Each opening starts a new search over the whole library.
            searchField.clear()
            form.formState.songChoices.prepareSearch()
            const item = choices.Window.activeFocusItem
            _opener = item !== null && item.visualFocus === true ? item : null
            choices.keyboardUsed = _opener !== null
            _rowsHeight = choices.contentHeight
            choices.currentIndex = choices.count > 0 ? 0 : -1
            choices.positionViewAtBeginning()
        }
        onOpened: searchField.forceActiveFocus()
        onClosed: {
            if (_opener && _opener.visible)
                _opener.forceActiveFocus(Qt.TabFocusReason)
            _opener = null
        }

        SearchField {
            id: searchField
            objectName: "songSearchField"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Theme.margin
            anchors.rightMargin: Theme.margin
            onTextChanged: form.formState.songChoices.filterText = text
            onTextEdited: choices.keyboardUsed = true
            // The keys that move or choose the highlighted row go to the list; Home and End edit
            // the text while there is some.
            Keys.onPressed: (event) => {
                const moves = [Qt.Key_Up, Qt.Key_Down, Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_PageUp,
                               Qt.Key_PageDown, Qt.Key_Return, Qt.Key_Enter]
                if (moves.includes(event.key) || (text.length === 0 && (event.key === Qt.Key_Home || event.key === Qt.Key_End)))
                    choices.handleKey(event)
            }
        }

        ListView {
            id: choices
            objectName: "songChoiceList"

            // The highlighted row shows the focus ring once the keyboard is used.
            property bool keyboardUsed: false

            function goTo(index) {
                if (count === 0)
                    return
                currentIndex = Math.max(0, Math.min(count - 1, index))
                positionViewAtIndex(currentIndex, ListView.Contain)
            }

            // A key that moves or chooses the highlighted row; accepts the event when it did.
            function handleKey(event) {
                keyboardUsed = true
                const page = Math.max(1, Math.floor(height / 48) - 1)
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Down)
                    goTo(currentIndex + 1)
                else if (event.key === Qt.Key_Backtab || event.key === Qt.Key_Up)
                    goTo(currentIndex - 1)
                else if (event.key === Qt.Key_Home)
                    goTo(0)
                else if (event.key === Qt.Key_End)
                    goTo(count - 1)
                else if (event.key === Qt.Key_PageUp)
                    goTo(currentIndex - page)
                else if (event.key === Qt.Key_PageDown)
                    goTo(currentIndex + page)
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    if (currentItem && !event.isAutoRepeat)
                        currentItem.clicked()
                } else
                    return
                event.accepted = true
            }

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: searchField.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            clip: true
            model: form.formState.songChoices
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: ScrollBar {}
            onContentHeightChanged: songDialog._rowsHeight = Math.max(songDialog._rowsHeight, contentHeight)
            // The rows of a fresh read arrive after the opening: the first one is current.
            onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

            Keys.onPressed: (event) => handleKey(event)

            // A search shows its first row highlighted.
            Connections {
                target: form.formState.songChoices
                function onFilterApplied() {
                    choices.currentIndex = choices.count > 0 ? 0 : -1
                    choices.positionViewAtBeginning()
                }
            }

            // qmllint disable unqualified
            delegate: ItemDelegate {
                id: choice
                required property string songId
                required property string songName
                required property string artistName
                // Already in the playlist: marked, and not added again.
                required property bool chosen

                width: ListView.view.width
                height: 48
                // The field or the list keeps the focus; the current row is the one Enter chooses.
                focusPolicy: Qt.NoFocus
                onClicked: {
                    form.formState.choose(songId)
                    songDialog.close()
                }

                FocusRing {
                    gap: -2
                    radius: 0
                    shown: choice.ListView.isCurrentItem && choices.keyboardUsed
                           && (choices.activeFocus || searchField.activeFocus)
                }

                contentItem: RowLayout {
                    spacing: 16
                    Icon {
                        name: "music_note"
                        color: Theme.secondaryIcon
                    }
                    Label {
                        Layout.fillWidth: true
                        // As in the song lists, a song without an artist shows its name alone.
                        text: choice.artistName.length > 0 ? choice.songName + " - " + choice.artistName : choice.songName
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.secondaryFontSize
                        color: choice.chosen ? Theme.secondaryText : choice.Material.foreground
                        elide: Label.ElideRight
                    }
                    Icon {
                        objectName: "chosenMark"
                        visible: choice.chosen
                        name: "check"
                        size: 20
                        color: Theme.accent
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.divider
                }
            }
            // qmllint enable unqualified
        }

        Label {
            objectName: "noSongFound"
            anchors.centerIn: choices
            visible: form.formState.songChoices.filtering && choices.count === 0
            text: "一致する曲はありません"
            color: Theme.secondaryText
            font.pixelSize: Theme.secondaryFontSize
        }
    }
}
