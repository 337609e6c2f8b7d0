import QtQuick
import QtQuick.Controls
import Velmora

// The song list, the start screen: every song in the library's order. A tap opens the song, a
// drag by the handle (or a long press on touch) moves it, the plus button adds one.
//
// The search (the magnifier, Ctrl+F or "/") puts a field in the app bar: the list shows only the
// songs whose name, artist or source hold every word typed, in their order, and cannot be
// reordered meanwhile. Down or Enter goes from the field to the songs found; Escape or the
// field's close button ends the search and shows the whole list where it stood before.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property bool searching: titleItem !== null
    readonly property SearchField searchField: SearchField {
        objectName: "searchField"
        width: parent ? parent.width : 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        darkBand: true
        closeButtonShown: true
        onTextChanged: screenState.songs.filterText = text
        onCloseRequested: screen.closeSearch()
        Keys.onEscapePressed: screen.closeSearch()
        Keys.onDownPressed: screen.goToResults()
        Keys.onReturnPressed: screen.goToResults()
        Keys.onEnterPressed: screen.goToResults()
    }

    // The whole list's place when the search opened: its top row and how far past its top.
    property string _topSongId: ""
    property real _topOffset: 0

    function openSearch() {
        if (!searching) {
            const top = list.indexAt(list.width / 2, list.contentY + 1)
            const row = top >= 0 ? list.itemAtIndex(top) : null
            _topSongId = row ? row.songId : ""
            _topOffset = row ? list.contentY - row.y : 0
            titleItem = searchField
            screenState.songs.prepareSearch()
        }
        searchField.forceActiveFocus()
        searchField.selectAll()
    }

    function closeSearch() {
        if (!searching)
            return
        titleItem = null
        // Showing every song again is immediate: the list is whole when the text is cleared.
        searchField.clear()
        list.forceLayout()
        const top = screenState.songs.indexOf(_topSongId)
        if (top >= 0) {
            list.positionViewAtIndex(top, ListView.Beginning)
            const bottom = list.originY + Math.max(0, list.contentHeight - list.height)
            list.contentY = Math.min(bottom, list.contentY + _topOffset)
        }
        searchButton.forceActiveFocus()
    }

    function goToResults() {
        if (list.count === 0)
            return
        list.forceActiveFocus(Qt.TabFocusReason)
        list.goTo(0)
    }

    HomeState { id: screenState }

    title: "SONGS"
    actions: [
        IconToolButton {
            id: searchButton
            objectName: "searchButton"
            iconName: "search"
            visible: !screen.searching
            onClicked: screen.openSearch()
            ToolTip.text: "検索 (Ctrl+F)"
            ToolTip.visible: hovered
            ToolTip.delay: 800
        },
        IconToolButton {
            objectName: "playlistsButton"
            iconName: "folder"
            onClicked: Navigator.open("/playlist")
        }
    ]

    Shortcut {
        sequences: ["Ctrl+F", "/"]
        enabled: screen.StackView.status === StackView.Active
        onActivated: screen.openSearch()
    }
    // Escape on the songs found ends the search too.
    Keys.onEscapePressed: (event) => {
        event.accepted = screen.searching
        screen.closeSearch()
    }

    // The screen's comings and goings: a notice for a failed store, a read again when uncovered.
    Connections {
        target: screenState
        function onNoticeRequested(text) { Navigator.showNotice(text) }
    }
    StackView.onActivated: screenState.uncovered()

    // A new search shows its songs from the top.
    Connections {
        target: screenState.songs
        function onModelReset() { list.positionViewAtBeginning() }
    }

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
        // A part of the list has no order of its own to change.
        reorderEnabled: screenState.writable && !screenState.songs.filtering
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
                 && !screenState.songs.filtering
        text: "曲がまだありません。右下の＋で追加するか、メニューの IMPORT／EXPORT から読み込めます。"
    }

    Label {
        objectName: "noSongFound"
        anchors.centerIn: list
        visible: screenState.songs.filtering && list.count === 0
        text: "一致する曲はありません"
        color: Theme.secondaryText
        font.pixelSize: Theme.bodyFontSize
    }

    FloatingButton {
        objectName: "addButton"
        visible: screenState.writable
        iconName: "add"
        toolTipText: "曲の追加"
        onClicked: Navigator.open("/new")
    }
}
