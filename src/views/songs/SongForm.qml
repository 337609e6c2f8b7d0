import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The form of the two song editors: "曲名" (required, at most 100), "アーティスト名" (at most 100),
// the song's music (all optional, in one compact block that wraps on a narrow window: "キー",
// "カポ" 0–11, "テンポ" empty or 20–300, "拍子" chosen or typed, "長さ" as m:ss) and "コード",
// the chord sheet source, several lines, `sourceLines` high while short. A failed save is told
// above the fields (`failureText`); a source too large to edit here is replaced by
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
    readonly property alias keyBox: keyBox
    readonly property alias capoBox: capoBox
    readonly property alias tempoField: tempoField
    readonly property alias timeBox: timeBox
    readonly property alias lengthField: lengthField

    // Whether any of the music is given (not all "なし" or empty).
    readonly property bool hasMusic: keyBox.currentIndex > 0 || capoBox.value > 0 || tempoField.text.length > 0
        || lengthField.text.length > 0
        || (timeBox.editText.trim().length > 0 && timeBox.editText.trim() !== _none)

    readonly property var _keyValues: SongMusicForm.keyValues()
    readonly property string _none: "なし"
    // The chart as typed before it was moved up to the sounding chords, and as moved (empty: not
    // moved, or edited since).
    property string _shapesSource: ""
    property string _movedSource: ""
    property bool _shapesEdited: false

    Connections {
        target: sourceField
        function onTextChanged() {
            if (form._movedSource.length > 0 && sourceField.text !== form._movedSource)
                form._movedSource = ""
        }
    }

    // Shows a song's music (as stored: "Bb", 2, 96, "6/8", 245).
    function setMusic(musicKey, capo, tempo, timeSignature, lengthSeconds) {
        keyBox.currentIndex = SongMusicForm.keyIndex(musicKey)
        capoBox.value = capo
        tempoField.text = tempo > 0 ? String(tempo) : ""
        const timeIndex = timeSignature.length > 0 ? timeBox.find(timeSignature) : 0
        timeBox.currentIndex = timeIndex
        if (timeIndex < 0)
            timeBox.editText = timeSignature
        lengthField.text = SongMusicForm.lengthText(lengthSeconds)
        tempoField.errorText = ""
        lengthField.errorText = ""
        form.capoError = ""
        form.timeError = ""
    }

    // The music the form shows, as the states take it; call after validate() passed.
    function music() {
        const time = timeBox.editText.trim()
        return {
            musicKey: form._keyValues[keyBox.currentIndex] ?? "",
            capo: capoBox.value,
            tempo: Math.max(0, SongMusicForm.parseTempo(tempoField.text)),
            timeSignature: time === form._none ? "" : time,
            lengthSeconds: Math.max(0, SongMusicForm.parseLength(lengthField.text))
        }
    }

    // Checks the fields as on saving; false when the name is empty or the tempo or the length is
    // no value of its range (each says so under it).
    function validate() {
        const named = nameField.validate()
        // A capo typed but not yet taken (the focus still in the box) is checked as typed.
        const typedCapo = (capoBox.contentItem as TextInput)?.text ?? capoBox.displayText
        if (typedCapo !== capoBox.displayText)
            capoBox.valueFromText(typedCapo, capoBox.locale)
        tempoField.errorText = SongMusicForm.parseTempo(tempoField.text) < 0
            ? "テンポは 20〜300 の数で入力してください。" : ""
        lengthField.errorText = SongMusicForm.parseLength(lengthField.text) < 0
            ? "長さは 分:秒（例 4:05）で入力してください。" : ""
        const time = timeBox.editText.trim()
        form.timeError = time === form._none || SongMusicForm.isTimeSignature(time)
            ? "" : "拍子は 拍数/音符（例 7/8）で入力してください。"
        return named && form.capoError.length === 0 && tempoField.errorText.length === 0
            && lengthField.errorText.length === 0 && form.timeError.length === 0
    }

    // Set by the check when the typed time signature is none.
    property string timeError: ""

    // Set when a capo outside 0–11 was typed: the box keeps the value it had, and saving is refused
    // with this said under the fields, until the capo is changed again.
    property string capoError: ""

    contentWidth: availableWidth
    clip: true

    // Tab to a field below the fold scrolls it into sight, above the floating save button.
    FocusInView {
        flickable: form.contentItem as Flickable
        bottomClearance: Theme.floatingButtonClearance
    }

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

        // The song's music, optional: side by side where the window is wide, two or one to a row
        // where it is narrow.
        GridLayout {
            objectName: "musicFields"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            columns: form.availableWidth >= 720 ? 5 : form.availableWidth >= 400 ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4
                Label {
                    text: "キー"
                    font.pixelSize: 16
                    color: form.Material.secondaryTextColor
                }
                ComboBox {
                    id: keyBox
                    objectName: "keyBox"
                    Layout.fillWidth: true
                    model: SongMusicForm.keyNames()
                    Accessible.name: "キー"
                    // Material's own focus shade is too faint to find the keyboard by.
                    FocusRing {}
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4
                Label {
                    text: "カポ"
                    font.pixelSize: 16
                    color: form.capoError.length > 0 ? Theme.fieldError : form.Material.secondaryTextColor
                }
                SpinBox {
                    id: capoBox
                    objectName: "capoBox"
                    Layout.fillWidth: true
                    from: 0
                    to: 11
                    editable: true
                    textFromValue: (value, locale) => value === 0 ? form._none : String(value)
                    // A fret typed outside 0–11 is not made the nearest one: it is refused and said.
                    valueFromText: (text, locale) => {
                        const trimmed = SongMusicForm.normalizedDigits(text)
                        if (trimmed === form._none || trimmed.length === 0) {
                            form.capoError = ""
                            return 0
                        }
                        const typed = /^[0-9]{1,9}$/.test(trimmed) ? Number(trimmed) : -1
                        if (typed < capoBox.from || typed > capoBox.to) {
                            form.capoError = "カポは 0〜11 の数で入力してください。"
                            return capoBox.value
                        }
                        form.capoError = ""
                        return typed
                    }
                    onValueModified: form.capoError = ""
                    Accessible.name: "カポ"
                }
            }

            MusicTextField {
                id: tempoField
                objectName: "tempoField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "テンポ（BPM）"
                placeholder: form._none
                inputHints: Qt.ImhDigitsOnly
                maximumLength: 3
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4
                Label {
                    text: "拍子"
                    font.pixelSize: 16
                    color: form.timeError.length > 0 ? Theme.fieldError : form.Material.secondaryTextColor
                }
                // A common one is chosen, another typed ("5/4", "7/8").
                ComboBox {
                    id: timeBox
                    objectName: "timeBox"
                    Layout.fillWidth: true
                    editable: true
                    model: SongMusicForm.timeSignatures()
                    Accessible.name: "拍子"
                    FocusRing { shown: timeBox.activeFocus }
                }
            }

            MusicTextField {
                id: lengthField
                objectName: "lengthField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "長さ（分:秒）"
                placeholder: "m:ss"
                maximumLength: 5
            }
        }

        // What the check found wrong in the music, each naming its field, across the whole width
        // (in a field's narrow column a sentence would break mid-word).
        Repeater {
            model: [form.capoError, tempoField.errorText, form.timeError, lengthField.errorText]
            delegate: Label {
                required property string modelData
                objectName: "musicError"
                visible: modelData.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.topMargin: -8
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.fieldError
                font.pixelSize: Theme.captionFontSize
            }
        }

        // With a capo: the chart holds the chords as they sound, the capo changes only the shapes
        // the sheet shows. A chart typed as the shapes is moved up in one step, shown in the
        // field before it is saved, and can be put back until it is edited.
        ColumnLayout {
            objectName: "capoHelp"
            visible: capoBox.value > 0 || form._movedSource.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            spacing: 4

            Label {
                objectName: "capoExplanation"
                Layout.fillWidth: true
                text: "コードとキーは鳴る音で書きます。カポは譜面に出すコードの形だけを変えます。"
                wrapMode: Text.Wrap
                font.pixelSize: Theme.secondaryFontSize
                color: form.Material.secondaryTextColor
            }
            Button {
                objectName: "toSoundingButton"
                visible: form.sourceNotice.length === 0 && form._movedSource.length === 0
                         && SongMusicForm.hasChords(sourceField.text)
                // Short enough for a 320 px window.
                text: "形のコードを鳴る音に上げる"
                flat: true
                onClicked: {
                    const shapes = sourceField.text
                    form._shapesEdited = sourceField.edited
                    sourceField.text = SongMusicForm.shapesToSounding(shapes, capoBox.value,
                                                                      form._keyValues[keyBox.currentIndex] ?? "")
                    sourceField.edited = true
                    form._shapesSource = shapes
                    form._movedSource = sourceField.text
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: form._movedSource.length > 0
                Label {
                    objectName: "movedText"
                    Layout.fillWidth: true
                    text: "コードを鳴る音に上げました。保存するまで元に戻せます。"
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.secondaryFontSize
                }
                Button {
                    objectName: "undoMoveButton"
                    text: "元に戻す"
                    flat: true
                    onClicked: {
                        form._movedSource = ""
                        sourceField.text = form._shapesSource
                        sourceField.edited = form._shapesEdited
                    }
                }
            }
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
