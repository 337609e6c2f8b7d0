import QtQuick
import QtQuick.Controls
import Velmora

// The song list, the start screen: every song in the library's order. A tap opens the song, a
// drag by the handle (or a long press on touch) moves it, the plus button adds one.
Screen {
    id: screen

    readonly property alias screenState: screenState

    HomeState { id: screenState }

    title: "SONGS"
    actions: IconToolButton {
        objectName: "playlistsButton"
        iconName: "folder"
        onClicked: Navigator.open("/playlist")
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
        objectName: "songList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: problemPane.bottom
        anchors.bottom: parent.bottom
        reorderEnabled: screenState.writable
        model: screenState.songs
        refreshing: screenState.refreshing
        onRefreshRequested: screenState.refresh()
        onMoveRequested: (oldIndex, dropIndex) => screenState.moveSong(oldIndex, dropIndex)
        // Room under the last row for the floating button.
        footer: Item { width: 1; height: Theme.floatingButtonClearance }

        delegate: SongRow {
            onClicked: Navigator.open("/view", songId)
        }
    }

    EmptyHint {
        visible: screenState.loaded && screenState.problem.length === 0 && list.count === 0
        text: "曲がまだありません。右下の＋で追加するか、メニューの IMPORT／EXPORT から読み込めます。"
    }

    FloatingButton {
        objectName: "addButton"
        visible: screenState.writable
        iconName: "add"
        toolTipText: "曲の追加"
        onClicked: Navigator.open("/new")
    }
}
