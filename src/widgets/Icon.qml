import QtQuick

// A Material icon, named by its ligature ("music_note", "folder", "delete", ...).
Text {
    property string name
    property int size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
