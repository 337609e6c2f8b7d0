import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

// The application window: title, Material theme in deep purple (light, or dark with the dark
// sheet), the Japanese font, and the page stack starting at the song list. The Material theme is
// set here only: from the window it reaches every screen and every popup.
ApplicationWindow {
    id: window

    width: 1024
    height: 768
    visible: true
    title: "Velmora"
    font.family: "Noto Sans JP"
    // The 6.4 type files lack the window's locale property.
    locale: Qt.locale("ja_JP") // qmllint disable type
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    // Qt's own file and folder dialogs veil the window with this colour at half strength.
    palette.shadow: Theme.dialogShadow

    AppShell {
        anchors.fill: parent
        initialRoute: "/"
    }
}
