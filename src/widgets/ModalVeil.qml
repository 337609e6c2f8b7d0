import QtQuick
import Velmora

// What a modal dialog or the drawer lays over the window behind it (their Overlay.modal): dark in
// the dark form too, where Material's own veil is a light grey.
Rectangle {
    color: Theme.modalVeil
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
