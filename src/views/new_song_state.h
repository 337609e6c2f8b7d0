#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The new-song screen: stores a new song at the top of the library.
class NewSongState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    using QObject::QObject;

    bool saving() const { return m_saving; }

    // Stores the song under a new identifier and emits saved() once the store has it (also when
    // the store failed: the screen moves on, the failure goes to the log). A save while one is
    // under way is ignored, so a double click stores one song.
    Q_INVOKABLE void save(const QString &songName, const QString &artistName, const QString &source);

signals:
    void saved();
    void savingChanged();

private:
    QCoro::Task<> createSong(QString songName, QString artistName, QString source);

    bool m_saving = false;
};
