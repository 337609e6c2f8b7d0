import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The side drawer of every screen: declare `CommonDrawer { id: drawer }` in the screen and hand it
// to the screen's GradientAppBar. Its entries act on whatever screen is on show. By keyboard: Tab,
// Up and Down move between the entries, Enter or Space picks one, Escape closes the drawer.
Drawer {
    id: drawer
    objectName: "commonDrawer"

    readonly property url helpAddress: "https://quillory.example/quillory/velmora/"

    // Opened from a control that the keyboard was on: the keyboard goes on in the drawer.
    property bool _byKeyboard: false
    property Item _opener: null

    function focusEntry(index) {
        const entry = entries.itemAtIndex(Math.max(0, Math.min(entries.count - 1, index)))
        if (entry)
            entry.forceActiveFocus(Qt.TabFocusReason)
    }

    focus: true
    Overlay.modal: ModalVeil {}
    onAboutToShow: {
        const item = entries.Window.activeFocusItem
        _byKeyboard = item !== null && item.visualFocus === true
        _opener = _byKeyboard ? item : null
    }
    onOpened: if (_byKeyboard) focusEntry(0)
    // Back to the control that opened it, so that Tab goes on from there.
    onClosed: {
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.TabFocusReason)
        _opener = null
    }

    width: Math.min(304, parent ? parent.width * 0.85 : 304)
    height: parent ? parent.height : 0
    padding: 0

    contentItem: ListView {
        id: entries
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        header: GradientBand {
            width: ListView.view.width
            height: 64

            Label {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Velmora"
                color: Theme.textOnDark
                font.pixelSize: Theme.titleFontSize
            }
        }

        model: [
            { label: "SONGS", run: () => Navigator.backToStart() },
            { label: "PLAYLISTS", run: () => Navigator.openInPlace("/playlist") },
            { label: "IMPORT／EXPORT", run: () => Navigator.openInPlace("/import-export") },
            { label: "設定", run: () => Navigator.openInPlace("/settings") },
            { label: "HELP", run: null }
        ]

        // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
        // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
        // qmllint disable unqualified
        delegate: ItemDelegate {
            id: entry
            required property var modelData
            required property int index

            objectName: modelData.label
            width: ListView.view.width
            height: 56
            text: modelData.label
            font.pixelSize: Theme.bodyFontSize
            leftPadding: 16
            rightPadding: 16

            contentItem: RowLayout {
                spacing: 16
                Label {
                    Layout.fillWidth: true
                    text: entry.text
                    font: entry.font
                    elide: Label.ElideRight
                }
                // An import carries on behind any screen: its progress shows here.
                Label {
                    objectName: "importProgress"
                    visible: entry.modelData.label === "IMPORT／EXPORT" && LibraryImport.importing
                    text: LibraryImport.progressText
                    font.pixelSize: Theme.captionFontSize
                    color: Theme.secondaryIcon
                }
                Icon {
                    name: "arrow_forward"
                    color: Theme.secondaryIcon
                }
            }

            Keys.onReturnPressed: entry.clicked()
            Keys.onEnterPressed: entry.clicked()
            Keys.onUpPressed: drawer.focusEntry(entry.index - 1)
            Keys.onDownPressed: drawer.focusEntry(entry.index + 1)

            FocusRing {
                gap: -2
                radius: 0
            }

            onClicked: {
                if (entry.modelData.run === null) {
                    // The drawer stays open and the screens stay as they are.
                    UrlLauncher.launch(drawer.helpAddress)
                    return
                }
                // The screen changes: the opener's focus is no longer wanted.
                drawer._opener = null
                drawer.close()
                entry.modelData.run()
            }
        }
        // qmllint enable unqualified
    }
}
