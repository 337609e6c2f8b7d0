import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// A short labelled field of the song form's music (the tempo, the length): one line, empty for
// none; its label turns red when the form's check found its text no value (`errorText`, which the
// form says under all its music fields).
ColumnLayout {
    id: field

    property string label
    property string placeholder
    property int inputHints: Qt.ImhNone
    property int maximumLength: 8
    property alias text: input.text
    property string errorText: ""
    readonly property alias input: input

    spacing: 4

    Label {
        text: field.label
        font.pixelSize: 16
        color: field.errorText.length > 0 ? Theme.fieldError : field.Material.secondaryTextColor
    }

    TextField {
        id: input
        Layout.fillWidth: true
        placeholderText: field.placeholder
        inputMethodHints: field.inputHints
        maximumLength: field.maximumLength
        selectByMouse: true
        Accessible.name: field.label
    }

}
