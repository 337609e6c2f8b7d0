#include "views/songs/new_song_state.h"

#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/common/save_failure.h"

#include <QPointer>

void NewSongState::save(const QString &songName, const QString &artistName, const QString &source)
{
    if (m_saving)
        return;
    m_saving = true;
    emit savingChanged();
    createSong(songName, artistName, source);
}

QCoro::Task<> NewSongState::createSong(QString songName, QString artistName, QString source)
{
    QPointer<NewSongState> self = this;
    const QString songId = UuidUtil::createUuid();
    std::exception_ptr failure;
    try {
        co_await songService().createSong(songId, songName, artistName, source);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    m_failureText = failure ? saveFailureText("Storing the new song", failure) : QString();
    emit failureTextChanged();
    emit savingChanged();
    if (!failure)
        emit saved();
}
