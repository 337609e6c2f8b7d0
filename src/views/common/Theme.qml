pragma Singleton
import QtQuick

// The application's colours and sizes, in one place. Screens and widgets name what a colour is
// for (Theme.primary, Theme.secondaryText), never the colour itself.
QtObject {
    // The brand colour: the app bar, the Material primary and accent.
    readonly property color primary: "#673AB7"
}
