import QtQuick
import QtQuick.Controls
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

    ReorderableList {
        id: list
        objectName: "playlistList"
        anchors.fill: parent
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
        iconName: "add"
        toolTipText: "プレイリストの追加"
        onClicked: Navigator.open("/playlist-new")
    }
}
