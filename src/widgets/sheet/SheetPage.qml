import QtQuick
import QtQuick.Controls
import Velmora

// One page of the chord sheet: its rows in line order, in a left-aligned column that scrolls
// vertically when it is taller than the page. The page asks for `pageHeight`; a lower page area
// holds it shorter and the rows scroll within it. A new font size lays the rows out again and
// keeps the row at the top where it was. The first page is headed by what the sheet says of its
// key, capo, tempo and time signature (ChordSheet.heading) and by `firstPageNote`.
ListView {
    id: page

    property ChordSheet sheet: null
    property int pageIndex: 0
    property real fontSize: 16
    property real pageHeight: 0
    // Shown under the heading of the first page; one line.
    property string firstPageNote: ""

    // The font size the rows are laid out at: fontSize, once the page has taken it up.
    property real _laidOutFontSize: 0
    readonly property real _fontSize: _laidOutFontSize > 0 ? _laidOutFontSize : fontSize
    // A list view builds the rows in sight at once and the others, up to the buffer, in the frames
    // after: a page of a few hundred rows is complete before it is turned to, and a page of a
    // hundred thousand rows cannot freeze the window.
    readonly property real _bufferRows: 500

    // True for the moment of a new font size: the rows out of sight are let go first, so that the
    // rows in sight are laid out and drawn in the next frame alone (a zoom answers at once); the
    // others are built again in the frames after.
    property bool _trimmed: false

    function _relayout() {
        if (_laidOutFontSize === fontSize)
            return
        const top = _atTop ? -1 : indexAt(width / 2, contentY + 1)
        const wasAtTop = _atTop
        _trimmed = true
        forceLayout()
        _laidOutFontSize = fontSize
        if (top > 0) {
            forceLayout()
            positionViewAtIndex(top, ListView.Beginning)
        } else if (wasAtTop) {
            forceLayout()
            showTop()
        }
        _trimmed = false
    }

    onFontSizeChanged: _relayout()
    Component.onCompleted: _relayout()

    // Whether the page shows its top (the heading whole).
    readonly property bool _atTop: contentY <= originY + 0.5

    // Shows the page from its top, the heading whole.
    function showTop() {
        contentY = originY
    }

    implicitHeight: pageHeight
    model: SheetRowModel {
        sheet: page.sheet
        pageIndex: page.pageIndex
    }
    cacheBuffer: _trimmed ? 0 : Math.max(0, Math.min(count, _bufferRows) * 3 * _fontSize)
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    currentIndex: -1
    reuseItems: false
    clip: true

    ScrollBar.vertical: ScrollBar {}

    readonly property bool _headed: pageIndex === 0 && sheet !== null
        && (sheet.heading.length > 0 || firstPageNote.length > 0)
    header: _headed ? headingBlock : null

    // The heading reaches this file's ids as the rows do (see the delegate below).
    // qmllint disable unqualified
    Component {
        id: headingBlock
        Column {
            // The heading grows as its texts are laid out (and with the font): a page shown from
            // its top stays there, rather than keeping its first row in place and sliding the key
            // line out of sight above.
            property real _shownHeight: 0
            onHeightChanged: {
                const grown = height - _shownHeight
                _shownHeight = height
                if (!page.moving && page.contentY <= page.originY + Math.max(0, grown) + 0.5)
                    page.showTop()
            }
            width: page.width
            topPadding: Math.round(0.25 * page._fontSize)
            bottomPadding: Math.round(0.35 * page._fontSize)
            spacing: Math.round(0.15 * page._fontSize)

            Label {
                objectName: "sheetHeading"
                width: parent.width
                visible: text.length > 0
                text: page.sheet ? page.sheet.heading : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.sheetHeading
                font.pixelSize: Math.max(1, Math.round(Theme.sheetHeadingScale * page._fontSize))
            }
            Label {
                objectName: "firstPageNote"
                width: parent.width
                visible: text.length > 0
                text: page.firstPageNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.sheetChord
                font.bold: true
                font.pixelSize: Math.max(1, Math.round(Theme.sheetHeadingScale * page._fontSize))
            }
        }
    }
    // qmllint enable unqualified

    // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
    // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
    // qmllint disable unqualified
    delegate: Loader {
        id: rowItem

        // Laid out when the row comes into view, again for a new key shift.
        required property sheetRow sheetRow
        required property int kind

        width: ListView.view.width
        sourceComponent: kind === SheetRowKind.Bars ? barsRow
                       : kind === SheetRowKind.Comment ? commentRow : textRow

        Component {
            id: barsRow
            ChordTable {
                row: rowItem.sheetRow
                fontSize: page._fontSize
                borderColor: Theme.sheetBorder
                textColor: Theme.sheetChord
                fillerColor: Theme.sheetFiller
            }
        }
        Component {
            id: commentRow
            SheetComment {
                text: rowItem.sheetRow.text
                fontSize: page._fontSize
            }
        }
        Component {
            id: textRow
            TextTeble {
                text: rowItem.sheetRow.text
                fontSize: page._fontSize
            }
        }
    }
    // qmllint enable unqualified
}
