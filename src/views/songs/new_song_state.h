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
    // Why the last save failed, as the screen shows it; empty after a save that worked.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)

public:
    using QObject::QObject;

    bool saving() const { return m_saving; }
    QString failureText() const { return m_failureText; }

    // Stores the song under a new identifier and emits saved() once the store has it. When the
    // store fails, saved() is not emitted and failureText says why, so that the screen stays with
    // what was typed. A save while one is under way is ignored, so a double click stores one song.
    Q_INVOKABLE void save(const QString &songName, const QString &artistName, const QString &source);

signals:
    void saved();
    void savingChanged();
    void failureTextChanged();

private:
    QCoro::Task<> createSong(QString songName, QString artistName, QString source);

    bool m_saving = false;
    QString m_failureText;
};
