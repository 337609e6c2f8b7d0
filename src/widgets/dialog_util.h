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
};
