import QtQuick
import QtQuick.Controls
import Velmora

// One page of the chord sheet: its rows in line order, in a left-aligned column that scrolls
// vertically when it is taller than the page. The page asks for `pageHeight`; a lower page area
// holds it shorter and the rows scroll within it.
Flickable {
    id: page

    // Rows as ChordSourceUtil.generateChordList gives them.
    property var rows: []
    property real fontSize: 16
    property real pageHeight: 0

    implicitHeight: pageHeight
    contentWidth: width
    contentHeight: column.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: page.width

        Repeater {
            model: page.rows

            Loader {
                required property var modelData
                width: column.width
                sourceComponent: modelData.kind === "bars" ? chordTable
                               : modelData.kind === "comment" ? comment : textTeble

                Component {
                    id: chordTable
                    ChordTable {
                        bars: modelData.bars
                        fontSize: page.fontSize
                    }
                }
                Component {
                    id: comment
                    SheetComment {
                        text: modelData.text
                        fontSize: page.fontSize
                    }
                }
                Component {
                    id: textTeble
                    TextTeble {
                        text: modelData.text
                        fontSize: page.fontSize
                    }
                }
            }
        }
    }
}
