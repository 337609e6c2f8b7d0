import QtQuick
import QtQuick.Controls
import Velmora

// A round icon button of an app bar or a row; `icon.name` is not used, the Material ligature is.
// Reached by Tab; Enter presses it as Space does.
ToolButton {
    id: button
    property string iconName
    property color iconColor: Theme.textOnDark

    contentItem: Icon {
        name: button.iconName
        color: button.enabled ? button.iconColor : Theme.disabledIcon
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        radius: width / 2
        // White icons sit on the dark app bar.
        darkBand: Qt.colorEqual(button.iconColor, Theme.textOnDark)
    }
}
