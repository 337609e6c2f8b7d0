import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Velmora

// The dark form on the real window: every text at least 4.5:1 against what it is written on, and
// the veil of a modal dialog or the drawer stays dark, so that it never flashes over a dark stage.
Item {
    id: root
    width: 200
    height: 200

    Component {
        id: appComponent
        MyApp {}
    }

    TestCase {
        name: "DarkTheme"
        when: windowShown

        // A warning no test expects fails the test.
        function init() {
            failOnWarning(/.*/)
            StageSettings.dark = true
        }

        function cleanup() {
            StageSettings.dark = false
        }

        // WCAG's relative luminance of an opaque colour.
        function luminance(c) {
            const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        }

        // `c` laid over the opaque `under`.
        function over(c, under) {
            return Qt.rgba(c.a * c.r + (1 - c.a) * under.r, c.a * c.g + (1 - c.a) * under.g,
                           c.a * c.b + (1 - c.a) * under.b, 1)
        }

        function contrast(text, ground) {
            const a = luminance(over(text, ground))
            const b = luminance(ground)
            return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
        }

        function makeApp() {
            const app = createTemporaryObject(appComponent, root)
            verify(app)
            tryCompare(app, "visible", true)
            waitForRendering(app.contentItem)
            return app
        }

        function shellOf(app) {
            for (let i = 0; i < app.contentItem.children.length; ++i)
                if (app.contentItem.children[i].stack !== undefined)
                    return app.contentItem.children[i]
            return null
        }

        // The texts of the dark form and what they are written on, as the screens and dialogs pair them.
        function test_every_text_reads_at_least_4_5_to_1() {
            const app = makeApp()
            const m = app.Material
            const fab = findChild(shellOf(app), "addButton")
            verify(fab)
            tryVerify(() => fab.visible)
            const pairs = [
                ["text on a dialog", Theme.textOnSurface, Theme.surface],
                ["text on the screens", m.foreground, m.background],
                ["second lines", m.secondaryTextColor, m.background],
                ["small notes on the screens", Theme.secondaryText, m.background],
                ["small notes in a dialog", Theme.secondaryText, Theme.surface],
                ["a placeholder or counter in a dialog", Theme.hintText, Theme.surface],
                ["a placeholder or counter on a screen", Theme.hintText, m.background],
                ["a field's error", Theme.fieldError, m.background],
                ["the accent on a screen (＋ 曲の追加)", m.accentColor, m.background],
                ["the accent in our dialogs (the picker's chosen value)", m.accentColor, Theme.surface],
                ["the accent in Qt's dialogs (キャンセル, 開く, 保存)", m.accentColor, m.dialogColor],
                ["the accent on the import screen", m.accentColor, Theme.mutedBackground],
                ["text on the import screen", m.foreground, Theme.mutedBackground],
                ["small notes on the import screen", Theme.secondaryText, Theme.mutedBackground],
                ["the settings screen's waiting for a pedal", Theme.accent, Theme.mutedBackground],
                ["the card over the sheet before a song change", Theme.secondaryText, Theme.surface],
                ["the confirming button", Theme.textOnAccent, Theme.dialogAction],
                // As the song list's ＋ draws it (the same button saves in the editors).
                ["the round ＋ and save buttons", fab.contentItem.color, fab.background.color],
                ["the other button", Theme.textOnSurface, Theme.dialogSecondaryAction],
                ["a failure in a dialog", Theme.errorText, Theme.surface],
                ["a problem of the library", Theme.problemText, Theme.problemBackground],
                ["the notice", Theme.noticeText, Theme.noticeBackground],
                ["the app bar's title (left)", Theme.textOnDark, Theme.bandStart],
                ["the app bar's title (right)", Theme.textOnDark, Theme.primary],
                ["the search field's placeholder on the band", Theme.hintTextOnDark, Theme.primary],
                ["the sheet", Theme.sheetChord, Theme.sheetBackground],
                ["the sheet's notice", Theme.sheetNoticeText, Theme.sheetNotice],
            ]
            const failing = []
            for (const [what, text, ground] of pairs) {
                const ratio = contrast(text, ground)
                if (ratio < 4.5)
                    failing.push(what + " " + ratio.toFixed(2))
            }
            compare(failing, [])
        }

        function brightness(colour) {
            return (colour.r + colour.g + colour.b) / 3
        }

        // A point at the window's right edge, away from any dialog and the drawer, as drawn.
        function cornerOf(app) {
            const image = grabImage(app.contentItem)
            return image.pixel(app.contentItem.width - 4, Math.round(app.contentItem.height / 2))
        }

        function test_modal_veils_stay_dark() {
            const app = makeApp()
            const shell = shellOf(app)
            verify(shell)
            tryCompare(shell.stack, "busy", false)
            const home = shell.stack.currentItem
            const ground = brightness(cornerOf(app))
            verify(ground < 0.25, ground)

            // The confirmation.
            Dialogs.showConfirmDialog(home, () => {})
            const dialog = findChild(home, "confirmDialog")
            tryCompare(dialog, "opened", true)
            tryVerify(() => brightness(cornerOf(app)) <= ground + 0.01, 5000, "veil " + brightness(cornerOf(app)))
            dialog.close()
            // Closed, it is gone.
            tryVerify(() => !findChild(home, "confirmDialog"))

            // The drawer.
            const drawer = findChild(home, "commonDrawer")
            drawer.open()
            tryCompare(drawer, "opened", true)
            const shown = cornerOf(app)
            verify(brightness(shown) <= ground + 0.01, "veil " + brightness(shown))
            drawer.close()
            tryCompare(drawer, "position", 0)

            // Qt's file dialog, from the import screen.
            Navigator.openInPlace("/import-export")
            tryCompare(shell.stack, "busy", false)
            const screen = shell.stack.currentItem
            compare(screen.header.title, "IMPORT／EXPORT")
            const saveDialog = findChild(screen, "saveDialog")
            waitForRendering(screen)
            const screenGround = brightness(cornerOf(app))
            verify(screenGround < 0.25, screenGround)
            saveDialog.open()
            tryCompare(saveDialog, "visible", true)
            tryVerify(() => brightness(cornerOf(app)) <= screenGround + 0.01, 5000, "veil " + brightness(cornerOf(app)))
            saveDialog.reject()
            tryCompare(saveDialog, "visible", false)
        }
    }
}
