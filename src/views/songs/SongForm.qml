import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The form of the two song editors: "曲名" (required, at most 100), "アーティスト名" (at most 100)
// and "コード", the chord sheet source, several lines, `sourceLines` high while short. A failed
// save is told above the fields (`failureText`); a source too large to edit here is replaced by
// `sourceNotice`, and the form then keeps it as it was.
ScrollView {
    id: form
    objectName: "songForm"

    property alias songName: nameField.text
    property alias artistName: artistField.text
    property alias source: sourceField.text
    property int sourceLines: 10
    property string failureText: ""
    // When set, the source is not shown for editing and this is said in its place.
    property string sourceNotice: ""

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

        Label {
            objectName: "failureText"
            Layout.fillWidth: true
            Layout.topMargin: Theme.margin
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            visible: form.failureText.length > 0
            text: form.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: nameField.errorColor
            font.pixelSize: Theme.secondaryFontSize
        }

        LimitedTextField {
            id: nameField
            Layout.fillWidth: true
            Layout.topMargin: form.failureText.length > 0 ? 0 : Theme.margin
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            label: "曲名"
            maximumLength: 100
            required: true
        }

        LimitedTextField {
            id: artistField
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            label: "アーティスト名"
            maximumLength: 100
        }

        LimitedTextField {
            id: sourceField
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            // Room under the last field for the floating save button.
            Layout.bottomMargin: Theme.floatingButtonClearance
            visible: form.sourceNotice.length === 0
            label: "コード"
            multiLine: true
            minimumLines: form.sourceLines
            maximumLines: 20
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.bottomMargin: Theme.floatingButtonClearance
            visible: form.sourceNotice.length > 0
            spacing: 4

            Label {
                text: "コード"
                font.pixelSize: Theme.bodyFontSize
                color: Material.secondaryTextColor
            }
            Label {
                objectName: "sourceNotice"
                Layout.fillWidth: true
                text: form.sourceNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.secondaryFontSize
            }
        }
    }
}
