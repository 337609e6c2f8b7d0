import QtQuick
import Velmora

// The page keys of the sheet viewers and the one rule for a held key.
// Which key turns which way: Right, PageDown, Down, Space and Enter on, Left, PageUp, Up,
// Shift+Space and Backspace back (StageSettings.builtInPedals can switch them off), the keys taught
// on the settings screen (StageSettings.pedalNext and pedalPrevious, pressed without Ctrl, Alt or
// Meta, so that Ctrl+P stays the paper menu when P was taught), and Home and End.
// A held key, whichever it is — an arrow, PageDown, a taught pedal key — scrolls a tall page on,
// turns one page at most and never leaves the song: a foot resting a moment too long skips nothing,
// and the next song needs a fresh press. A repeat is told by Qt's mark and by its time (KeyRepeat,
// for the X11 repeats that come as an unmarked release and press).
QtObject {
    id: keys

    // The item whose key events tell the repeats (the viewer, where the screen forwards its keys).
    property Item target: null
    // Only the plain keys turn (with a modifier held, they do nothing); taught keys still do.
    property bool plainKeysOnly: false

    // Whether the held key has turned a page (or left the song) already. True until a fresh press:
    // a repeat that reaches a new screen, held over from the song before, turns nothing.
    property bool _turned: true

    readonly property KeyRepeat _repeat: KeyRepeat {
        target: keys.target
    }

    // Whether the key-down being delivered is a repeat of a key held down.
    function isRepeat(event) {
        return event.isAutoRepeat || _repeat.isRepeat(event.key)
    }

    // +1 for a taught key for next, -1 for previous, 0 for any other.
    function taughtStep(event) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return 0
        if (StageSettings.pedalNext !== 0 && event.key === StageSettings.pedalNext)
            return 1
        if (StageSettings.pedalPrevious !== 0 && event.key === StageSettings.pedalPrevious)
            return -1
        return 0
    }

    // +1 for a built-in key that turns on, -1 back, 0 for none of them (modifiers not looked at).
    function builtInStep(event) {
        if (!StageSettings.builtInPedals)
            return 0
        switch (event.key) {
        case Qt.Key_Right:
        case Qt.Key_PageDown:
        case Qt.Key_Down:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            return 1
        case Qt.Key_Space:
            return (event.modifiers & Qt.ShiftModifier) ? -1 : 1
        case Qt.Key_Left:
        case Qt.Key_PageUp:
        case Qt.Key_Up:
        case Qt.Key_Backspace:
            return -1
        default:
            return 0
        }
    }

    // Whether the key is pressed plain (keypad keys carry a modifier of their own; Shift is part of
    // Shift+Space).
    function isPlain(event) {
        const modifiers = event.modifiers & ~Qt.KeypadModifier
        return modifiers === Qt.NoModifier || (event.key === Qt.Key_Space && modifiers === Qt.ShiftModifier)
    }

    // What the key does to the pages: {step: ±1 or 0, home, end, scrolls (a tall page is scrolled
    // through before it turns: not by Left/Right, Home and End)}, or null for no page key.
    function pageAction(event) {
        const taught = taughtStep(event)
        if (taught !== 0)
            return { step: taught, home: false, end: false, scrolls: true }
        if (plainKeysOnly && !isPlain(event))
            return null
        const home = event.key === Qt.Key_Home
        const end = event.key === Qt.Key_End
        const step = builtInStep(event)
        if (step === 0 && !home && !end)
            return null
        const arrow = event.key === Qt.Key_Left || event.key === Qt.Key_Right
        return { step: step, home: home, end: end, scrolls: !home && !end && !arrow }
    }

    // Whether the plain key is a page key, for the screen to take it before a window's shortcut.
    function takesPageKey(event) {
        if (taughtStep(event) !== 0)
            return true
        return isPlain(event) && (builtInStep(event) !== 0 || event.key === Qt.Key_Home || event.key === Qt.Key_End)
    }

    // The held-key rule. A key-down may move the pages when it is fresh, or a repeat of a key that
    // has not turned yet (it scrolls a tall page on, then turns once).
    function mayMove(repeat) {
        if (!repeat)
            _turned = false
        return !_turned
    }

    // The key-down turned a page, or went past the song's end: its repeats move nothing more.
    function turned() {
        _turned = true
    }
}
