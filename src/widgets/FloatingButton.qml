import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// The round floating action button at the bottom right of a screen, in the accent colour.
RoundButton {
    id: button

    property string iconName
    property string toolTipText

    width: 56
    height: 56
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    // Above the transient notice while it is shown.
    anchors.bottomMargin: 16 + Navigator.noticeHeight
    Material.background: Material.accent
    Material.elevation: down ? 12 : 6

    contentItem: Icon {
        name: button.iconName
        color: "white"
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
