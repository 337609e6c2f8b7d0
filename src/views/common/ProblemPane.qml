import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// What is wrong with the library or its reading, across the top of a list screen, instead of a
// list that looks empty. It takes no room while there is nothing to say.
Pane {
    id: pane
    objectName: "problemPane"

    property string text

    visible: text.length > 0
    height: visible ? implicitHeight : 0
    padding: Theme.margin
    Material.background: Theme.problemBackground

    Label {
        objectName: "problemText"
        width: parent.width
        text: pane.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.problemText
        font.pixelSize: Theme.secondaryFontSize
    }
}
