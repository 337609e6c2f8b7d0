pragma Singleton
import QtQuick
import QtQuick.Controls

// The dialogs that a screen opens from its script rather than declares: each is made when it is
// asked for, belongs to the screen it is shown over and is gone once it has closed.
QtObject {
    id: dialogs

    // Made on first use, by the file's name beside this one: a type named here would make this
    // singleton, which every file importing the module loads, depend on the dialog, which imports
    // the module in turn (a cycle the QML engine refuses with a warning).
    property Component _confirmDialog: null

    // The question asked before a deletion, over `screen`; returns at once. `action` runs when
    // "はい" is pressed. The dialog lives until it is closed or its screen goes. `title` and
    // `message`, when given, ask something other than a deletion.
    function showConfirmDialog(screen: Item, action, title, message) {
        if (!screen)
            return
        if (!dialogs._confirmDialog)
            dialogs._confirmDialog = Qt.createComponent("ConfirmDialog.qml")
        const properties = { parent: screen, action: action }
        if (title)
            properties.title = title
        if (message)
            properties.message = message
        const dialog = dialogs._confirmDialog.createObject(screen, properties) as Popup
        if (!dialog) {
            console.warn(dialogs._confirmDialog.errorString())
            return
        }
        // A closed dialog is of no further use. The method is taken now, while the dialog is whole:
        // a screen that goes takes its dialog with it, which closes it on the way.
        dialog.closed.connect(dialog.destroy)
        dialog.open()
    }
}
