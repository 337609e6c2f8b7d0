#pragma once

#include "views/common/screen_state.h"

#include <QCoroTask>
#include <QFuture>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

// What the song list and the playlist list share: the rows are read 200 ms after the screen is
// made; a library that cannot be opened, or only read, or a read that fails is said on the screen
// (`problem`) and nothing that writes is offered then (`writable`); a dropped row's new order is
// shown at once and read back only when storing it fails; uncovered again after the library
// changed, the screen reads its rows again.
class LibraryListState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A list's state is made by its screen.")
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool writable READ writable NOTIFY writableChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    bool refreshing() const { return m_refreshing; }
    QString problem() const { return m_problem; }
    bool writable() const { return m_writable; }

    // The screen is on top again: reads the rows again when the library changed meanwhile.
    Q_INVOKABLE void uncovered();

signals:
    void refreshingChanged();
    void problemChanged();
    void writableChanged();

protected:
    // `rowsName` names the rows in the log ("songs"); `readFailure` says on the screen that they
    // could not be read.
    LibraryListState(const char *rowsName, FailedRequest readFailure, QObject *parent);

    // Reads the rows, throwing when they cannot be read, and gives what puts them on the list (run
    // only while this state exists). Called right after the library's state was asked for, so its read is issued behind that.
    using ApplyRows = std::function<void()>;
    virtual QCoro::Task<ApplyRows> readRows() = 0;
    // After the first load, whether or not it read the rows.
    virtual void firstLoadDone() {}

    bool loadEnded() const { return m_loadEnded; }
    void setRefreshing(bool refreshing);
    // Reads the rows again and puts them on the list, unless a row was dropped meanwhile (the
    // rows shown are newer then). With `indicator`, the pull-down indicator ends with it.
    QCoro::Task<> reload(bool indicator);
    // Stores the order of a dropped row; on failure says so and shows the stored order again.
    QCoro::Task<> storeOrder(QFuture<int> stored);

private:
    QCoro::Task<> load() override;
    QCoro::Task<> readAgainIfChanged();
    // Reads the library's state and the rows; an empty ApplyRows when the rows could not be read.
    QCoro::Task<ApplyRows> readLibrary();
    void applyRows(const ApplyRows &apply);

    QByteArray m_readingLog;
    FailedRequest m_readFailure;
    // Also set when the first load failed.
    bool m_loadEnded = false;
    bool m_refreshing = false;
    bool m_writable = true;
    QString m_problem;
    int m_moves = 0;
    // The library's change count just before the rows shown were read; -1 before any read.
    qint64 m_readAt = -1;
};
