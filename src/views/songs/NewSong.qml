import QtQuick
import QtQuick.Controls
import Velmora

// A new song: the empty form; saving stores it at the top of the library and returns to a fresh
// song list with "追加しました". A failed save says why and keeps what was typed.
Screen {
    id: screen

    NewSongState {
        id: screenState
        onSaved: {
            Navigator.backToStart()
            Navigator.showNotice("追加しました")
        }
    }

    title: "曲の追加"
    // Anything typed, or music chosen, is kept from a careless back.
    unsavedInput: !screenState.saving && (form.songName.length > 0 || form.artistName.length > 0
        || form.source.length > 0 || form.hasMusic)
    // The name is typed first.
    StackView.onActivated: form.nameField.forceFocus()
    actions: IconToolButton {
        objectName: "songsButton"
        iconName: "music_note"
        onClicked: Navigator.backToStart()
    }

    SongForm {
        id: form
        anchors.fill: parent
        sourceLines: 10
        failureText: screenState.failureText
    }

    FloatingButton {
        objectName: "saveButton"
        iconName: "save"
        enabled: !screenState.saving
        onClicked: {
            if (!form.validate())
                return
            const fields = form.music()
            fields.songName = form.songName
            fields.artistName = form.artistName
            fields.source = form.source
            screenState.save(fields)
        }
    }
}
