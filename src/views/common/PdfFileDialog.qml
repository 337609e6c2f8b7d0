import QtQuick
import QtQuick.Dialogs
import QtCore
import Velmora

// The save dialog of "PDF に保存": ask(name) opens it in the documents folder with "name.pdf"
// proposed; chosen(file, folder) when the user saves (a typed name comes back relative to the
// folder shown). Cancelling changes nothing.
FileDialog {
    id: dialog

    signal chosen(var file, var folder)

    function ask(name: string) {
        selectedFile = currentFolder + "/" + encodeURIComponent(SheetOutput.fileNameFor(name))
        open()
    }

    title: "PDF に保存"
    fileMode: FileDialog.SaveFile
    acceptLabel: "保存"
    rejectLabel: "キャンセル"
    nameFilters: ["PDF (*.pdf)"]
    defaultSuffix: "pdf"
    currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
    onAccepted: chosen(selectedFile, currentFolder)
}
