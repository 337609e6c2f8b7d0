import QtQuick
import QtQuick.Controls
import Velmora

// The application's page stack: resolves every route name into its screen, carries out the
// Navigator's operations and shows the transient notice over whatever screen is on top.
Item {
    id: shell

    property string initialRoute: "/"
    readonly property alias stack: stack
    readonly property alias notice: notice

    // Route name → the screen's file. A route that takes an argument hands it to the screen's
    // `argument` property unchanged; the other screens ignore it.
    readonly property var routes: ({
        "/": "../views/songs/Home.qml",
        "/new": "../views/songs/NewSong.qml",
        "/view": "../views/songs/ViewSong.qml",
        "/edit": "../views/songs/EditSong.qml",
        "/playlist": "../views/playlists/PlaylistAll.qml",
        "/playlist-new": "../views/playlists/NewPlaylist.qml",
        "/playlist-songs": "../views/playlists/PlaylistSongs.qml",
        "/playlist-edit": "../views/playlists/EditPlaylist.qml",
        "/playlist-view": "../views/playlists/ViewPlaylistSong.qml",
        "/import-export": "../views/import_export/ImportExport.qml",
        "/settings": "../views/settings/Settings.qml"
    })

    // The screens' components by route. Only the song list's is part of the start: the others
    // are loaded in the background once the first frame is drawn (the start then draws the list
    // sooner), and a screen asked for before its file is ready is loaded there and then.
    property var _screens: ({ "/": homeScreen })
    property bool _preloaded: false

    Component { id: homeScreen; Home {} }

    function _screen(route) {
        const component = _screens[route]
        return component && component.status === Component.Ready ? component : Qt.resolvedUrl(routes[route])
    }

    function _preload() {
        if (_preloaded)
            return
        _preloaded = true
        for (const route in routes) {
            if (!_screens[route])
                _screens[route] = Qt.createComponent(Qt.resolvedUrl(routes[route]), Component.Asynchronous, shell)
        }
    }

    Connections {
        target: shell.Window.window
        enabled: !shell._preloaded
        function onFrameSwapped() { shell._preload() }
    }

    function knownRoute(route) {
        return typeof route === "string" && routes.hasOwnProperty(route) ? route : "/"
    }

    // [screen, initial properties] for a route; an unknown name, or none, is the song list. The
    // route's name goes with the screen, so that a screen below can be recognised again.
    function screenFor(route, argument) {
        const known = knownRoute(route)
        return [_screen(known), { argument: argument, objectName: known }]
    }

    // How far a screen keeps the notice above its bottom edge (0 when it does not say).
    function noticeClearanceOf(screen) {
        return screen && screen.noticeClearance !== undefined ? screen.noticeClearance : 0
    }

    function open(route, argument) {
        const [screen, properties] = screenFor(route, argument)
        stack.push(screen, properties)
    }

    function openInPlace(route, argument) {
        const [screen, properties] = screenFor(route, argument)
        stack.replace(stack.currentItem, screen, properties)
    }

    function backToOrOpenInPlace(route, argument) {
        const below = stack.depth > 1 ? stack.get(stack.depth - 2, StackView.DontLoad) : null
        if (below && below.objectName === knownRoute(route) && below.argument === argument)
            stack.pop()
        else
            openInPlace(route, argument)
    }

    function backToStart() {
        const [screen, properties] = screenFor("/")
        stack.replace(null, screen, properties)
    }

    function close() {
        if (stack.depth > 1)
            stack.pop()
    }

    StackView {
        id: stack
        anchors.fill: parent
        Component.onCompleted: {
            const [screen, properties] = shell.screenFor(shell.initialRoute)
            push(screen, properties, StackView.Immediate)
        }
    }

    Notice {
        id: notice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A screen with controls along its bottom edge (the viewers' page arrows) keeps them clear.
        anchors.bottomMargin: shell.noticeClearanceOf(stack.currentItem)
        z: 1
    }

    Binding {
        target: Navigator
        property: "noticeHeight"
        value: notice.coveredHeight
    }

    Connections {
        target: Navigator
        function onOpenRequested(route, argument) { shell.open(route, argument) }
        function onOpenInPlaceRequested(route, argument) { shell.openInPlace(route, argument) }
        function onBackToOrOpenInPlaceRequested(route, argument) { shell.backToOrOpenInPlace(route, argument) }
        function onBackToStartRequested() { shell.backToStart() }
        function onCloseRequested() { shell.close() }
        function onCloseToBottomRequested() { stack.pop(null) }
        function onNoticeRequested(text) { notice.show(text) }
    }

    // A PDF being written or pages being printed end over whatever screen is shown by then.
    Connections {
        target: SheetOutput
        function onFinished(succeeded, message) { notice.show(message) }
    }

    // An import runs on whatever screen is shown; its end is announced over any of them.
    Connections {
        target: LibraryImport
        function onImportFinished(summary) { notice.show(summary) }
    }

    // A restore, and an automatic backup that failed, are announced over any screen.
    Connections {
        target: LibraryBackups
        function onNoticeRequested(text) { notice.show(text) }
    }

    // The display settings could not be kept for the next start: said once, over any screen.
    Connections {
        target: StageSettings
        function onSaveFailed() { notice.show("表示の設定を保存できませんでした。次の起動では元の設定に戻ります。") }
    }

    // The desktop's back action: Alt+Left, or the mouse's back button. A screen holding input not
    // saved asks first.
    function holdsUnsavedInput(screen) {
        return screen !== null && screen.unsavedInput === true
    }
    function goBack() {
        const screen = stack.currentItem
        if (stack.depth > 1 && holdsUnsavedInput(screen)) {
            Dialogs.showConfirmDialog(screen, () => { Navigator.closeDialog(); Navigator.close() }, "入力の破棄",
                                      "保存していない入力があります。破棄して戻りますか？")
            return
        }
        Navigator.close()
    }
    Shortcut {
        // The 6.4 linter does not know the StandardKey enumeration.
        sequences: [StandardKey.Back] // qmllint disable unqualified
        onActivated: shell.goBack()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: shell.goBack()
    }

    // Ctrl+Tab and Ctrl+Shift+Tab move the keyboard focus on from any control, also out of the
    // chord source, where Tab is a character of the text.
    function moveFocus(forward) {
        const item = shell.Window.activeFocusItem
        const next = item ? item.nextItemInFocusChain(forward) : null
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Shortcut {
        sequences: ["Ctrl+Tab"]
        onActivated: shell.moveFocus(true)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Backtab", "Ctrl+Shift+Backtab"]
        onActivated: shell.moveFocus(false)
    }
}
