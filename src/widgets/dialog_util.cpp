#include "widgets/dialog_util.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>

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

qreal DialogUtil::fitScale(qreal roomWidth, qreal roomHeight, qreal width, qreal height, qreal margin)
{
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0)
        return 1;
    const qreal across = (roomWidth - 2 * margin) / width;
    const qreal down = (roomHeight - 2 * margin) / height;
    // A window smaller than the margins would give nothing or less: keep a visible dialog.
    return std::clamp(std::min(across, down), 0.1, 1.0);
}
