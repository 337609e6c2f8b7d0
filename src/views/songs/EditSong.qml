import QtQuick
import QtQuick.Controls
import Velmora

// An existing song (route argument: its songId): the form filled once the song has been read.
// Saving writes it in its place and shows the viewer instead of this screen with "更新しました";
// the eye leaves without saving; the waste bin deletes after a confirmation. A field the user did
// not touch is written back exactly as it was read; a failed save or deletion says why and keeps
// the screen (a failed deletion closes its confirmation first).
Screen {
    id: screen

    readonly property alias screenState: screenState

    EditSongState {
        id: screenState
        songId: screen.argumentText
        onSongChanged: {
            form.songName = screenState.songName
            form.artistName = screenState.artistName
            // A source too large for the text field is not put into it; the form says so.
            form.source = screenState.sourceEditable ? screenState.source : ""
            form.setMusic(screenState.musicKey, screenState.capo, screenState.tempo, screenState.timeSignature,
                          screenState.lengthSeconds)
            if (screen.StackView.status === StackView.Active)
                form.nameField.forceFocus()
        }
        onSaved: {
            Navigator.openInPlace("/view", screenState.songId)
            Navigator.showNotice("更新しました")
        }
        onDeleted: Navigator.backToStart()
        // The question goes; the form says why the song is still there.
        onDeleteFailed: Navigator.closeDialog()
    }

    title: screenState.songName
    // The name is the first field, once the song is in the form.
    StackView.onActivated: if (screenState.loaded) form.nameField.forceFocus()
    unsavedInput: screenState.loaded && !screenState.saving && Object.keys(formEdits()).length > 0
    actions: [
        IconToolButton {
            objectName: "viewButton"
            iconName: "visibility"
            onClicked: Navigator.openInPlace("/view", screenState.songId)
        },
        IconToolButton {
            objectName: "deleteButton"
            iconName: "delete"
            onClicked: Dialogs.showConfirmDialog(screen, () => screenState.delete_())
        },
        SheetMenuButton {
            paper: false
            chordProEntries: "song"
            chordProReady: screenState.loaded && !chordPro.busy
            onSaveChordPro: chordProSaveDialog.ask(chordPro.songFileName(form.songName, form.artistName))
        }
    ]

    // What the form shows, unsaved edits included, for the save and for the file; a field the
    // user did not touch is written as it was read.
    function formEdits() {
        let edits = {}
        if (form.nameField.edited)
            edits.songName = form.songName
        if (form.artistField.edited)
            edits.artistName = form.artistName
        if (form.sourceField.edited)
            edits.source = form.source
        // The music as the form shows it where it differs from what was read.
        const music = form.music()
        const read = {
            musicKey: screenState.musicKey, capo: screenState.capo, tempo: screenState.tempo,
            timeSignature: screenState.timeSignature, lengthSeconds: screenState.lengthSeconds
        }
        for (const name in music) {
            if (music[name] !== read[name])
                edits[name] = music[name]
        }
        return edits
    }

    ChordProState {
        id: chordPro
        onExportFinished: (succeeded, message) => Navigator.showNotice(message)
    }

    ChordProSaveDialog {
        id: chordProSaveDialog
        onChosen: (file, folder) => chordPro.exportSong(screenState, screen.formEdits(), file, folder)
    }

    SongForm {
        id: form
        anchors.fill: parent
        sourceLines: 5
        // A failed save, and the stored values read as not known (this save writes what is shown).
        failureText: screenState.failureText.length > 0 && screenState.outOfRangeText.length > 0
            ? screenState.failureText + "\n" + screenState.outOfRangeText
            : screenState.failureText + screenState.outOfRangeText
        sourceNotice: screenState.sourceNotice
    }

    FloatingButton {
        objectName: "saveButton"
        iconName: "save"
        // Before the song has been read there is nothing to write back: its position is unknown.
        enabled: screenState.loaded && !screenState.saving
        onClicked: {
            if (!form.validate())
                return
            screenState.save(screen.formEdits())
        }
    }
}
