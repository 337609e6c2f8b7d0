import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The question before a deletion: "いいえ" closes it, "はい" runs the action and leaves the
// closing to it, a tap outside changes nothing.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: screenComponent
        Item { anchors.fill: parent }
    }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        property int confirmed: 0

        function init() {
            confirmed = 0
        }

        function showDialog() {
            const screen = createTemporaryObject(screenComponent, root)
            DialogUtil.showConfirmDialog(screen, () => confirmed++)
            const dialog = findChild(screen, "confirmDialog")
            verify(dialog)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function button(dialog, name) {
            const found = findChild(dialog.contentItem, name)
            verify(found, name)
            return found
        }

        function test_looks() {
            const dialog = showDialog()
            compare(dialog.width, 311)
            compare(dialog.background.radius, 10)
            compare(dialog.background.border.width, 3)
            compare(button(dialog, "noButton").text, "いいえ")
            compare(button(dialog, "yesButton").text, "はい")
            verify(dialog.modal)
            Navigator.close()
        }

        function test_no_closes_without_the_action() {
            const dialog = showDialog()
            mouseClick(button(dialog, "noButton"))
            tryVerify(() => dialog.visible !== true)
            compare(confirmed, 0)
        }

        function test_yes_runs_the_action_and_leaves_closing_to_it() {
            const dialog = showDialog()
            mouseClick(button(dialog, "yesButton"))
            compare(confirmed, 1)
            wait(300)
            verify(dialog.visible)
            // The action's navigation is what closes it.
            Navigator.close()
            tryVerify(() => dialog.visible !== true)
        }

        function test_tap_outside_leaves_it_open() {
            const dialog = showDialog()
            mouseClick(root, 5, 5)
            mouseClick(root, root.width - 5, root.height - 5)
            wait(300)
            verify(dialog.visible)
            compare(confirmed, 0)
            Navigator.close()
            tryVerify(() => dialog.visible !== true)
        }
    }
}
