import QtQuick
import Velmora

// An existing playlist (route argument: its playlistId): its name and songs once read. Saving
// writes them in its place and closes this screen with "更新しました"; the open folder shows the
// playlist's songs instead without saving; the waste bin deletes after a confirmation. A failed
// save or deletion says why and keeps the screen with the typed name and the chosen songs (a
// failed deletion closes its confirmation first).
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias form: form

    EditPlaylistState {
        id: screenState
        playlistId: screen.argumentText
        onDeleted: Navigator.closeToBottom()
        // The question goes; the form says why the playlist is still there.
        onDeleteFailed: Navigator.closeDialog()
        // The name field shows the stored name again whenever the chosen songs change, unless the
        // user has typed a name of their own: that is kept.
        onRefreshed: {
            if (!form.nameField.edited)
                form.name = name
        }
        onSaved: {
            Navigator.showNotice("更新しました")
            Navigator.close()
        }
    }

    title: screenState.name
    actions: [
        IconToolButton {
            objectName: "playlistSongsButton"
            iconName: "folder_open"
            onClicked: Navigator.openInPlace("/playlist-songs", screenState.loadedPlaylistId)
        },
        IconToolButton {
            objectName: "deleteButton"
            iconName: "delete"
            onClicked: Dialogs.showConfirmDialog(screen, () => screenState.delete_())
        }
    ]

    PlaylistForm {
        id: form
        anchors.fill: parent
        formState: screenState
        failureText: screenState.failureText
    }

    FloatingButton {
        objectName: "saveButton"
        iconName: "save"
        // Before the playlist has been read there is nothing to write back.
        enabled: screenState.canSave && !screenState.saving
        onClicked: {
            if (form.validate())
                screenState.save(form.name, form.nameField.edited)
        }
    }
}
