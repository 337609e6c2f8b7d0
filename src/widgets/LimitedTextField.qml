import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A labelled form field: one line, or several when `multiLine` is set (Enter starts a new line).
// A one-line field with `maximumLength` takes no more characters than that, typed or pasted, and
// shows a counter under it. A `required` field shows "テキストを入力してください。" under it when
// validate() finds it empty; the message is set and cleared only by validate(), when the form is saved.
ColumnLayout {
    id: field

    property string label
    property string text
    property int maximumLength: -1
    property bool required: false
    property bool multiLine: false
    // A multi-line field is this many lines high while short, grows with its text up to
    // `maximumLines` and then scrolls.
    property int minimumLines: 1
    property int maximumLines: 20
    property string errorText: ""
    readonly property Item editor: editorLoader.item

    function validate() {
        errorText = required && text.length === 0 ? "テキストを入力してください。" : ""
        return errorText.length === 0
    }

    readonly property color errorColor: Material.color(Material.Red, Material.Shade700)

    spacing: 4

    Label {
        text: field.label
        font.pixelSize: 16
        color: field.errorText.length > 0 ? field.errorColor : field.Material.secondaryTextColor
    }

    Loader {
        id: editorLoader
        Layout.fillWidth: true
        sourceComponent: field.multiLine ? multiLineEditor : oneLineEditor
    }

    Component {
        id: oneLineEditor

        TextField {
            text: field.text
            maximumLength: field.maximumLength >= 0 ? field.maximumLength : 32767
            selectByMouse: true
            Material.accent: field.errorText.length > 0 ? field.errorColor : field.Material.accent
            onTextChanged: field.text = text
        }
    }

    Component {
        id: multiLineEditor

        ScrollView {
            id: scroller
            readonly property real lineHeight: metrics.lineSpacing
            readonly property real areaPadding: area.topPadding + area.bottomPadding

            implicitHeight: Math.min(Math.max(area.contentHeight, lineHeight * field.minimumLines),
                                     lineHeight * field.maximumLines) + areaPadding
            clip: true

            FontMetrics {
                id: metrics
                font: area.font
            }

            TextArea {
                id: area
                text: field.text
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                onTextChanged: field.text = text
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: field.errorText.length > 0 || field.maximumLength >= 0

        Label {
            Layout.fillWidth: true
            text: field.errorText
            color: field.errorColor
            font.pixelSize: 12
        }
        Label {
            visible: field.maximumLength >= 0
            text: field.text.length + "/" + field.maximumLength
            color: field.Material.hintTextColor
            font.pixelSize: 12
        }
    }
}
