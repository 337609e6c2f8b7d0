import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The songs of one playlist (route argument: its playlistId), read again every cycle so that
// changes made elsewhere show. A tap plays the song in the playlist, a drag stores the new order
// at once, the pencil edits the playlist, the folder goes back to the playlists.
Page {
    id: screen

    property var argument
    readonly property alias screenState: screenState

    PlaylistSongsState {
        id: screenState
        playlistId: screen.argument === undefined || screen.argument === null ? "" : String(screen.argument)
        holding: list.rowDragActive
    }
    Connections {
        target: screenState
        function onNoticeRequested(text) { Navigator.showNotice(text) }
    }

    header: GradientAppBar {
        title: screenState.name
        drawer: drawer

        IconToolButton {
            objectName: "playlistsButton"
            iconName: "folder"
            onClicked: Navigator.openInPlace("/playlist")
        }
        IconToolButton {
            objectName: "editButton"
            iconName: "edit"
            onClicked: Navigator.open("/playlist-edit", screenState.playlistId)
        }
    }

    CommonDrawer { id: drawer }

    ReorderableList {
        id: list
        objectName: "songList"
        anchors.fill: parent
        model: screenState.songs
        refreshing: screenState.refreshing
        onRefreshRequested: screenState.refresh()
        onMoveRequested: (oldIndex, dropIndex) => screenState.moveSong(oldIndex, dropIndex)

        delegate: ReorderableRow {
            id: row
            required property string songId
            required property string songName
            required property string artistName

            implicitHeight: 72
            onClicked: Navigator.open("/playlist-view", { "songId": songId, "playlistId": screenState.loadedPlaylistId })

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
            }
        }
    }
}
