import QtQuick
import QtQuick.Controls

// A round icon button of an app bar or a row; `icon.name` is not used, the Material ligature is.
ToolButton {
    id: button
    property string iconName
    property color iconColor: "white"

    contentItem: Icon {
        name: button.iconName
        color: button.enabled ? button.iconColor : "#80808080"
    }
}
