import QtQuick
import QtQuick.Controls
import Velmora

// One song as a chord sheet (route argument: its songId), untransposed, laid out for the window's
// size (again whenever the size has settled at a new one). Arrow buttons and the Left/Right keys
// turn the pages.
Screen {
    id: screen

    readonly property alias sheet: sheet
    // The transient notice keeps clear of the page arrows.
    readonly property real noticeClearance: arrowRow.height

    // The sheet is read into pages once, when the song has been read.
    function getChords() {
        sheet.setSourceOf(screenState)
    }

    // The keys reach the screen whenever the focus lies within it. It takes the focus whenever it
    // comes on top, so the arrow keys turn pages without a click into the sheet first.
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left) {
            pager.setPrev()
            event.accepted = true
        } else if (event.key === Qt.Key_Right) {
            pager.setNext()
            event.accepted = true
        }
    }

    ViewSongState {
        id: screenState
        songId: screen.argumentText
        onSongChanged: if (screenState.loaded) screen.getChords()
    }

    // The sheet's pages and rows, laid out as they come into view; never transposed here.
    ChordSheet { id: sheet }

    title: screenState.title
    actions: [
        IconToolButton {
            objectName: "songsButton"
            iconName: "music_note"
            onClicked: Navigator.backToStart()
        },
        IconToolButton {
            objectName: "editButton"
            iconName: "edit"
            onClicked: Navigator.open("/edit", screenState.songId)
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
                        onClicked: pager.setPrev()
                    }
                    IconToolButton {
                        objectName: "nextPageButton"
                        iconName: "chevron_right"
                        iconColor: "#DE000000"
                        focusPolicy: Qt.NoFocus
                        onClicked: pager.setNext()
                    }
                }
            }
        }
    }
}
