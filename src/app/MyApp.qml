import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora

ApplicationWindow {
    id: window
    width: 1024
    height: 768
    visible: true
    title: "Velmora"
    Material.theme: Material.Light

    Row {
        anchors.centerIn: parent
        spacing: 12
        Repeater {
            model: ["music_note", "folder", "folder_open", "add", "save", "visibility", "delete", "edit", "settings", "chevron_left", "chevron_right", "remove", "menu", "drag_handle", "arrow_forward"]
            Icon { name: modelData; color: "#673AB7" }
        }
    }
}
