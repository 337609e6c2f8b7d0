import QtQuick
import QtQuick.Controls
import Velmora

// What to do first, in the middle of a list that has no row yet. The list screens show it once
// their rows are read and there are none, and hide it as soon as there is a row.
// Japanese may break between any two characters, which would leave the end of a sentence alone on
// the last line (「す。」). A hint that does not fit on one line is broken between its phrases (after
// 。, 、, ！, ？) instead: as many whole phrases on each line as fit, each line centred. A phrase
// wider than the hint is wrapped as any text.
Label {
    id: hint

    objectName: "emptyHint"
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, 420)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: Theme.secondaryText
    font.pixelSize: Theme.bodyFontSize

    // The width of each line, its phrases packed as above; empty when the text is wrapped as it
    // comes (one line, or a phrase too wide).
    readonly property var lineWidths: {
        const room = width
        if (room <= 0 || metrics.advanceWidth(text) <= room)
            return []
        const phrases = text.match(/[^。、！？]+[。、！？]*|[。、！？]+/g) || []
        const widths = []
        let line = ""
        for (const phrase of phrases) {
            if (line.length > 0 && metrics.advanceWidth(line + phrase) > room) {
                widths.push(metrics.advanceWidth(line))
                line = phrase
            } else {
                line += phrase
            }
        }
        widths.push(metrics.advanceWidth(line))
        return widths.every(lineWidth => lineWidth <= room) ? widths : []
    }

    // Laid out again with the new plan, whichever of the two followed a new width first.
    onLineWidthsChanged: forceLayout()

    FontMetrics {
        id: metrics
        font: hint.font
    }

    // A line ends where its planned phrases end, and is centred as it is.
    onLineLaidOut: (line) => {
        const planned = line.number < lineWidths.length ? lineWidths[line.number] : -1
        if (planned < 0)
            return
        // A little slack for rounding; less than any character's width.
        const lineWidth = Math.min(line.width, planned + 2)
        line.x += (line.width - lineWidth) / 2
        line.width = lineWidth
    }
}
