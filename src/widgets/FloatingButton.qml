import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// The round floating action button at the bottom right of a screen, in the accent colour.
RoundButton {
    id: button

    property string iconName
    property string toolTipText

    width: Theme.floatingButtonSize
    height: Theme.floatingButtonSize
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: Theme.margin
    // Above the transient notice while it is shown.
    anchors.bottomMargin: Theme.margin + Navigator.noticeHeight
    Material.background: Theme.floatingButton
    Material.elevation: down ? 12 : 6

    contentItem: Icon {
        name: button.iconName
        color: Theme.iconOnFloatingButton
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        radius: width / 2
    }

    ToolTip.text: toolTipText
    // Also while the keyboard is on it, so that its meaning shows without a mouse.
    ToolTip.visible: toolTipText.length > 0 && (hovered || visualFocus)
    ToolTip.delay: 500
}
