#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The arithmetic of the dialogs' sizes, kept apart from QML so that it is one pure function.
// (The dialogs themselves are opened from QML: see Dialogs.qml.)
class DialogUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The scale at which a dialog of the given size fits into a room (the window's overlay) of
    // roomWidth × roomHeight with a margin of `margin` all round: 1 when it fits as it is, smaller
    // in a small window, so that a dialog is shrunk whole instead of cut. The sizes are passed in,
    // not read from the overlay, so that a binding follows every resize.
    Q_INVOKABLE static qreal fitScale(qreal roomWidth, qreal roomHeight, qreal width, qreal height,
                                      qreal margin = 8);
};
