import QtQuick
import Velmora

// A new playlist: its name and its songs, chosen one at a time from the library. Saving stores it
// and shows the playlist list instead of this screen with "追加しました"; the folder leaves
// without saving. A failed save says why and keeps the screen with the name and the songs.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias form: form

    NewSNewPlaylistState {
        id: screenState
        onSaved: {
            Navigator.openInPlace("/playlist")
            Navigator.showNotice("追加しました")
        }
    }

    title: "プレイリストの追加"
    actions: IconToolButton {
        objectName: "playlistsButton"
        iconName: "folder"
        onClicked: Navigator.openInPlace("/playlist")
    }

    PlaylistForm {
        id: form
        anchors.fill: parent
        formState: screenState
        // Every opening reads the library afresh.
        onSongDialogOpening: screenState.loadSongChoices()
        failureText: screenState.failureText
    }

    FloatingButton {
        objectName: "saveButton"
        iconName: "save"
        enabled: !screenState.saving
        onClicked: {
            if (form.validate())
                screenState.save(form.name)
        }
    }
}
