import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Every playlist in its stored order. A tap opens its songs, a drag by the handle (or a long
// press on touch) moves it, the plus button makes a new one, the music note goes back to the songs.
Screen {
    id: screen

    readonly property alias screenState: screenState

    PlaylistAllState { id: screenState }

    title: "PLAYLISTS"
    actions: IconToolButton {
        objectName: "songsButton"
        iconName: "music_note"
        onClicked: Navigator.backToStart()
    }

    // The screen's comings and goings: a notice for a failed store, a read again when uncovered.
    Connections {
        target: screenState
        function onNoticeRequested(text) { Navigator.showNotice(text) }
    }
    StackView.onActivated: screenState.uncovered()

    ProblemPane {
        id: problemPane
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        text: screenState.problem
    }

    ReorderableList {
        id: list
        objectName: "playlistList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: problemPane.bottom
        anchors.bottom: parent.bottom
        reorderEnabled: screenState.writable
        model: screenState.playlists
        refreshing: screenState.refreshing
        onRefreshRequested: screenState.refresh()
        onMoveRequested: (oldIndex, dropIndex) => screenState.movePlaylist(oldIndex, dropIndex)
        // Room under the last row for the floating button.
        footer: Item { width: 1; height: Theme.floatingButtonClearance }

        delegate: ReorderableRow {
            id: row
            required property string playlistId
            required property string name

            onClicked: Navigator.open("/playlist-songs", playlistId)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.margin
                spacing: 32

                Icon {
                    name: "folder"
                    color: Theme.secondaryIcon
                }
                Label {
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.bodyFontSize
                    elide: Label.ElideRight
                }
            }
        }
    }

    EmptyHint {
        visible: screenState.loaded && screenState.problem.length === 0 && list.count === 0
        text: "プレイリストがまだありません。右下の＋で作成できます。"
    }

    FloatingButton {
        objectName: "addButton"
        visible: screenState.writable
        iconName: "add"
        toolTipText: "プレイリストの追加"
        onClicked: Navigator.open("/playlist-new")
    }
}
