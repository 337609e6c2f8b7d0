#pragma once

#include "app/app_navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <functional>

// Runs the UI thread's events until `condition` holds. It waits for events instead of sleeping, so
// the window draws its frames while we wait, just as it does for a user.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Lets the application run for `ms` as it runs for a user: in an event loop that sleeps until its
// next timer or event (QTest::qWait polls and sleeps in 10 ms steps, which delays frames).
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real application window, as the executable makes it, with its navigator.
struct AppWindow {
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    Navigator *navigator = nullptr;

    // Loads the window and waits until it is shown; false when that failed.
    bool open(QSize size = {})
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/MyApp.qml")));
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        navigator = engine.singletonInstance<Navigator *>(qmlTypeId("Velmora", 1, 0, "Navigator"));
        if (!window || !navigator)
            return false;
        if (size.isValid())
            window->resize(size);
        return QTest::qWaitForWindowExposed(window);
    }
};
