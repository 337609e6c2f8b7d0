import QtQuick
import Velmora

// The ring that shows which control the keyboard is on: every focusable widget puts one inside
// itself, so that the whole application shows its keyboard focus the same way. By default it
// follows the control's `visualFocus` (focus that came by Tab, Backtab or a shortcut, not by a
// click); a list row sets `shown` itself. On a dark band (the app bar) set `darkBand`.
Rectangle {
    id: ring
    objectName: "focusRing"

    // Any item can carry the ring; only controls have `visualFocus`, the linter knows only Item.
    property bool shown: parent !== null && parent.visualFocus === true // qmllint disable type
    property bool darkBand: false
    // Outside the control by this much, so that the ring does not hide its outline.
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -gap
    z: 100
    visible: shown
    color: Theme.transparent
    radius: 4
    border.width: 2
    border.color: darkBand ? Theme.focusRingOnDark : Theme.focusRing
}
