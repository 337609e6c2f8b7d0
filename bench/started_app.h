#pragma once

// What the benchmarks that start the real application share: the start itself, finding an item of
// its window by name, the process's memory as Linux reports it, and a probe that reports the first
// frame drawn once a condition holds.

#include "app/app_setup.h"
#include "bench_support.h"
#include "db/database_provider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QQuickItem>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <functional>

// The start main() makes, in a benchmark's child process run in the library's folder: a widget
// application, one Velmora per library (the lock and the local server), the leftovers and the daily
// backup, the window. `window` is null when the window could not be made.
struct StartedApplication
{
    StartedApplication(int &argc, char **argv)
        : app(argc, argv)
    {
        if (!instance.acquire())
            qFatal("another Velmora runs on the benchmark's library");
        startMainWindow(engine);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    }

    QApplication app;
    bool setUp = (setUpApplication(), true);
    SingleInstance instance{QDir::current().absoluteFilePath(DatabaseProvider::defaultDirectory())};
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

// Delegates of a list view are no QObject children of it: the item tree is walked.
inline QQuickItem *findItem(QQuickItem *item, const char *name)
{
    if (item->objectName() == QLatin1String(name))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Reports the first frame swapped after `condition` held at the start of the frame.
class FrameProbe : public QObject
{
public:
    FrameProbe(QQuickWindow *window, std::function<bool()> condition, std::function<void()> report)
        : m_condition(std::move(condition))
        , m_report(std::move(report))
    {
        connect(window, &QQuickWindow::afterAnimating, this, [this] {
            if (!m_held)
                m_held = m_condition();
        });
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_held && !m_done) {
                m_done = true;
                m_report();
                deleteLater();
            }
        }, Qt::QueuedConnection);
        window->update();
    }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_report;
    bool m_held = false;
    bool m_done = false;
};
