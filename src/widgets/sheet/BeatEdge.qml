import QtQuick
import Velmora

// The sheet's edge lit for each bar's first beat (StageSettings.beatEdge): a thick frame round the
// page area, in the beat light's accent (amber during the count-in), so that the bar can be
// followed from the side of the eye without looking at the small light. It is drawn only while
// lit; a bar's other beats leave the sheet as it is.
Rectangle {
    id: edge

    // The light whose beats it shows; null shows nothing.
    property BeatLight light: null
    property real thickness: 12

    readonly property bool lit: light !== null && light.running && light.beatInBar === 0

    visible: lit
    color: Theme.transparent
    border.width: thickness
    border.color: light !== null && light.countingIn ? Theme.beatCountIn : Theme.beatAccent
}
