import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// Every playlist in its stored order. A tap opens its songs, a drag by the handle (or a long
// press on touch) moves it, the plus button makes a new one, the music note goes back to the songs.
Page {
    id: screen

    property var argument
    readonly property alias screenState: screenState

    PlaylistAllState { id: screenState }

    header: GradientAppBar {
        title: "PLAYLISTS"
        drawer: drawer

        IconToolButton {
            objectName: "songsButton"
            iconName: "music_note"
            onClicked: Navigator.backToStart()
        }
    }

    CommonDrawer { id: drawer }

    // The screen's comings and goings: a notice for a failed store, a read again when uncovered.
    Connections {
        target: screenState
        function onNoticeRequested(text) { Navigator.showNotice(text) }
    }
    StackView.onActivated: screenState.uncovered()

    // What is wrong with the library or its reading, instead of a list that looks empty.
    Pane {
        id: problemPane
        objectName: "problemPane"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: screenState.problem.length > 0
        height: visible ? implicitHeight : 0
        padding: 16
        Material.background: "#FFEBEE"

        Label {
            objectName: "problemText"
            width: parent.width
            text: screenState.problem
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#B71C1C"
            font.pixelSize: 14
        }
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
        footer: Item { width: 1; height: 88 }

        delegate: ReorderableRow {
            id: row
            required property string playlistId
            required property string name

            onClicked: Navigator.open("/playlist-songs", playlistId)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                spacing: 32

                Icon {
                    name: "folder"
                    color: "#8A000000"
                }
                Label {
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    elide: Label.ElideRight
                }
            }
        }
    }

    FloatingButton {
        objectName: "addButton"
        visible: screenState.writable
        iconName: "add"
        toolTipText: "プレイリストの追加"
        onClicked: Navigator.open("/playlist-new")
    }
}
