import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Velmora

// A raised, pill-shaped button with its own fill, outline and text colours. Enter presses it as
// Space does.
Button {
    id: button

    property color fillColor: Theme.surface
    property color textColor: Theme.textOnSurface
    property color outlineColor: Theme.transparent

    Material.elevation: down ? 8 : 2
    leftPadding: Theme.margin
    rightPadding: Theme.margin

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        radius: height / 2
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 36
        radius: height / 2
        color: button.fillColor
        border.color: button.outlineColor
        border.width: button.outlineColor.a > 0 ? 1 : 0

        layer.enabled: true
        layer.effect: ElevationEffect {
            // The effect is a component of this file; the 6.4 linter cannot see its ids from there.
            elevation: button.Material.elevation // qmllint disable unqualified
        }

        Ripple {
            clipRadius: height / 2
            width: parent.width
            height: parent.height
            pressed: button.pressed
            anchor: button
            active: button.down || button.visualFocus || button.hovered
            color: button.Material.rippleColor
        }
    }
}
