import QtQuick
import QtQuick.Controls
import Velmora

// The app bar's ⋮ button and its menu of what a screen's sheets can become: "PDF に保存" and
// "印刷" (`paper`), and the ChordPro entries (`chordProEntries`: "song" gives "ChordPro に保存",
// "playlist" gives one file per song and one file for all). The entries only signal; the screen
// does the work. What a screen offers is fixed when it is made; the entries it does not offer are
// left out of the menu, not hidden in it, so that the keys move over the offered ones only.
// Ctrl+P opens the menu while `shortcutEnabled` (the screen is the one on top).
IconToolButton {
    id: button

    property bool paper: true
    property string chordProEntries: ""
    // Whether the entries can be used now (what they need has been read, nothing is being written).
    property bool paperReady: false
    property bool chordProReady: false
    property bool shortcutEnabled: false

    signal savePdf()
    signal printPages()
    signal saveChordPro()
    signal saveChordProFolder()

    readonly property alias menu: moreMenu

    objectName: "moreButton"
    iconName: "more_vert"
    onClicked: moreMenu.open()

    Shortcut {
        sequence: "Ctrl+P"
        enabled: button.paper && button.shortcutEnabled
        onActivated: moreMenu.open()
    }

    Menu {
        id: moreMenu
        objectName: "moreMenu"
        y: button.height
        // As wide as its longest entry (Material's menu keeps a fixed width and cuts the rest), but
        // no wider than the window.
        width: {
            let widest = implicitWidth - leftPadding - rightPadding
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth)
            return Math.min(widest + leftPadding + rightPadding, button.Window.width - 2 * Theme.margin)
        }

        MenuItem {
            id: savePdfItem
            objectName: "savePdfItem"
            text: "PDF に保存"
            enabled: button.paperReady
            onTriggered: button.savePdf()
        }
        MenuItem {
            id: printItem
            objectName: "printItem"
            text: "印刷"
            enabled: button.paperReady
            onTriggered: button.printPages()
        }
        MenuItem {
            id: chordProSaveItem
            objectName: "chordProSaveItem"
            text: "ChordPro に保存"
            enabled: button.chordProReady
            onTriggered: button.saveChordPro()
        }
        MenuItem {
            id: chordProFolderItem
            objectName: "chordProFolderItem"
            text: "ChordPro に保存（1 曲 1 ファイル）"
            enabled: button.chordProReady
            onTriggered: button.saveChordProFolder()
        }
        MenuItem {
            id: chordProFileItem
            objectName: "chordProFileItem"
            text: "ChordPro に保存（1 ファイル）"
            enabled: button.chordProReady
            onTriggered: button.saveChordPro()
        }
    }

    Component.onCompleted: {
        const offered = new Set()
        if (paper) {
            offered.add(savePdfItem)
            offered.add(printItem)
        }
        if (chordProEntries === "song")
            offered.add(chordProSaveItem)
        else if (chordProEntries === "playlist") {
            offered.add(chordProFolderItem)
            offered.add(chordProFileItem)
        }
        for (let i = moreMenu.count - 1; i >= 0; --i) {
            if (!offered.has(moreMenu.itemAt(i)))
                moreMenu.removeItem(moreMenu.itemAt(i))
        }
    }
}
