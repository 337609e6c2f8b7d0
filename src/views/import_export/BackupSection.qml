import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The library's backups, newest first: when each was taken and what it holds, with "復元" to put
// it back after a confirmation. One that cannot be read is listed as such and offers no restore.
// The list is read again whenever the section is made, and by LibraryBackups after every backup
// (the one before an import included) and every restore.
ColumnLayout {
    id: section
    objectName: "backupSection"

    // The screen the confirmation dialog is shown over.
    required property Item dialogScreen

    spacing: 8

    Component.onCompleted: LibraryBackups.refresh()

    Label {
        Layout.topMargin: Theme.margin
        Layout.leftMargin: Theme.margin
        text: "バックアップ"
        font.pixelSize: Theme.titleFontSize
        font.bold: true
    }
    Label {
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        text: "読込の前と、ライブラリが変わった日の最初の起動時に自動で保存します（新しいものから 10 件）。"
        wrapMode: Text.Wrap
        font.pixelSize: Theme.secondaryFontSize
    }
    Label {
        objectName: "noBackupsLabel"
        Layout.leftMargin: Theme.margin
        visible: LibraryBackups.listed && backupRows.count === 0
        text: "バックアップはまだありません。"
        font.pixelSize: Theme.bodyFontSize
    }
    Repeater {
        id: backupRows
        objectName: "backupRows"
        model: LibraryBackups.backups

        delegate: RowLayout {
            id: row
            required property string path
            required property string takenAtText
            required property string contentText
            required property bool readable

            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.fillWidth: true
            spacing: 12

            Label {
                objectName: "backupText"
                Layout.fillWidth: true
                text: row.takenAtText + "　" + row.contentText
                color: row.readable ? Theme.textOnSurface : Theme.problemText
                font.pixelSize: Theme.bodyFontSize
                elide: Label.ElideRight
            }
            Button {
                objectName: "restoreButton"
                text: "復元"
                enabled: row.readable && !LibraryBackups.restoring
                // The section's id reached from inside the delegate (Qt 6.4 has no ComponentBehavior: Bound).
                // qmllint disable unqualified
                onClicked: Dialogs.showConfirmDialog(section.dialogScreen, () => {
                    LibraryBackups.restore(row.path)
                    Navigator.backToStart()
                }, "復元", "今のライブラリをバックアップしてから、" + row.takenAtText + " のバックアップに置き換えます。よろしいですか？")
                // qmllint enable unqualified
            }
        }
    }

    Label {
        objectName: "keptFoldersTitle"
        Layout.topMargin: Theme.margin
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.fillWidth: true
        visible: keptRows.count > 0
        text: "見つかったときのまま保管したファイル（使わなかった記録ファイル、復元前のライブラリ）。中身を確かめたら削除できます。"
        wrapMode: Text.Wrap
        font.pixelSize: Theme.secondaryFontSize
    }
    Repeater {
        id: keptRows
        objectName: "keptRows"
        model: LibraryBackups.keptFolders

        delegate: RowLayout {
            id: keptRow
            required property string path
            required property string text

            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.fillWidth: true
            spacing: 12

            Label {
                objectName: "keptText"
                Layout.fillWidth: true
                text: keptRow.text
                font.pixelSize: Theme.bodyFontSize
                elide: Label.ElideMiddle
            }
            Button {
                objectName: "removeKeptButton"
                text: "削除"
                // qmllint disable unqualified
                onClicked: Dialogs.showConfirmDialog(section.dialogScreen, () => LibraryBackups.removeKeptFolder(keptRow.path),
                                                     "削除", "「" + keptRow.path + "」を削除します。元に戻せません。よろしいですか？")
                // qmllint enable unqualified
            }
        }
    }
}
