import QtQuick
import QtQuick.Controls
import Velmora

// textTeble: a text row of the chord sheet — the line exactly as written, in a box with a 1-pixel
// frame and 5 pixels of inner margin, spanning the page width. An empty line is an empty box
// one text line high.
Rectangle {
    id: textTeble

    property string text
    property real fontSize: 16

    implicitHeight: label.implicitHeight + 2 * (border.width + 5)
    color: "transparent"
    border.color: Theme.sheetBorder
    border.width: 1

    Label {
        id: label
        x: textTeble.border.width + 5
        width: textTeble.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        text: textTeble.text
        textFormat: Text.PlainText
        // Looking for word boundaries takes time that grows with the square of an unbroken run: a
        // line as long as a book is wrapped anywhere instead, so it cannot freeze the window.
        wrapMode: text.length > 4000 ? Text.WrapAnywhere : Text.WrapAtWordBoundaryOrAnywhere
        font.pixelSize: Math.max(1, Math.round(textTeble.fontSize))
    }
}
