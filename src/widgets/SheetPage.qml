import QtQuick
import QtQuick.Controls
import Velmora

// One page of the chord sheet: its rows in line order, in a left-aligned column that scrolls
// vertically when it is taller than the page. The page asks for `pageHeight`; a lower page area
// holds it shorter and the rows scroll within it.
ListView {
    id: page

    // Rows as ChordSourceUtil.generateChordList gives them.
    property var rows: []
    property real fontSize: 16
    property real pageHeight: 0

    // A list view builds the rows in sight at once and the others, up to the buffer, in the frames
    // after: a page of a few hundred rows is complete before it is turned to, and a page of a
    // hundred thousand rows cannot freeze the window.
    readonly property real _bufferRows: 500

    implicitHeight: pageHeight
    model: rows
    cacheBuffer: Math.max(0, Math.min(rows.length, _bufferRows) * 3 * fontSize)
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    currentIndex: -1
    reuseItems: false
    clip: true

    ScrollBar.vertical: ScrollBar {}

    delegate: Loader {
        id: row

        required property var modelData

        width: ListView.view.width
        sourceComponent: modelData.kind === "bars" ? barsRow
                       : modelData.kind === "comment" ? commentRow : textRow

        Component {
            id: barsRow
            ChordTable {
                bars: row.modelData.bars
                fontSize: page.fontSize
            }
        }
        Component {
            id: commentRow
            SheetComment {
                text: row.modelData.text
                fontSize: page.fontSize
            }
        }
        Component {
            id: textRow
            TextTeble {
                text: row.modelData.text
                fontSize: page.fontSize
            }
        }
    }
}
