#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Hands a web address to the system's browser.
class UrlLauncher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // False, with "Could not launch <address>" in the log, when the system refused the address.
    Q_INVOKABLE static bool launch(const QUrl &url);
};
