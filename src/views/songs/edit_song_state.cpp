#include "views/songs/edit_song_state.h"

#include "services/song_service.h"
#include "util/text_rules.h"
#include "views/common/save_failure.h"
#include "views/common/screen_failure.h"

#include <QLocale>
#include <QPointer>

QString EditSongState::sourceNotice() const
{
    if (sourceEditable())
        return {};
    const QString size = QLocale(QLocale::Japanese).formattedDataSize(song().source.toUtf8().size());
    return QStringLiteral("このコードは大きすぎるため（%1）、この画面では編集できません。"
                          "曲名とアーティスト名の変更は保存でき、コードはそのまま残ります。")
        .arg(size);
}

void EditSongState::save(const QVariantMap &edits)
{
    if (m_saving)
        return;
    Song stored = song();
    if (edits.contains(QStringLiteral("songName")))
        stored.songName = edits.value(QStringLiteral("songName")).toString();
    if (edits.contains(QStringLiteral("artistName")))
        stored.artistName = edits.value(QStringLiteral("artistName")).toString();
    if (edits.contains(QStringLiteral("source")) && sourceEditable())
        stored.source = TextRules::mergeEditedText(song().source, edits.value(QStringLiteral("source")).toString());
    stored.songId = songId();
    m_saving = true;
    emit savingChanged();
    storeSong(stored);
}

QCoro::Task<> EditSongState::storeSong(Song song)
{
    QPointer<EditSongState> self = this;
    std::exception_ptr failure;
    try {
        co_await songService().updateSong(song.songId, song.songName, song.artistName, song.source, song.itemSort);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    m_failureText = failure ? saveFailureText("Storing the song", failure) : QString();
    emit failureTextChanged();
    emit savingChanged();
    if (!failure)
        emit saved();
}

void EditSongState::delete_()
{
    if (m_deleting)
        return;
    m_deleting = true;
    emit deletingChanged();
    deleteSong();
}

QCoro::Task<> EditSongState::deleteSong()
{
    QPointer<EditSongState> self = this;
    const QString id = songId();
    std::exception_ptr failure;
    try {
        co_await songService().delete_(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_deleting = false;
    emit deletingChanged();
    if (failure) {
        // Nothing was deleted: the screen stays, with what was typed, and says why.
        qWarning("Deleting the song failed: %s", qPrintable(failureLogText(failure)));
        m_failureText = QStringLiteral("削除できませんでした。") + failureMessage(failure);
        emit failureTextChanged();
        co_return;
    }
    emit deleted();
}
