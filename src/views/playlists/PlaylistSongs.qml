import QtQuick
import Velmora

// The songs of one playlist (route argument: its playlistId), read again every cycle so that
// changes made elsewhere show. A tap plays the song in the playlist, a drag stores the new order
// at once, the pencil edits the playlist, the folder goes back to the playlists.
Screen {
    id: screen

    readonly property alias screenState: screenState

    PlaylistSongsState {
        id: screenState
        playlistId: screen.argumentText
        holding: list.rowDragActive
    }
    Connections {
        target: screenState
        function onNoticeRequested(text) { Navigator.showNotice(text) }
    }

    title: screenState.name
    actions: [
        IconToolButton {
            objectName: "playlistsButton"
            iconName: "folder"
            onClicked: Navigator.openInPlace("/playlist")
        },
        IconToolButton {
            objectName: "editButton"
            iconName: "edit"
            onClicked: Navigator.open("/playlist-edit", screenState.playlistId)
        }
    ]

    ReorderableList {
        id: list
        objectName: "songList"
        anchors.fill: parent
        model: screenState.songs
        refreshing: screenState.refreshing
        onRefreshRequested: screenState.refresh()
        onMoveRequested: (oldIndex, dropIndex) => screenState.moveSong(oldIndex, dropIndex)

        // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
        // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
        // qmllint disable unqualified
        delegate: SongRow {
            onClicked: Navigator.open("/playlist-view", { "songId": songId, "playlistId": screenState.loadedPlaylistId })
        }
        // qmllint enable unqualified
    }

    EmptyHint {
        visible: screenState.loaded && screenState.loadedPlaylistId.length > 0 && list.count === 0
        text: "このプレイリストにはまだ曲がありません。右上の鉛筆ボタンから曲を追加できます。"
    }
}
