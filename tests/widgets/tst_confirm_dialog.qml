import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The question before a deletion: "いいえ" closes it, "はい" runs the action and leaves the
// closing to it, a tap outside changes nothing; the same by keyboard, and in a small window.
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
            failOnWarning(/.*/)
            confirmed = 0
        }

        function cleanup() {
            root.width = 800
            root.height = 600
        }

        function showDialog() {
            const screen = createTemporaryObject(screenComponent, root)
            Dialogs.showConfirmDialog(screen, () => confirmed++)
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
            const screen = dialog.parent
            mouseClick(button(dialog, "noButton"))
            tryVerify(() => dialog.visible !== true)
            compare(confirmed, 0)
            // A closed dialog does not linger on its screen.
            tryVerify(() => findChild(screen, "confirmDialog") === null)
        }

        // Until the action's work ends, the dialog shows that it is working and takes no second
        // press (a deletion waiting for a busy library).
        function test_yes_runs_the_action_and_leaves_closing_to_it() {
            const dialog = showDialog()
            verify(!findChild(dialog.contentItem, "confirmWorking").visible)
            mouseClick(button(dialog, "yesButton"))
            compare(confirmed, 1)
            wait(300)
            verify(dialog.visible)
            verify(findChild(dialog.contentItem, "confirmWorking").visible)
            mouseClick(button(dialog, "yesButton"))
            keyClick(Qt.Key_Return)
            compare(confirmed, 1)
            // The action's navigation is what closes it.
            Navigator.close()
            tryVerify(() => dialog.visible !== true)
        }

        function test_enter_is_yes_and_escape_is_no_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, confirmed: 1 },
                { tag: "keypad Enter", key: Qt.Key_Enter, confirmed: 1 },
                { tag: "Escape", key: Qt.Key_Escape, confirmed: 0 },
            ]
        }

        function test_enter_is_yes_and_escape_is_no(data) {
            const dialog = showDialog()
            keyClick(data.key)
            compare(confirmed, data.confirmed)
            if (data.confirmed === 0)
                tryVerify(() => dialog.visible !== true)
            else
                Navigator.close()
            tryVerify(() => dialog.visible !== true)
        }

        // Tab reaches the buttons in order, shows the ring on the one it is on, and Enter presses
        // that button: on "いいえ" it does not delete.
        function test_tab_to_a_button_and_enter_presses_it_data() {
            return [
                { tag: "いいえ", tabs: 1, confirmed: 0 },
                { tag: "はい", tabs: 2, confirmed: 1 },
            ]
        }

        function test_tab_to_a_button_and_enter_presses_it(data) {
            const dialog = showDialog()
            for (let i = 0; i < data.tabs; ++i)
                keyClick(Qt.Key_Tab)
            const focused = button(dialog, data.tabs === 1 ? "noButton" : "yesButton")
            verify(focused.activeFocus)
            const ring = findChild(focused, "focusRing")
            verify(ring && ring.visible, "the focused button shows its ring")
            verify(!findChild(button(dialog, data.tabs === 1 ? "yesButton" : "noButton"), "focusRing").visible)
            keyClick(Qt.Key_Return)
            compare(confirmed, data.confirmed)
            if (data.confirmed === 1)
                Navigator.close()
            tryVerify(() => dialog.visible !== true)
        }

        // Both buttons whole inside the window, and the dialog's middle in the window's middle.
        function verifyFitsAndCentred(dialog) {
            const overlay = dialog.parent.Window.contentItem
            for (const name of ["noButton", "yesButton"]) {
                const b = button(dialog, name)
                const topLeft = b.mapToItem(overlay, 0, 0)
                const bottomRight = b.mapToItem(overlay, b.width, b.height)
                verify(topLeft.x >= 0 && topLeft.y >= 0, name + " starts inside the window")
                verify(bottomRight.x <= overlay.width && bottomRight.y <= overlay.height,
                       name + " ends inside the window: " + bottomRight.x + " of " + overlay.width)
            }
            const item = dialog.background
            const topLeft = item.mapToItem(overlay, 0, 0)
            const bottomRight = item.mapToItem(overlay, item.width, item.height)
            verify(topLeft.x >= 0 && bottomRight.x <= overlay.width, "the frame is inside the window")
            fuzzyCompare((topLeft.x + bottomRight.x) / 2, overlay.width / 2, 1)
            fuzzyCompare((topLeft.y + bottomRight.y) / 2, overlay.height / 2, 1)
        }

        function test_small_window_scales_it_down_centred_data() {
            return [
                { tag: "320 × 480", width: 320, height: 480 },
                { tag: "narrower than the dialog, 300 × 480", width: 300, height: 480 },
                { tag: "very low, 320 × 150", width: 320, height: 150 },
            ]
        }

        function test_small_window_scales_it_down_centred(data) {
            const dialog = showDialog()
            // Opened large, then the window shrinks under it.
            root.width = data.width
            root.height = data.height
            tryCompare(root.Window.window, "width", data.width)
            tryCompare(root.Window.window, "height", data.height)
            verifyFitsAndCentred(dialog)
            // Grown back, it is at its full size again.
            root.width = 800
            root.height = 600
            tryCompare(dialog, "scale", 1)
            verifyFitsAndCentred(dialog)
            keyClick(Qt.Key_Escape)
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
