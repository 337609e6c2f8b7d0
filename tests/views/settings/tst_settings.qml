import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Velmora

// The settings screen on the real shell, by keyboard alone: every option set with Tab and Space
// and found again by the next run; pedal keys taught, cancelled and cleared; a small dark window
// scrolls to the control the keyboard is on.
Item {
    id: root
    width: 800
    height: 600
    Material.theme: StageSettings.dark ? Material.Dark : Material.Light

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent; initialRoute: "/settings" }
    }

    TestCase {
        name: "Settings"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            StageSettings.dark = false
            StageSettings.resetZoom()
            StageSettings.spelling = "auto"
            StageSettings.pedalNext = 0
            StageSettings.pedalPrevious = 0
            StageSettings.builtInPedals = true
            StageSettings.bumpers = false
            StageSettings.halfTurns = false
            StageSettings.beatCountIn = false
            StageSettings.beatClick = false
            StageSettings.beatEdge = false
            StageSettings.autoScroll = false
            StageSettings.paper = "auto"
            root.width = 800
            root.height = 600
        }

        function createScreen() {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            compare(screen.header.title, "設定")
            return screen
        }

        // Presses Tab until `item` has the focus; fails after `most` presses.
        function tabTo(item, most) {
            for (let i = 0; i < (most || 30) && !item.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(item.activeFocus, "Tab reaches " + item.objectName)
        }

        function test_keyboard_sets_every_option_and_the_next_run_finds_it() {
            const screen = createScreen()
            const steps = [
                { name: "darkSwitch", key: Qt.Key_Space, option: "dark", value: true },
                { name: "zoomInButton", key: Qt.Key_Space, option: "zoom", value: 1.1 },
                { name: "spellingFlat", key: Qt.Key_Space, option: "spelling", value: "flat" },
                { name: "builtInPedalsSwitch", key: Qt.Key_Return, option: "builtInPedals", value: false },
                { name: "bumpersSwitch", key: Qt.Key_Space, option: "bumpers", value: true },
                { name: "halfTurnsSwitch", key: Qt.Key_Space, option: "halfTurns", value: true },
                { name: "beatCountInSwitch", key: Qt.Key_Space, option: "beatCountIn", value: true },
                { name: "beatClickSwitch", key: Qt.Key_Return, option: "beatClick", value: true },
                { name: "beatEdgeSwitch", key: Qt.Key_Space, option: "beatEdge", value: true },
                { name: "autoScrollSwitch", key: Qt.Key_Space, option: "autoScroll", value: true },
                { name: "paperLetter", key: Qt.Key_Return, option: "paper", value: "letter" }
            ]
            for (const step of steps) {
                const control = findChild(screen, step.name)
                verify(control, step.name)
                tabTo(control)
                const ring = findChild(control, "focusRing")
                if (ring)
                    verify(ring.visible, step.name + " shows where the keyboard is")
                keyClick(step.key)
                compare(StageSettings[step.option], step.value, step.name)
            }
            compare(findChild(screen, "zoomLabel").text, "110 %")
            verify(findChild(screen, "paperLetter").checked)
            verify(!findChild(screen, "paperAuto").checked)
            verify(findChild(screen, "bumpersSwitch").checked)
            verify(!findChild(screen, "builtInPedalsSwitch").checked)

            const restarted = TestLibrary.restartedStageSettings()
            for (const step of steps)
                compare(restarted[step.option], step.value, "kept: " + step.option)

            // And back, the switch by Space again.
            tabTo(findChild(screen, "bumpersSwitch"))
            keyClick(Qt.Key_Space)
            verify(!StageSettings.bumpers)
            verify(!TestLibrary.restartedStageSettings().bumpers)
        }

        // The zoom's buttons: 元の大きさ is offered only while the sheet is not at its plain size,
        // also after a step up and back down, and brings it back.
        function test_zoom_buttons_and_the_reset() {
            const screen = createScreen()
            const zoomIn = findChild(screen, "zoomInButton")
            const zoomOut = findChild(screen, "zoomOutButton")
            const reset = findChild(screen, "zoomResetButton")
            const label = findChild(screen, "zoomLabel")
            compare(label.text, "100 %")
            verify(!reset.enabled)

            mouseClick(zoomIn)
            compare(label.text, "110 %")
            verify(reset.enabled)
            mouseClick(zoomOut)
            compare(label.text, "100 %")
            verify(!reset.enabled)

            mouseClick(zoomOut)
            mouseClick(zoomOut)
            compare(label.text, "80 %")
            verify(reset.enabled)
            mouseClick(reset)
            compare(StageSettings.zoom, 1)
            compare(label.text, "100 %")
            verify(!reset.enabled)
        }

        function test_pedal_keys_are_taught_cancelled_and_cleared() {
            const screen = createScreen()
            const teachNext = findChild(screen, "nextTeachButton")
            const teachPrevious = findChild(screen, "previousTeachButton")
            const nextName = findChild(screen, "nextKeyName")
            compare(nextName.text, "なし")

            // A media key, taken before any shortcut.
            tabTo(teachNext)
            keyClick(Qt.Key_Return)
            compare(screen.teaching, "next")
            compare(nextName.text, "ペダルを踏んでください（Esc で取り消し）")
            // A modifier alone is not the key yet.
            keyClick(Qt.Key_Shift)
            compare(screen.teaching, "next")
            keyClick(Qt.Key_MediaNext)
            compare(StageSettings.pedalNext, Qt.Key_MediaNext)
            compare(screen.teaching, "")
            compare(nextName.text, StageSettings.keyName(Qt.Key_MediaNext))
            verify(teachNext.activeFocus, "the keyboard goes on from the button")

            // Escape cancels and keeps the key there was.
            keyClick(Qt.Key_Space)
            compare(screen.teaching, "next")
            keyClick(Qt.Key_Escape)
            compare(screen.teaching, "")
            compare(StageSettings.pedalNext, Qt.Key_MediaNext)

            // Even Tab and the keys of the window's shortcuts are taken as the pedal's.
            tabTo(teachPrevious)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            compare(StageSettings.pedalPrevious, Qt.Key_Tab)
            verify(teachPrevious.activeFocus)

            // By mouse; a key taken from the other direction leaves it.
            mouseClick(teachPrevious)
            compare(screen.teaching, "previous")
            keyClick(Qt.Key_MediaNext)
            compare(StageSettings.pedalPrevious, Qt.Key_MediaNext)
            compare(StageSettings.pedalNext, 0)
            // A second click on the same button cancels.
            mouseClick(teachPrevious)
            compare(screen.teaching, "previous")
            mouseClick(teachPrevious)
            compare(screen.teaching, "")

            const clear = findChild(screen, "previousClearButton")
            verify(clear.enabled)
            mouseClick(clear)
            compare(StageSettings.pedalPrevious, 0)
            compare(findChild(screen, "previousKeyName").text, "なし")
            verify(!clear.enabled)
            compare(TestLibrary.restartedStageSettings().pedalPrevious, 0)
        }

        function test_small_dark_window_scrolls_to_the_keyboard() {
            StageSettings.dark = true
            root.width = 320
            root.height = 260
            const screen = createScreen()
            const body = screen.body
            verify(body.contentHeight > body.height, "the body scrolls in a small window")
            const letter = findChild(screen, "paperLetter")
            tabTo(letter, 40)
            const top = letter.mapToItem(body, 0, 0).y
            verify(top >= 0 && top + letter.height <= body.height, "the focused control is in sight")
            keyClick(Qt.Key_Space)
            compare(StageSettings.paper, "letter")
        }
    }
}
