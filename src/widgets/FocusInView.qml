import QtQuick

// Keeps the control the keyboard is on in sight inside `flickable` (a form or a page that
// scrolls): a Tab to a field below the fold scrolls it up, clear of `bottomClearance` too (a
// floating button over the bottom of the view), and a Backtab to one above scrolls it down.
QtObject {
    id: keeper

    property Flickable flickable: null
    property real bottomClearance: 0

    readonly property Item _focused: flickable ? flickable.Window.activeFocusItem : null

    function reveal(item) {
        if (!flickable || !item || !flickable.visible)
            return
        let within = item
        while (within && within !== flickable.contentItem)
            within = within.parent
        if (!within || item === flickable.contentItem)
            return
        const box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height)
        const top = box.y - 8
        const bottom = box.y + box.height + 8 + bottomClearance
        const first = flickable.originY
        const last = Math.max(first, flickable.originY + flickable.contentHeight - flickable.height)
        // A control taller than the view shows its top.
        if (top < flickable.contentY || bottom - top > flickable.height)
            flickable.contentY = Math.max(first, Math.min(last, top))
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(first, Math.min(last, bottom - flickable.height))
    }

    on_FocusedChanged: reveal(_focused)
}
