#pragma once

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Shows the confirmation dialog (ConfirmDialog.qml) over a screen.
class DialogUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Opens the dialog and returns at once; `action` runs when "はい" is pressed. The dialog lives
    // until it is closed or its screen goes.
    Q_INVOKABLE void showConfirmDialog(QQuickItem *screen, const QJSValue &action);

    // The scale at which a dialog of the given size fits into a room (the window's overlay) of
    // roomWidth × roomHeight with a margin of `margin` all round: 1 when it fits as it is, smaller
    // in a small window, so that a dialog is shrunk whole instead of cut. The sizes are passed in,
    // not read from the overlay, so that a binding follows every resize.
    Q_INVOKABLE static qreal fitScale(qreal roomWidth, qreal roomHeight, qreal width, qreal height,
                                      qreal margin = 8);
};
