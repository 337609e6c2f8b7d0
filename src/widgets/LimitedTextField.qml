import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// A labelled form field: one line, or several when `multiLine` is set (Enter starts a new line).
// A one-line field turns pasted line breaks and tabs into spaces; with `maximumLength` it shows a
// counter of characters as the user sees them ("🎸" is one) and takes no more than that, typed or
// pasted, never cutting a character in half. A text set from outside (one read from the library)
// is shown whole even when it is longer: the counter turns red and what the user types can only
// shorten it. A `required` field shows "テキストを入力してください。" under it when validate()
// finds it empty; the message is set and cleared only by validate(), when the form is saved.
ColumnLayout {
    id: field

    property string label
    // The field's text. Setting it from outside shows it and marks the field as not edited.
    property string text
    property int maximumLength: -1
    property bool required: false
    property bool multiLine: false
    // A multi-line field is this many lines high while short, grows with its text up to
    // `maximumLines` and then scrolls.
    property int minimumLines: 1
    property int maximumLines: 20
    property string errorText: ""
    // Whether the user changed the text since it was last set from outside, so that a form can
    // store an untouched field exactly as it was read.
    property bool edited: false
    // A Loader's item is typed QObject; both of its components are items.
    readonly property Item editor: editorLoader.item // qmllint disable type
    readonly property int characterCount: maximumLength >= 0 ? FieldText.characterCount(text) : text.length
    readonly property bool overLimit: maximumLength >= 0 && characterCount > maximumLength

    // Which way the text is being copied, so that the copy does not echo back.
    property bool _fromEditor: false
    property bool _toEditor: false

    // Puts the keyboard's focus in the field.
    function forceFocus() {
        if (editor)
            editor.forceActiveFocus(Qt.OtherFocusReason)
    }

    function validate() {
        errorText = required && text.length === 0 ? "テキストを入力してください。" : ""
        return errorText.length === 0
    }

    function _takeFromEditor(editorText) {
        if (_toEditor)
            return
        _fromEditor = true
        text = editorText
        _fromEditor = false
    }

    onTextChanged: {
        if (_fromEditor || !editor)
            return
        _toEditor = true
        editor.text = text
        if (!multiLine)
            editor.previous = text
        _toEditor = false
        edited = false
    }

    readonly property color errorColor: Theme.fieldError

    spacing: 4

    Label {
        text: field.label
        font.pixelSize: Theme.bodyFontSize
        color: field.errorText.length > 0 ? field.errorColor : field.Material.secondaryTextColor
    }

    Loader {
        id: editorLoader
        Layout.fillWidth: true
        sourceComponent: field.multiLine ? multiLineEditor : oneLineEditor
    }

    // Ids of this file reached from inside a delegate: Qt 6.4 has no ComponentBehavior: Bound to
    // declare that its delegates are bound to this file, so qmllint cannot tell it is sound here.
    // qmllint disable unqualified
    Component {
        id: oneLineEditor

        TextField {
            // The text before the user's latest edit: what an edit is measured against.
            property string previous: ""

            // No cut by UTF-16 units here: the limit is kept by characters in onTextEdited.
            maximumLength: 1073741823
            selectByMouse: true
            Material.accent: field.errorText.length > 0 ? field.errorColor : field.Material.accent
            Component.onCompleted: {
                field._toEditor = true
                text = field.text
                previous = text
                field._toEditor = false
            }
            onTextChanged: field._takeFromEditor(text)
            onTextEdited: {
                const kept = FieldText.oneLineEdit(previous, text, field.maximumLength)
                if (kept.text !== text) {
                    text = kept.text
                    cursorPosition = kept.cursor
                }
                if (text !== previous)
                    field.edited = true
                previous = text
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: multiLineEditor

        ScrollView {
            id: scroller
            readonly property real lineHeight: metrics.lineSpacing
            readonly property real areaPadding: area.topPadding + area.bottomPadding
            property alias text: area.text

            implicitHeight: Math.min(Math.max(area.contentHeight, lineHeight * field.minimumLines),
                                     lineHeight * field.maximumLines) + areaPadding
            clip: true

            FontMetrics {
                id: metrics
                font: area.font
            }

            TextArea {
                id: area
                objectName: "textArea"
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                // Tab and Shift+Tab move the focus on as in every other field, with Ctrl too: no
                // tab character is typed into the text.
                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                        return
                    event.accepted = true
                    const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                    const next = area.nextItemInFocusChain(forward)
                    if (next)
                        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                }
                Component.onCompleted: {
                    field._toEditor = true
                    text = field.text
                    field._toEditor = false
                }
                onTextChanged: {
                    if (field._toEditor)
                        return
                    field._takeFromEditor(text)
                    field.edited = true
                }
            }
        }
    }
    // qmllint enable unqualified

    RowLayout {
        Layout.fillWidth: true
        visible: field.errorText.length > 0 || field.maximumLength >= 0

        Label {
            Layout.fillWidth: true
            text: field.errorText
            color: field.errorColor
            font.pixelSize: Theme.captionFontSize
        }
        Label {
            objectName: "counter"
            visible: field.maximumLength >= 0
            text: field.characterCount + "/" + field.maximumLength
            color: field.overLimit ? field.errorColor : Theme.hintText
            font.pixelSize: Theme.captionFontSize
        }
    }
}
