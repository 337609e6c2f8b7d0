import QtQuick
import QtQuick.Controls
import Velmora

// What every screen is: a page under the app bar (the drawer's button, the `title`, then the
// screen's `actions` at the right), with the side drawer, opened by a route that hands it its
// `argument`. A screen declares only what is its own:
//     Screen {
//         title: "SONGS"
//         actions: IconToolButton { ... }
//         ...the content...
//     }
Page {
    id: screen

    // The route's argument, unchanged (AppShell compares it to recognise a screen below): a
    // record's identifier, an object of identifiers, or nothing.
    property var argument
    // The argument as text, "" when there is none; argumentPart(key) is the same for one of its
    // fields.
    readonly property string argumentText: screen.textOf(argument)
    // The app bar's buttons, in order, at its right.
    property alias actions: appBar.actions
    // An item shown in the title's place while set (a search field).
    property alias titleItem: appBar.titleItem

    function argumentPart(key: string): string {
        return argument === undefined || argument === null ? "" : screen.textOf(argument[key])
    }

    function textOf(value): string {
        return value === undefined || value === null ? "" : String(value)
    }

    header: GradientAppBar {
        id: appBar
        title: screen.title
        drawer: drawer
    }

    CommonDrawer { id: drawer }
}
