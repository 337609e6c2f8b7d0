import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The settings of this computer (StageSettings, kept with QSettings; the library is not touched),
// top to bottom: 表示 (dark sheet, zoom), 楽譜 (chord spelling), ペダル (the keys taught for next
// and previous, the built-in pedal keys on or off), ステージ (bumpers at a song's ends, half-page turns), 印刷 (the
// paper). Every option is one row with a line saying what it does; a new option of the viewers is
// one more OptionSwitch (or Choice row) and its Explanation in its section. Everything is reached
// by Tab and changed by Space or Enter; the body scrolls to the control the keyboard is on, and as
// a whole in a small window.
// Teaching a pedal: 「キーを覚える」, then the pedal (any key Qt reports: a media key, a letter, a
// function key); Escape, a click elsewhere or the same button again cancel. A key taught for one
// direction is taken from the other.
Screen {
    id: screen

    // Which pedal key is being taught: "next", "previous", or "" while none is.
    property string teaching: ""
    readonly property alias body: body
    property Item _teachButton: null

    function teach(which, button) {
        _teachButton = button
        teaching = which
        keyCatcher.forceActiveFocus()
    }

    function stopTeaching() {
        const button = _teachButton
        teaching = ""
        _teachButton = null
        if (button && keyCatcher.activeFocus)
            button.forceActiveFocus(Qt.TabFocusReason)
    }

    // The key the pedal sent: kept for the direction being taught.
    function learn(key) {
        if (key === Qt.Key_Escape) {
            stopTeaching()
            return
        }
        // A modifier alone is part of what comes: wait for the key itself.
        if (!StageSettings.teachable(key))
            return
        if (teaching === "next") {
            if (StageSettings.pedalPrevious === key)
                StageSettings.pedalPrevious = 0
            StageSettings.pedalNext = key
        } else if (teaching === "previous") {
            if (StageSettings.pedalNext === key)
                StageSettings.pedalNext = 0
            StageSettings.pedalPrevious = key
        }
        stopTeaching()
    }

    // Keeps the control the keyboard is on in sight.
    function reveal(item) {
        let within = item
        while (within && within !== column)
            within = within.parent
        if (!within || item === column)
            return
        const top = item.mapToItem(column, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < body.contentY)
            body.contentY = Math.max(0, top)
        else if (bottom > body.contentY + body.height)
            body.contentY = Math.max(0, Math.min(column.implicitHeight - body.height, bottom - body.height))
    }
    readonly property Item _focused: Window.activeFocusItem
    on_FocusedChanged: reveal(_focused)

    title: "設定"
    actions: IconToolButton {
        objectName: "homeButton"
        iconName: "music_note"
        onClicked: Navigator.backToStart()
    }

    background: Rectangle { color: Theme.mutedBackground }

    component SectionTitle: Label {
        Layout.topMargin: Theme.margin
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        font.pixelSize: Theme.titleFontSize
        font.bold: true
    }

    // The line under an option that says what it does.
    component Explanation: Label {
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: Theme.secondaryFontSize
        color: Theme.secondaryText
    }

    // An on/off option of StageSettings, named by `option`; the setting is what it shows.
    component OptionSwitch: Switch {
        id: optionSwitch
        property string option
        Layout.leftMargin: 8
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        font.pixelSize: Theme.bodyFontSize
        checked: StageSettings[option] === true
        onToggled: {
            StageSettings[option] = checked
            checked = Qt.binding(() => StageSettings[optionSwitch.option] === true)
        }
        Keys.onReturnPressed: { toggle(); toggled() }
        Keys.onEnterPressed: { toggle(); toggled() }
        FocusRing {}
    }

    // One of the choices of a StageSettings text option, named by `option`.
    component Choice: RadioButton {
        property string option
        property string value
        checkable: false
        autoExclusive: false
        checked: StageSettings[option] === value
        font.pixelSize: Theme.bodyFontSize
        onClicked: StageSettings[option] = value
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing {}
    }

    // A taught pedal key: its name, 「キーを覚える」 and 「消す」; the buttons go under the name where
    // the window is narrow.
    component PedalRow: GridLayout {
        id: pedalRow
        property string direction
        property string label
        property int key
        // The screen (an inline component does not see the file's ids).
        property var owner
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        columns: pedalRow.owner.width >= 480 ? 4 : 2
        columnSpacing: 12
        rowSpacing: 0

        Label {
            text: pedalRow.label
            font.pixelSize: Theme.bodyFontSize
            Layout.preferredWidth: 48
        }
        Label {
            objectName: pedalRow.direction + "KeyName"
            Layout.fillWidth: true
            text: pedalRow.owner.teaching === pedalRow.direction ? "ペダルを踏んでください（Esc で取り消し）"
                                                         : StageSettings.keyName(pedalRow.key)
            font.pixelSize: Theme.bodyFontSize
            font.bold: pedalRow.owner.teaching !== pedalRow.direction && pedalRow.key !== 0
            color: pedalRow.owner.teaching === pedalRow.direction ? Theme.accent : Theme.textOnSurface
            wrapMode: Text.Wrap
        }
        Row {
            Layout.columnSpan: 2
            Layout.alignment: pedalRow.columns === 4 ? Qt.AlignRight : Qt.AlignLeft
            Layout.leftMargin: pedalRow.columns === 4 ? 0 : 48 + pedalRow.columnSpacing
            spacing: 12

            Button {
                id: teachButton
                objectName: pedalRow.direction + "TeachButton"
                text: pedalRow.owner.teaching === pedalRow.direction ? "取り消し" : "キーを覚える"
                // A click leaves the keyboard where it is: with the key catcher while teaching.
                focusPolicy: Qt.TabFocus
                onClicked: {
                    if (pedalRow.owner.teaching === pedalRow.direction)
                        pedalRow.owner.stopTeaching()
                    else
                        pedalRow.owner.teach(pedalRow.direction, teachButton)
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                objectName: pedalRow.direction + "ClearButton"
                text: "消す"
                enabled: pedalRow.key !== 0
                onClicked: {
                    if (pedalRow.direction === "next")
                        StageSettings.pedalNext = 0
                    else
                        StageSettings.pedalPrevious = 0
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }

    // Takes the pedal's key while one is taught, before any shortcut of the window.
    Item {
        id: keyCatcher
        objectName: "keyCatcher"
        Keys.onShortcutOverride: (event) => { event.accepted = screen.teaching !== "" }
        Keys.onPressed: (event) => {
            event.accepted = true
            if (!event.isAutoRepeat)
                screen.learn(event.key)
        }
        onActiveFocusChanged: if (!activeFocus && screen.teaching !== "") screen.stopTeaching()
    }

    Flickable {
        id: body
        objectName: "settingsBody"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: body.width
            spacing: 4

            SectionTitle { text: "表示" }
            OptionSwitch {
                objectName: "darkSwitch"
                option: "dark"
                text: "暗い表示"
            }
            Explanation { text: "黒地に明るい線と文字で楽譜を表示し、アプリ全体も暗い配色にします（楽譜では Ctrl+D）。" }

            // On two lines where the window is narrow.
            Flow {
                Layout.leftMargin: Theme.margin
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true
                spacing: 8

                Label {
                    height: zoomOut.height
                    verticalAlignment: Text.AlignVCenter
                    text: "楽譜の大きさ"
                    font.pixelSize: Theme.bodyFontSize
                }
                Button {
                    id: zoomOut
                    objectName: "zoomOutButton"
                    text: "−"
                    enabled: StageSettings.zoom > StageSettings.minZoom
                    onClicked: StageSettings.zoomBy(-1)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Label {
                    objectName: "zoomLabel"
                    width: 56
                    height: zoomOut.height
                    verticalAlignment: Text.AlignVCenter
                    text: Math.round(StageSettings.zoom * 100) + " %"
                    font.pixelSize: Theme.bodyFontSize
                    horizontalAlignment: Text.AlignHCenter
                }
                Button {
                    objectName: "zoomInButton"
                    text: "+"
                    enabled: StageSettings.zoom < StageSettings.maxZoom
                    onClicked: StageSettings.zoomBy(1)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Button {
                    objectName: "zoomResetButton"
                    text: "元の大きさ"
                    flat: true
                    enabled: StageSettings.zoom !== 1
                    onClicked: StageSettings.resetZoom()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
            Explanation { text: "楽譜の文字の大きさです（楽譜では Ctrl+プラス、Ctrl+マイナス、Ctrl+0、Ctrl+ホイール）。" }

            SectionTitle { text: "楽譜" }
            Flow {
                Layout.leftMargin: 8
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true

                Label {
                    height: spellingAuto.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    text: "コードの表記"
                    font.pixelSize: Theme.bodyFontSize
                }
                Choice {
                    id: spellingAuto
                    objectName: "spellingAuto"
                    option: "spelling"
                    value: "auto"
                    text: "自動"
                }
                Choice {
                    objectName: "spellingSharp"
                    option: "spelling"
                    value: "sharp"
                    text: "♯"
                }
                Choice {
                    objectName: "spellingFlat"
                    option: "spelling"
                    value: "flat"
                    text: "♭"
                }
            }
            Explanation { text: "移調したコードを ♯ と ♭ のどちらで書くかです。自動は表示するキーに合わせます。" }

            SectionTitle { text: "ペダル" }
            PedalRow {
                objectName: "pedalNextRow"
                owner: screen
                direction: "next"
                label: "次へ"
                key: StageSettings.pedalNext
            }
            PedalRow {
                objectName: "pedalPreviousRow"
                owner: screen
                direction: "previous"
                label: "前へ"
                key: StageSettings.pedalPrevious
            }
            Explanation { text: "ペダルが送るキーを覚えさせます。「キーを覚える」を押してから、ペダルを踏んでください。" }
            OptionSwitch {
                objectName: "builtInPedalsSwitch"
                option: "builtInPedals"
                text: "標準のペダルキー"
            }
            Explanation { text: "→ PageDown ↓ Space Enter で次へ、← PageUp ↑ Shift+Space Backspace で前へめくります。" }

            SectionTitle { text: "ステージ" }
            OptionSwitch {
                objectName: "bumpersSwitch"
                option: "bumpers"
                text: "曲の変わり目で確認"
            }
            Explanation { text: "セットリストの曲の最後のページでは、次へを押すと次の曲を表示し、もう一度押すと進みます（最初のページで前へも同じ）。" }
            OptionSwitch {
                objectName: "halfTurnsSwitch"
                option: "halfTurns"
                text: "半ページずつめくる"
            }
            Explanation { text: "次へで上半分に次のページの上半分を先に表示し、もう一度押すとめくり終えます。前へも同じように戻ります。" }
            OptionSwitch {
                objectName: "beatCountInSwitch"
                option: "beatCountIn"
                text: "カウントイン"
            }
            Explanation { text: "曲を開いたとき、テンポに合わせて1小節のカウントインを表示します。" }
            OptionSwitch {
                objectName: "beatClickSwitch"
                option: "beatClick"
                text: "クリック音"
            }
            Explanation { text: "ビートの光に合わせてクリック音を鳴らします（小節の頭は高い音）。" }
            OptionSwitch {
                objectName: "beatEdgeSwitch"
                option: "beatEdge"
                text: "小節の頭で画面の縁を光らせる"
            }
            Explanation { text: "ビートの表示中、各小節の1拍目に楽譜の縁を太く光らせます。見なくても視界の端で拍が分かります。" }
            OptionSwitch {
                objectName: "autoScrollSwitch"
                option: "autoScroll"
                text: "自動スクロール"
            }
            Explanation { text: "画面より長いページを、曲の長さに合わせて自動でスクロールします（タップで一時停止・再開）。" }

            SectionTitle { text: "印刷" }
            Flow {
                Layout.leftMargin: 8
                Layout.rightMargin: Theme.margin
                Layout.fillWidth: true

                Label {
                    height: paperAuto.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    text: "用紙"
                    font.pixelSize: Theme.bodyFontSize
                }
                Choice {
                    id: paperAuto
                    objectName: "paperAuto"
                    option: "paper"
                    value: "auto"
                    text: "自動"
                }
                Choice {
                    objectName: "paperA4"
                    option: "paper"
                    value: "a4"
                    text: "A4"
                }
                Choice {
                    objectName: "paperLetter"
                    option: "paper"
                    value: "letter"
                    text: "Letter"
                }
            }
            Explanation {
                Layout.bottomMargin: Theme.margin
                text: "PDF と印刷の用紙です。自動はこのコンピューターの地域の設定に従います。"
            }
        }
    }
}
