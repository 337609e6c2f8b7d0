import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The window of a second start on a library that another Velmora holds, when that one could not
// be asked to come to the front. "OK", Enter or Escape ends this process.
ApplicationWindow {
    width: 420
    height: 160
    visible: true
    title: "Velmora"
    font.family: "Noto Sans JP"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Label {
            objectName: "alreadyRunningText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Velmora はすでに起動しています。同じライブラリを二つの Velmora で同時に開くことはできません。"
        }
        Button {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            text: "OK"
            focus: true
            onClicked: Qt.quit()
            Keys.onReturnPressed: Qt.quit()
            Keys.onEnterPressed: Qt.quit()
            Keys.onEscapePressed: Qt.quit()
        }
    }
}
