pragma Singleton
import QtQuick

// The application's colours and sizes, in one place. Screens and widgets name what a colour is
// for (Theme.primary, Theme.secondaryText), never the colour itself.
QtObject {
    // The brand colour: the app bar, the Material primary and accent.
    readonly property color primary: "#673AB7"

    // The chord sheet
    // The frames of the text rows and the borders of the bar rows' cells.
    readonly property color sheetBorder: "black"
    // The chord slots of a bar.
    readonly property color sheetChord: "black"
    // The shade of a filler cell: black at alpha 31, a light grey over the white page.
    readonly property color sheetFiller: "#1F000000"
    // Why the sheet is not shown whole, said on the page area.
    readonly property color sheetNotice: "#C62828"
    readonly property color sheetNoticeText: "white"
    // The page arrows below the page area.
    readonly property color sheetArrow: "#DE000000"
    // The row of page arrows; the page area takes the window's height less it and the app bar.
    readonly property int sheetArrowRowHeight: 70
    readonly property int appBarHeight: 56
}
