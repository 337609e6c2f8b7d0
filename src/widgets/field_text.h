#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The editors' text rules (util/text_rules.h) for the form fields: characters counted as the user
// sees them, and what a one-line field keeps of an edit.
class FieldText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int characterCount(const QString &text);
    // {text, cursor}: see TextRules::oneLineEdit.
    Q_INVOKABLE static QVariantMap oneLineEdit(const QString &before, const QString &after, int limit);
};
