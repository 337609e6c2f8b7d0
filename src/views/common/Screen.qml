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
    // The app bar out of the way (a sheet in full screen): the content takes the whole height, and
    // a tap or a mouse move along the top edge shows the bar over it for barRevealTime ms.
    property bool barHidden: false
    readonly property bool barShown: !barHidden || barReveal.running
    readonly property int barRevealTime: 3000

    function revealBar() {
        if (barHidden)
            barReveal.restart()
    }
    // Input typed and not saved (a form filled in part): the back action (Alt+Left, the mouse's back
    // button) asks before it goes.
    property bool unsavedInput: false

    // An item shown in the title's place while set (a search field).
    property alias titleItem: appBar.titleItem

    function argumentPart(key: string): string {
        return argument === undefined || argument === null ? "" : screen.textOf(argument[key])
    }

    function textOf(value): string {
        return value === undefined || value === null ? "" : String(value)
    }

    // Whether the screen has been taken off the page stack (closed, or replaced by another): it is
    // then on its way out, gone once its exit transition ends, and its state (ScreenState) begins
    // no read any more. A screen never put on a stack has not left one.
    function leftStack(): bool {
        const view = screen.StackView.view
        const index = screen.StackView.index
        return screen._stacked && (view === null || index < 0 || view.get(index, StackView.DontLoad) !== screen)
    }
    property bool _stacked: false
    StackView.onViewChanged: {
        if (StackView.view)
            _stacked = true
    }

    // While hidden the header takes no room, and the bar, when shown, lies over the content.
    header: Item {
        // What is written on the bar, read by scripts as the screen's header title.
        readonly property alias title: appBar.title
        z: 1
        implicitHeight: screen.barHidden ? 0 : appBar.implicitHeight

        GradientAppBar {
            id: appBar
            width: parent.width
            visible: screen.barShown
            title: screen.title
            drawer: drawer
        }
    }

    Timer { id: barReveal; interval: screen.barRevealTime }

    // The top edge, where a hidden bar is called back.
    MouseArea {
        objectName: "barRevealArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.barRevealEdge
        z: 1
        visible: screen.barHidden && !barReveal.running
        hoverEnabled: true
        onEntered: screen.revealBar()
        onPositionChanged: screen.revealBar()
        onPressed: screen.revealBar()
    }

    CommonDrawer { id: drawer }
}
