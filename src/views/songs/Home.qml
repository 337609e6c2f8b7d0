import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The song list, the start screen: every song in the library's order. A tap opens the song, a
// drag by the handle (or a long press on touch) moves it, the plus button adds one.
Page {
    id: screen

    property var argument

    readonly property alias screenState: screenState

    HomeState { id: screenState }

    header: GradientAppBar {
        title: "SONGS"
        drawer: drawer

        IconToolButton {
            objectName: "playlistsButton"
            iconName: "folder"
            onClicked: Navigator.open("/playlist")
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
        footer: Item { width: 1; height: 88 }

        delegate: ReorderableRow {
            id: row
            required property string songId
            required property string songName
            required property string artistName

            implicitHeight: 72
            onClicked: Navigator.open("/view", songId)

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
                        // Without an artist the name sits in the middle of the row.
                        visible: text.length > 0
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

    FloatingButton {
        objectName: "addButton"
        visible: screenState.writable
        iconName: "add"
        toolTipText: "曲の追加"
        onClicked: Navigator.open("/new")
    }
}
