#include "widgets/dialog_util.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

void DialogUtil::showConfirmDialog(QQuickItem *screen, const QJSValue &action)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine || !screen)
        return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/widgets/ConfirmDialog.qml")));
    QQmlContext *context = qmlContext(screen) ? qmlContext(screen) : engine->rootContext();
    QObject *dialog = component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(screen)},
                                                             {QStringLiteral("action"), QVariant::fromValue(action)}},
                                                            context);
    if (!dialog) {
        qWarning().noquote() << component.errorString();
        return;
    }
    // Owned by the screen, so that it goes with it; a closed dialog is of no further use.
    dialog->setParent(screen);
    connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
}
