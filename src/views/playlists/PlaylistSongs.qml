import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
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
        },
        IconToolButton {
            id: moreButton
            objectName: "moreButton"
            iconName: "more_vert"
            onClicked: moreMenu.open()

            // The whole playlist on paper: its running order, then every song in its entry's key.
            Menu {
                id: moreMenu
                objectName: "moreMenu"
                y: parent.height
                MenuItem {
                    objectName: "savePdfItem"
                    text: "PDF に保存"
                    enabled: screenState.loaded && !SheetOutput.busy
                    onTriggered: pdfDialog.ask(screenState.name)
                }
                MenuItem {
                    objectName: "printItem"
                    text: "印刷"
                    enabled: screenState.loaded && !SheetOutput.busy
                    onTriggered: SheetOutput.printPlaylist(screenState.loadedPlaylistId)
                }
                MenuItem {
                    objectName: "chordProFolderItem"
                    text: "ChordPro に保存（1 曲 1 ファイル）"
                    enabled: screenState.loadedPlaylistId.length > 0 && !chordPro.busy
                    onTriggered: chordProFolderDialog.open()
                }
                MenuItem {
                    objectName: "chordProFileItem"
                    text: "ChordPro に保存（1 ファイル）"
                    enabled: screenState.loadedPlaylistId.length > 0 && !chordPro.busy
                    onTriggered: {
                        // One file name inside the folder's URL: "#" or "%" in it is no fragment or escape.
                        chordProSaveDialog.selectedFile = chordProSaveDialog.currentFolder + "/"
                            + encodeURIComponent(chordPro.songFileName(screenState.name, ""))
                        chordProSaveDialog.open()
                    }
                }
            }
        }
    ]

    // Ctrl+P opens the menu of the paper actions, wherever the focus lies in this screen.
    Shortcut {
        sequence: "Ctrl+P"
        enabled: screen.StackView.status === StackView.Active
        onActivated: moreMenu.open()
    }

    PdfFileDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        onChosen: (file, folder) => SheetOutput.savePlaylist(file, folder, screenState.loadedPlaylistId)
    }

    // The pages of a set list take a moment: how far they are, over the top of the list.
    ProgressBar {
        objectName: "pdfProgress"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        visible: SheetOutput.busy
        from: 0
        to: 1
        value: SheetOutput.progress
        indeterminate: SheetOutput.progress <= 0
    }

    // The playlist's songs, each in its entry's key.
    ChordProState {
        id: chordPro
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    FolderDialog {
        id: chordProFolderDialog
        objectName: "chordProFolderDialog"
        title: "ChordPro の書き出し先"
        acceptLabel: "書き出し"
        rejectLabel: "キャンセル"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: chordPro.exportPlaylist(screenState.loadedPlaylistId, selectedFolder, false)
    }

    FileDialog {
        id: chordProSaveDialog
        objectName: "chordProSaveDialog"
        title: "ChordPro に保存"
        fileMode: FileDialog.SaveFile
        acceptLabel: "保存"
        rejectLabel: "キャンセル"
        nameFilters: ["ChordPro (*.chordpro *.cho)"]
        defaultSuffix: "chordpro"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        // A typed name comes back relative to the folder shown.
        onAccepted: chordPro.exportPlaylist(screenState.loadedPlaylistId, selectedFile, true, currentFolder)
    }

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
        // The first song opened here begins the set's clock.
        delegate: SongRow {
            onClicked: {
                SetClock.songChosen(screenState.loadedPlaylistId)
                Navigator.open("/playlist-view", { "songId": songId, "playlistId": screenState.loadedPlaylistId })
            }
        }
        // qmllint enable unqualified
    }

    EmptyHint {
        visible: screenState.loaded && screenState.loadedPlaylistId.length > 0 && list.count === 0
        text: "このプレイリストにはまだ曲がありません。右上の鉛筆ボタンから曲を追加できます。"
    }
}
