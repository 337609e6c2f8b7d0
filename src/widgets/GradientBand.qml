import QtQuick
import Velmora

// The background of the app bars and of the drawer's header: black at the left, deep purple at the right.
Rectangle {
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.bandStart }
        GradientStop { position: 1; color: Theme.primary }
    }
}
