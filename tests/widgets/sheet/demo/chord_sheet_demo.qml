import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// Not a test: a sample sheet to look at, with the sizes of a 1024 × 768 window. Run it on a display
// with the Qt Quick Test runner; it stays open for a minute (the arrow keys turn pages):
//   build/tests/qml_test_runner -input "$PWD/tests/widgets/sheet/demo/chord_sheet_demo.qml"
Rectangle {
    id: root
    width: 1024
    height: 768 - 56
    color: "white"

    readonly property string source: [
        "{comment:Intro  ♩ = 96}",
        "[C|G|Am|F][F|||G] x2",
        "[Dm7|G7][C/E|Bb][Ebm7|Ab][C#7||F#m|B][E#|Cb]",
        "{comment:Verse 1}",
        "夕暮れの街を 歩いていく",
        "[C][G/B][Am][Am/G][F][C/E][Dm7][G7]",
        "[C][D][E][F][G][A][B][C][D]",
        "",
        "[][C|D|E|F|G|A]",
        "<b>not bold</b> & [not a bar",
        "[nextpage]",
        "{comment:Chorus}",
        "[F|G|Em|Am][Dm|G|C|]",
        "Play softly"
    ].join("\n")

    SheetPager {
        id: pager
        focus: true
        width: parent.width
        height: parent.height - 70
        sheet: ChordSheet { source: root.source; keyShift: keyShift.value }
        fontSize: 0.03 * 1024
        pageHeight: 768
        Keys.onLeftPressed: setPrev()
        Keys.onRightPressed: setNext()
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Button { text: "←"; onClicked: pager.setPrev() }
        Label { anchors.verticalCenter: parent.verticalCenter; text: (pager.currentPage + 1) + " / " + pager.count }
        Button { text: "→"; onClicked: pager.setNext() }
        SpinBox { id: keyShift; from: -7; to: 7; value: 0 }
    }

    TestCase {
        name: "ChordSheetDemo"
        when: windowShown
        function test_show() { wait(60000) }
    }
}
