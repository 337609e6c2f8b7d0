import QtQuick
import QtQuick.Controls

// A comment row of the chord sheet: plain text at 0.8 × the sheet's font size with 5 pixels of
// space above and below; no frame, no background.
Label {
    property real fontSize: 16

    topPadding: 5
    bottomPadding: 5
    textFormat: Text.PlainText
    // Looking for word boundaries takes time that grows with the square of an unbroken run: a
    // line as long as a book is wrapped anywhere instead, so it cannot freeze the window.
    wrapMode: text.length > 4000 ? Text.WrapAnywhere : Text.WrapAtWordBoundaryOrAnywhere
    font.pixelSize: Math.max(1, Math.round(0.8 * fontSize))
}
