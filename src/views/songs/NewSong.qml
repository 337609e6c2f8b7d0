import QtQuick
import QtQuick.Controls
import Velmora

// A new song: the empty form; saving stores it at the top of the library and returns to a fresh
// song list with "追加しました". A failed save says why and keeps what was typed.
Page {
    id: screen

    property var argument

    NewSongState {
        id: screenState
        onSaved: {
            Navigator.backToStart()
            Navigator.showNotice("追加しました")
        }
    }

    header: GradientAppBar {
        title: "曲の追加"
        drawer: drawer

        IconToolButton {
            objectName: "songsButton"
            iconName: "music_note"
            onClicked: Navigator.backToStart()
        }
    }

    CommonDrawer { id: drawer }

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
            if (form.validate())
                screenState.save(form.songName, form.artistName, form.source)
        }
    }
}
