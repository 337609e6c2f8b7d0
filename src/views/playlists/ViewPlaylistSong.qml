import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// One song of a playlist as a chord sheet (route argument: { songId, playlistId }), transposed by
// the entry's key shift and laid out once per window size. The arrows, the Left/Right keys and a
// swipe turn the pages; past the last page the next song of the playlist takes this screen's
// place, before the first page the previous one (at its first page). The gear opens the key dialog.
Screen {
    id: screen

    readonly property alias screenState: screenState
    readonly property alias pager: pager
    readonly property alias keyDialog: keyDialog
    readonly property alias sheet: sheet
    // The transient notice keeps clear of the page arrows.
    readonly property real noticeClearance: arrowRow.height

    function getChords() {
        sheet.keyShift = screenState.songKey
        sheet.setSourceOf(screenState)
    }

    // Past the last page the next song, once it is known to be still in the playlist.
    function setNext() {
        if (!pager.setNext())
            screenState.turnToNeighbour(true)
    }

    function setPrev() {
        if (!pager.setPrev())
            screenState.turnToNeighbour(false)
    }

    function showSongKeyDialog() {
        keyDialog.open()
    }

    // The keys reach the screen whenever the focus lies within it. It takes the focus as it comes
    // in, so that a held arrow key goes on turning in the song that replaced this one.
    focus: true
    StackView.onActivating: forceActiveFocus()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left && event.modifiers === Qt.NoModifier) {
            screen.setPrev()
            event.accepted = true
        } else if (event.key === Qt.Key_Right && event.modifiers === Qt.NoModifier) {
            screen.setNext()
            event.accepted = true
        }
    }

    ViewPlaylistSongState {
        id: screenState
        songId: screen.argumentPart("songId")
        playlistId: screen.argumentPart("playlistId")
        onLoadedChanged: if (loaded) screen.getChords()
        onNeighbourConfirmed: (argument) => Navigator.openInPlace("/playlist-view", argument)
        onNeighbourMissing: (message) => Navigator.showNotice(message)
    }

    // The sheet's pages and rows, laid out as they come into view.
    ChordSheet { id: sheet }

    title: screenState.title
    actions: [
        IconToolButton {
            objectName: "playlistSongsButton"
            iconName: "folder_open"
            // Back to the playlist's songs screen when it lies just below, rather than a second one.
            onClicked: Navigator.backToOrOpenInPlace("/playlist-songs", screenState.playlistId)
        },
        IconToolButton {
            objectName: "keyButton"
            iconName: "settings"
            onClicked: screen.showSongKeyDialog()
        }
    ]

    Flickable {
        anchors.fill: parent
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: body
            width: parent.width

            SheetPager {
                id: pager
                objectName: "pager"
                width: parent.width
                height: Math.max(0, screen.Window.height - 56 - 70)
                sheet: sheet
                fontSize: 0.03 * screen.Window.width
                pageHeight: screen.Window.height

                Label {
                    objectName: "loadFailure"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 32)
                    visible: text.length > 0
                    text: screenState.loadFailure
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Item {
                id: arrowRow
                width: parent.width
                height: 70

                Row {
                    anchors.centerIn: parent

                    IconToolButton {
                        objectName: "previousPageButton"
                        iconName: "chevron_left"
                        iconColor: "#DE000000"
                        focusPolicy: Qt.NoFocus
                        onClicked: screen.setPrev()
                    }
                    IconToolButton {
                        objectName: "nextPageButton"
                        iconName: "chevron_right"
                        iconColor: "#DE000000"
                        focusPolicy: Qt.NoFocus
                        onClicked: screen.setNext()
                    }
                }
            }
        }
    }

    KeyDialog {
        id: keyDialog
        keyState: screenState
        onSaved: Navigator.openInPlace("/playlist-view", { "songId": screenState.songId, "playlistId": screenState.playlistId })
    }
}
