import QtQuick
import QtQuick.Controls
import Velmora

// What to do first, in the middle of a list that has no row yet. The list screens show it once
// their rows are read and there are none, and hide it as soon as there is a row.
Label {
    objectName: "emptyHint"
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, 420)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: Theme.secondaryText
    font.pixelSize: Theme.bodyFontSize
}
