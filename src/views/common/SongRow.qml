import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// A row of the lists of songs (the song list, a playlist's songs, the songs chosen in the playlist
// editor), in a ReorderableList: the note, the song's name and under it its artist. Without an
// artist the name stands alone in the middle of the row. `trailing` controls (the editor's waste
// bin) stand at the row's end, before the drag handle. The model gives songId, songName and
// artistName, and keyName (the song's key by name), shown small at the row's end as 「キー B♭」. A
// list may add `detailText` (a set-list entry's key, capo and length), which names the key played
// in its place, and `noteText` (its note), shown at the row's end.
ReorderableRow {
    id: row

    required property string songId
    required property string songName
    required property string artistName
    required property string keyName
    property alias trailing: trailingArea.data
    property string detailText: ""
    property string noteText: ""
    // The song's own key is shown where no set-list detail names the key played. (Said from the
    // texts, not from the label's visibility, which a hidden screen turns off for all its items.)
    readonly property bool showsKey: keyName.length > 0 && detailText.length === 0

    implicitHeight: 72

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        spacing: 32

        Icon {
            name: "music_note"
            color: Theme.secondaryIcon
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "songNameLabel"
                Layout.fillWidth: true
                text: row.songName
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyFontSize
                elide: Label.ElideRight
            }
            Label {
                objectName: "artistLabel"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.artistName
                textFormat: Text.PlainText
                font.pixelSize: Theme.secondaryFontSize
                color: Material.secondaryTextColor
                elide: Label.ElideRight
            }
        }
        ColumnLayout {
            Layout.maximumWidth: row.width * 0.45
            Layout.rightMargin: Theme.margin
            visible: row.showsKey || row.detailText.length > 0 || row.noteText.length > 0
            spacing: 2

            Label {
                id: keyLabel
                objectName: "keyLabel"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignRight
                visible: row.showsKey
                text: "キー " + row.keyName
                textFormat: Text.PlainText
                font.pixelSize: Theme.secondaryFontSize
                color: Material.secondaryTextColor
                horizontalAlignment: Text.AlignRight
                elide: Label.ElideRight
            }

            Label {
                objectName: "detailLabel"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignRight
                visible: text.length > 0
                text: row.detailText
                textFormat: Text.PlainText
                font.pixelSize: Theme.secondaryFontSize
                horizontalAlignment: Text.AlignRight
                elide: Label.ElideRight
            }
            Label {
                objectName: "noteLabel"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignRight
                visible: text.length > 0
                text: row.noteText
                textFormat: Text.PlainText
                font.pixelSize: Theme.secondaryFontSize
                color: Material.secondaryTextColor
                horizontalAlignment: Text.AlignRight
                elide: Label.ElideRight
            }
        }
        Row {
            id: trailingArea
            visible: children.length > 0
        }
    }
}
