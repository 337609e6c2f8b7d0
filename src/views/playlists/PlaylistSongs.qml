import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Velmora

// The songs of one playlist (route argument: its playlistId), read again every cycle so that
// changes made elsewhere show. Each row shows its entry's key by name, capo, length and note; the
// set's total length stands under the list. A tap plays the song in the playlist, a drag stores
// the new order at once, the pencil edits the playlist, the folder goes back to the playlists.
Screen {
    id: screen

    readonly property alias screenState: screenState

    PlaylistSongsState {
        id: screenState
        playlistId: screen.argumentText
        holding: list.rowDragActive
        // The cycle rests while another screen lies over this one.
        covered: screen.StackView.view !== null && screen.StackView.status !== StackView.Active
                 && screen.StackView.status !== StackView.Activating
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
        // The whole playlist on paper: its running order, then every song in its entry's key.
        SheetMenuButton {
            chordProEntries: "playlist"
            paperReady: screenState.loaded && !SheetOutput.busy
            chordProReady: screenState.loadedPlaylistId.length > 0 && !chordPro.busy
            shortcutEnabled: screen.StackView.status === StackView.Active
            onSavePdf: pdfDialog.ask(screenState.name)
            onPrintPages: SheetOutput.printPlaylist(screenState.loadedPlaylistId)
            onSaveChordProFolder: chordProFolderDialog.open()
            onSaveChordPro: chordProSaveDialog.ask(chordPro.songFileName(screenState.name, ""))
        }
    ]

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

    ChordProSaveDialog {
        id: chordProSaveDialog
        onChosen: (file, folder) => chordPro.exportPlaylist(screenState.loadedPlaylistId, file, true, folder)
    }

    ReorderableList {
        id: list
        objectName: "songList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: totalLength.visible ? totalLength.top : parent.bottom
        model: screenState.songs
        refreshing: screenState.refreshing
        onRefreshRequested: screenState.refresh()
        onMoveRequested: (oldIndex, dropIndex) => screenState.moveSong(oldIndex, dropIndex)

        // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
        // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
        // qmllint disable unqualified
        // The first song opened here begins the set's clock; the set's first song, after a pause,
        // begins it again.
        delegate: SongRow {
            required property string detail
            required property string note
            detailText: detail
            noteText: note
            onClicked: {
                SetClock.songChosen(screenState.loadedPlaylistId, index === 0)
                Navigator.open("/playlist-view", { "songId": songId, "playlistId": screenState.loadedPlaylistId })
            }
        }
        // qmllint enable unqualified
    }

    // How long the set plays.
    Label {
        id: totalLength
        objectName: "totalLength"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        padding: Theme.margin
        visible: text.length > 0
        text: screenState.totalLength
        horizontalAlignment: Text.AlignRight
        font.pixelSize: Theme.bodyFontSize
    }

    EmptyHint {
        visible: screenState.loaded && screenState.loadedPlaylistId.length > 0 && list.count === 0
        text: "このプレイリストにはまだ曲がありません。右上の鉛筆ボタンから曲を追加できます。"
    }
}
