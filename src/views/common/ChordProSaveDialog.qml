import QtQuick
import QtQuick.Dialogs
import QtCore

// The save dialog of "ChordPro に保存": ask(fileName) opens it in the documents folder with that
// file proposed; chosen(file, folder) when the user saves (a typed name comes back relative to
// the folder shown). Cancelling changes nothing.
FileDialog {
    id: dialog

    signal chosen(var file, var folder)

    function ask(fileName: string) {
        // One file name inside the folder's URL: "#" or "%" in it is no fragment or escape.
        selectedFile = currentFolder + "/" + encodeURIComponent(fileName)
        open()
    }

    objectName: "chordProSaveDialog"
    title: "ChordPro に保存"
    fileMode: FileDialog.SaveFile
    acceptLabel: "保存"
    rejectLabel: "キャンセル"
    nameFilters: ["ChordPro (*.chordpro *.cho)"]
    defaultSuffix: "chordpro"
    currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
    onAccepted: chosen(selectedFile, currentFolder)
}
