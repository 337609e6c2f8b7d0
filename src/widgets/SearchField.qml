import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// The field of a song search: a magnifier at its start, a clear button at its end. The button
// empties the field, or, with `closeButtonShown`, is always there and asks for the search to end
// (`closeRequested`), as the song list's field in the app bar does. On the dark app bar set
// `darkBand`.
TextField {
    id: field

    property bool darkBand: false
    property bool closeButtonShown: false
    readonly property alias clearButton: clearButton

    signal closeRequested()

    placeholderText: "曲名・アーティスト名・コードで検索"
    selectByMouse: true
    inputMethodHints: Qt.ImhNoPredictiveText
    leftPadding: 36
    rightPadding: clearButton.visible ? clearButton.width + 4 : 8
    // Off the band the field follows the application's form.
    Material.theme: darkBand || Theme.dark ? Material.Dark : Material.Light
    placeholderTextColor: darkBand ? Theme.hintTextOnDark : Theme.hintText
    Material.accent: darkBand ? Theme.textOnDark : Theme.accent

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 22
        color: field.darkBand ? Theme.textOnDark : Theme.secondaryIcon
    }

    IconToolButton {
        id: clearButton
        objectName: "clearSearchButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: field.closeButtonShown || field.text.length > 0
        iconName: "close"
        iconColor: field.darkBand ? Theme.textOnDark : Theme.secondaryIcon
        // The keyboard closes the search by Escape; the button is for the pointer.
        focusPolicy: Qt.NoFocus
        ToolTip.text: field.closeButtonShown ? "検索を閉じる" : "クリア"
        ToolTip.visible: hovered
        ToolTip.delay: 800
        onClicked: {
            if (field.closeButtonShown) {
                field.closeRequested()
            } else {
                field.clear()
                field.forceActiveFocus()
            }
        }
    }

    FocusRing { darkBand: field.darkBand }
}
