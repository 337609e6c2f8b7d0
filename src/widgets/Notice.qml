import QtQuick
import QtQuick.Controls
import Velmora

// The transient notice at the bottom of the window ("追加しました", "更新しました"): shown for four
// seconds, a newer one takes its place, and it can be swiped away downwards.
Item {
    id: notice

    readonly property alias text: label.text
    property bool shown: false
    // The part of the band that is on screen, also while it slides.
    readonly property real coveredHeight: band.visible ? band.height - Math.max(0, band.y) : 0

    function show(message) {
        label.text = message
        shown = true
        timer.restart()
    }

    function hide() {
        timer.stop()
        shown = false
    }

    height: band.height
    clip: true

    Rectangle {
        id: band

        width: parent.width
        height: Math.max(48, label.implicitHeight + 28)
        color: Theme.noticeBackground
        y: (notice.shown ? 0 : height) + (swipe.active ? Math.max(0, swipe.translation.y) : 0)
        visible: y < height

        Behavior on y {
            enabled: !swipe.active
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }

        Label {
            id: label
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            color: Theme.noticeText
            font.pixelSize: Theme.secondaryFontSize
            wrapMode: Text.Wrap
            // Notices can carry a file path or a song name: never read them as markup.
            textFormat: Text.PlainText
        }

        DragHandler {
            id: swipe
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (!active && translation.y > band.height / 3)
                    notice.hide()
            }
        }
    }

    Timer {
        id: timer
        interval: 4000
        onTriggered: notice.hide()
    }
}
