import QtQuick
import QtQuick.Controls
import QtTest
import Velmora

// The entry's dialog by keyboard (the picker's arrows, the capo, the note, Tab to the buttons,
// Enter and Escape) and in a small window.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: stateComponent
        // Stands in for the viewer's state: the key shift, capo and note, their stored values,
        // saving (which here always succeeds at once) and restoring.
        QtObject {
            readonly property int minKey: -7
            readonly property int maxKey: 7
            property int keyShift: 0
            property int entryCapo: -1
            property string entryNote: ""
            property int stored: 0
            property int storedCapo: -1
            property string storedNote: ""
            property int saves: 0
            property bool saving: false
            property string saveError: ""
            signal keySaved()
            function saveKey() {
                stored = keyShift
                storedCapo = entryCapo
                storedNote = entryNote
                ++saves
                keySaved()
            }
            function restoreKey() {
                keyShift = stored
                entryCapo = storedCapo
                entryNote = storedNote
            }
        }
    }

    Component {
        id: dialogComponent
        KeyDialog {}
    }

    TestCase {
        name: "KeyDialog"
        when: windowShown

        property var keyState: null
        property var dialog: null
        property int savedCount: 0

        function init() {
            failOnWarning(/.*/)
            root.width = 800
            root.height = 600
            keyState = createTemporaryObject(stateComponent, root, { keyShift: 2, stored: 2 })
            dialog = createTemporaryObject(dialogComponent, root, { keyState: keyState })
            savedCount = 0
            dialog.saved.connect(() => ++savedCount)
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function child(name) {
            const found = findChild(dialog.contentItem, name)
            verify(found, name)
            return found
        }

        function test_arrows_step_the_picker() {
            const picker = child("keyPicker")
            verify(picker.activeFocus, "the picker has the focus as the dialog opens")
            keyClick(Qt.Key_Down)
            compare(keyState.keyShift, 3)
            compare(child("keyLabel").text, "キー変更: 3")
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(keyState.keyShift, 0)
            for (let i = 0; i < 10; ++i)
                keyClick(Qt.Key_Up)
            compare(keyState.keyShift, -7, "no wrap at the low end")
            for (let i = 0; i < 20; ++i)
                keyClick(Qt.Key_Down)
            compare(keyState.keyShift, 7, "no wrap at the high end")
            compare(picker.currentIndex, 14)
            compare(keyState.saves, 0)
        }

        function test_enter_saves_and_escape_cancels_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, saves: 1, keyShift: 3 },
                { tag: "keypad Enter", key: Qt.Key_Enter, saves: 1, keyShift: 3 },
                { tag: "Escape", key: Qt.Key_Escape, saves: 0, keyShift: 2 },
            ]
        }

        function test_enter_saves_and_escape_cancels(data) {
            keyClick(Qt.Key_Down)
            keyClick(data.key)
            tryVerify(() => !dialog.visible)
            compare(keyState.saves, data.saves)
            compare(savedCount, data.saves)
            compare(keyState.keyShift, data.keyShift)
        }

        function noteEditor() {
            return child("noteField").editor
        }

        // Tab goes picker → minus → plus → capo → note → 保存 → キャンセル; Enter presses the button
        // it is on.
        function test_tab_order_and_enter_on_buttons() {
            const order = ["keyDownButton", "keyUpButton", "capoBox", "noteField", "saveKeyButton", "cancelKeyButton"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                if (name === "noteField") {
                    verify(noteEditor().activeFocus, name)
                    continue
                }
                verify(child(name).activeFocus, name)
                verify(findChild(child(name), "focusRing").visible, name + " shows the ring")
            }
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Backtab)
            verify(child("keyUpButton").activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(keyState.keyShift, 4, "Enter on plus raises the key, it does not save")
            verify(dialog.visible)
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Tab)
            verify(child("cancelKeyButton").activeFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => !dialog.visible)
            compare(keyState.saves, 0, "Enter on キャンセル cancels")
            compare(keyState.keyShift, 2)
        }

        // The capo stepped by the arrow keys and the note typed, saved by Enter with the key shift;
        // the dialog opened again shows what was stored.
        function test_capo_and_note_are_saved_with_the_key() {
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(child("capoBox").activeFocus)
            compare(child("capoBox").displayText, "なし")
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Down)
            compare(child("capoBox").displayText, "2")
            compare(keyState.entryCapo, 2)
            keyClick(Qt.Key_Tab)
            verify(noteEditor().activeFocus)
            for (const c of "Cut after chorus 2")
                keyClick(c)
            compare(keyState.entryNote, "Cut after chorus 2")
            keyClick(Qt.Key_Return)
            tryVerify(() => !dialog.visible)
            compare(keyState.saves, 1)
            compare([keyState.stored, keyState.storedCapo, keyState.storedNote], [3, 2, "Cut after chorus 2"])

            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(child("capoBox").displayText, "2")
            compare(child("noteField").text, "Cut after chorus 2")
            // Back to the song's own capo: the first choice, above fret 0.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Up)
            compare(child("capoBox").displayText, "なし")
            compare(keyState.entryCapo, -1)
            keyClick(Qt.Key_Return)
            tryVerify(() => !dialog.visible)
            compare(keyState.storedCapo, -1)
        }

        // Escape puts back the stored capo and note as well as the key; the note takes no more than
        // 100 characters.
        function test_escape_restores_capo_and_note() {
            keyState.storedNote = "Intro x2"
            keyState.entryNote = "Intro x2"
            keyState.storedCapo = 0
            keyState.entryCapo = 0
            compare(child("noteField").text, "Intro x2")
            compare(child("capoBox").displayText, "0")
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Tab)
            verify(noteEditor().activeFocus)
            keyClick(Qt.Key_End)
            for (let i = 0; i < 100; ++i)
                keyClick("a")
            compare(keyState.entryNote.length, 100)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            compare(keyState.saves, 0)
            compare([keyState.entryCapo, keyState.entryNote], [0, "Intro x2"])
        }

        function test_small_window_keeps_it_whole_and_centred_data() {
            return [
                { tag: "320 × 480", width: 320, height: 480 },
                { tag: "200 × 250", width: 200, height: 250 },
            ]
        }

        function test_small_window_keeps_it_whole_and_centred(data) {
            root.width = data.width
            root.height = data.height
            tryCompare(root.Window.window, "width", data.width)
            tryCompare(root.Window.window, "height", data.height)
            const overlay = root.Window.contentItem
            for (const name of ["keyPicker", "saveKeyButton", "cancelKeyButton", "keyDownButton", "keyUpButton"]) {
                const item = child(name)
                const topLeft = item.mapToItem(overlay, 0, 0)
                const bottomRight = item.mapToItem(overlay, item.width, item.height)
                verify(topLeft.x >= 0 && topLeft.y >= 0 && bottomRight.x <= overlay.width && bottomRight.y <= overlay.height,
                       name + " is inside the window: " + JSON.stringify([topLeft, bottomRight]))
            }
            const frame = dialog.background
            const topLeft = frame.mapToItem(overlay, 0, 0)
            const bottomRight = frame.mapToItem(overlay, frame.width, frame.height)
            fuzzyCompare((topLeft.x + bottomRight.x) / 2, overlay.width / 2, 1)
            fuzzyCompare((topLeft.y + bottomRight.y) / 2, overlay.height / 2, 1)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
        }
    }
}
