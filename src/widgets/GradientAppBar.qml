import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The app bar of every screen: drawer button at the left, the title, then the screen's action
// buttons (the children of this bar) at the right, on a band running from black to deep purple.
ToolBar {
    id: bar

    property string title
    // Shown in the title's place while set (the song list's search field); it fills that room.
    property Item titleItem: null
    property CommonDrawer drawer
    default property alias actions: actionRow.data

    implicitHeight: Theme.appBarHeight
    Material.foreground: Theme.textOnDark

    background: GradientBand {}

    // Only the drawer of the screen on show may be dragged open from the window's edge.
    Binding {
        target: bar.drawer
        property: "interactive"
        value: bar.visible
        when: bar.drawer !== null
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 0

        IconToolButton {
            objectName: "drawerButton"
            iconName: "menu"
            visible: bar.drawer !== null
            onClicked: bar.drawer.open()
            ToolTip.text: "Open navigation menu"
            ToolTip.visible: hovered
            ToolTip.delay: 800
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 8
            visible: bar.titleItem !== null
            children: bar.titleItem !== null ? [bar.titleItem] : []
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            visible: bar.titleItem === null
            text: bar.title
            textFormat: Text.PlainText
            color: Theme.textOnDark
            font.pixelSize: Theme.titleFontSize
            font.weight: Font.Medium
            elide: Label.ElideRight
            verticalAlignment: Qt.AlignVCenter
        }

        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
        }
    }
}
