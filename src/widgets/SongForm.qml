import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The form of the two song editors: "曲名" (required, at most 100), "アーティスト名" (at most 100)
// and "コード", the chord sheet source, several lines, `sourceLines` high while short.
ScrollView {
    id: form
    objectName: "songForm"

    property alias songName: nameField.text
    property alias artistName: artistField.text
    property alias source: sourceField.text
    property int sourceLines: 10

    readonly property alias nameField: nameField
    readonly property alias artistField: artistField
    readonly property alias sourceField: sourceField

    // Checks the fields as on saving; false when the name is empty.
    function validate() {
        return nameField.validate()
    }

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: form.availableWidth
        spacing: 16

        LimitedTextField {
            id: nameField
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: "曲名"
            maximumLength: 100
            required: true
        }

        LimitedTextField {
            id: artistField
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: "アーティスト名"
            maximumLength: 100
        }

        LimitedTextField {
            id: sourceField
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            // Room under the last field for the floating save button.
            Layout.bottomMargin: 88
            label: "コード"
            multiLine: true
            minimumLines: form.sourceLines
            maximumLines: 20
        }
    }
}
