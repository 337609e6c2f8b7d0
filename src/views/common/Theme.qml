pragma Singleton
import QtQuick
import Velmora

// The application's colours and sizes, in one place. Screens and widgets name what a colour is
// for (Theme.primary, Theme.secondaryText), never the colour itself. Each colour has its light and
// its dark form: the dark sheet (StageSettings.dark) turns the whole application dark with it.
QtObject {
    readonly property bool dark: StageSettings.dark

    // ── Screens, lists, dialogs and the generic controls ──

    // The dark band of the app bars and the drawer's header: this colour at the left, the primary
    // at the right; text and icons on it.
    readonly property color bandStart: "black"
    readonly property color textOnDark: "white"
    // Icons and text on the accent colour (the floating button, a dialog's main button).
    readonly property color textOnAccent: "white"
    // Dialogs, the refresh indicator and plain buttons, and what is written on them.
    readonly property color surface: dark ? "#424242" : "white"
    readonly property color textOnSurface: dark ? "white" : "black"
    // No fill or no outline at all.
    readonly property color transparent: "transparent"
    // The import and export screen's page, behind its buttons and result lines.
    readonly property color mutedBackground: dark ? "#212121" : "#EEEEEE"

    // Icons on a light background: the rows' leading icons and bins, the drawer's arrows (54 %
    // black), and the buttons that act on the content (87 % black).
    readonly property color secondaryIcon: dark ? "#8AFFFFFF" : "#8A000000"
    readonly property color primaryIcon: dark ? "#DEFFFFFF" : "#DE000000"
    readonly property color disabledIcon: "#80808080"
    // The small text beside a drawer entry (an import's progress).
    readonly property color secondaryText: dark ? "#B3FFFFFF" : "#8A000000"
    // A field's placeholder and its character count: Material's hint colour when light, a
    // stronger one when dark (Material's 30 % white cannot be read there); on the dark band.
    readonly property color hintText: dark ? "#A6FFFFFF" : "#60000000"
    readonly property color hintTextOnDark: "#CCFFFFFF"

    // What is wrong with the library, shown above a list instead of rows.
    readonly property color problemBackground: dark ? "#4A1C1C" : "#FFEBEE"
    readonly property color problemText: dark ? "#FFCDD2" : "#B71C1C"
    // A failure said inside a dialog.
    readonly property color errorText: dark ? "#EF9A9A" : "#C62828"
    // What is wrong with a field's input, under it (Material's red 700 when light).
    readonly property color fieldError: dark ? "#EF9A9A" : "#D32F2F"

    // The keyboard's focus ring, on light and on the dark band.
    readonly property color focusRing: dark ? "#90CAF9" : "#1565C0"
    readonly property color focusRingOnDark: "white"

    // Lines: under a list row, around a box and under a dialog row.
    readonly property color rowSeparator: dark ? "#9E9E9E" : "#616161"
    readonly property color divider: dark ? "#424242" : "#E0E0E0"
    // A row while it is dragged, and its drag handle.
    readonly property color draggedRow: dark ? "#3A2D5C" : "#EDE7F6"
    readonly property color draggedRowOutline: dark ? "#5E35B1" : "#D1C4E9"
    readonly property color dragHandle: dark ? "#BDBDBD" : "#757575"

    // The dialogs' own buttons: the confirming one (and the confirmation's frame), the other one.
    // Dark: a deeper blue, so that its white text stays readable.
    readonly property color dialogAction: dark ? "#1565C0" : "#2196F3"
    readonly property color dialogSecondaryAction: dark ? "#616161" : "#E0E0E0"

    // The transient notice at the bottom of the window.
    readonly property color noticeBackground: "#323232"
    readonly property color noticeText: "white"

    // Sizes.
    readonly property int appBarHeight: 56
    // The band along the top of a full-screen sheet where a tap or the mouse calls its bar back.
    readonly property int barRevealEdge: 24
    // The space between a screen's edge and its content, and in the rows.
    readonly property int margin: 16
    // The round floating button, and the room left under a list or form so that it hides nothing.
    readonly property int floatingButtonSize: 56
    // Its fill (the accent) and its icon: white on the light form's deep purple, a deep purple on
    // the dark form's light one (white there reads 1.6:1).
    readonly property color floatingButton: accent
    readonly property color iconOnFloatingButton: dark ? "#311B92" : "white"
    readonly property int floatingButtonClearance: floatingButtonSize + 2 * margin
    // Text: the app bar's title and headings, a row's first line and entries, a second line and
    // body text, small notes.
    readonly property int titleFontSize: 20
    readonly property int bodyFontSize: 16
    readonly property int secondaryFontSize: 14
    readonly property int captionFontSize: 12
    // A dialog's title; the key picker's values, the chosen one larger.
    readonly property int dialogTitleFontSize: 18
    readonly property int pickerFontSize: 18
    readonly property int pickerChosenFontSize: 24
    // The most a list of result lines takes before it scrolls within itself.
    readonly property int resultAreaHeight: 240

    // The brand colour: the app bar and the Material primary.
    readonly property color primary: "#673AB7"
    // The Material accent: text buttons, the chosen value, marks and lines that stand out. The
    // deep purple is too dark to read on the dark surfaces; there it is a light tone of it.
    readonly property color accent: dark ? "#D1C4E9" : primary
    // The veil a modal dialog or the drawer lays over the window: dark in the dark form, so that
    // a dialog over a dark stage never flashes (Material's own veil is light there).
    readonly property color modalVeil: dark ? "#B3000000" : "#99303030"
    // The same for Qt's file and folder dialogs, which lay this colour at half strength.
    readonly property color dialogShadow: dark ? "black" : "#767676"
    // Over the IMPORT／EXPORT screen while files are dragged onto it.
    readonly property color dropHighlight: dark ? "#E6303030" : "#E6FFFFFF"

    // The chord sheet
    // The frames of the text rows and the borders of the bar rows' cells.
    readonly property color sheetBorder: dark ? "white" : "black"
    // The chord slots of a bar.
    readonly property color sheetChord: dark ? "white" : "black"
    // Behind the sheet: the page's own background when light, black when dark.
    readonly property color sheetBackground: dark ? "black" : "transparent"
    // The ground of a half page laid over the sheet: opaque, as the page below it.
    readonly property color sheetPaper: dark ? "black" : "white"
    // The thin line between the two halves of a half-turned page.
    readonly property color sheetHalfLine: accent
    // The shade of a filler cell: black at alpha 31, a light grey over the white page (white at
    // alpha 31, a dark grey over the black one).
    readonly property color sheetFiller: dark ? "#1FFFFFFF" : "#1F000000"
    // Why the sheet is not shown whole, said on the page area.
    readonly property color sheetNotice: "#C62828"
    readonly property color sheetNoticeText: "white"
    // The page arrows below the page area.
    readonly property color sheetArrow: dark ? "#DEFFFFFF" : "#DE000000"
    // The line at the top of a song's first page (key, capo, tempo, time signature) and the note
    // under it: secondary to the chords, at this share of the sheet's font size.
    readonly property color sheetHeading: dark ? "#B3FFFFFF" : "#99000000"
    readonly property real sheetHeadingScale: 0.8
    // The row of page arrows; the page area takes the window's height less it and the app bar.
    readonly property int sheetArrowRowHeight: 70

    // The stage's texts beside the page arrows ("n / N", what comes next): this share of the
    // sheet's font size, so that they grow with the window and the zoom, and never smaller or larger
    // than these (the largest still fits the arrow row on one line).
    readonly property real stageInfoScale: 0.5
    readonly property int stageInfoMinFontSize: 16
    readonly property int stageInfoMaxFontSize: 40

    // The beat light: a dot per beat of the bar, the one due lit, the bar's first in the accent's
    // hue and larger; the count-in's beats in amber.
    readonly property color beatDot: dark ? "#33FFFFFF" : "#26000000"
    readonly property color beatLit: dark ? "#80CBC4" : "#00796B"
    readonly property color beatAccent: dark ? "#FF8A80" : "#D50000"
    readonly property color beatCountIn: dark ? "#FFD54F" : "#FF8F00"
}
