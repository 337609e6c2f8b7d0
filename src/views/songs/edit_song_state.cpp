/*
 * Lays the edited fields over a copy of the song that was read and stores the result, or deletes
 * the song. Deletion raises a flag, then a coroutine awaits the service and lowers the flag before
 * it reports.
 */
#include "views/songs/edit_song_state.h"

#include "services/song_service.h"
#include "util/text_rules.h"
#include "views/songs/song_music_form.h"

#include <QLocale>

QString EditSongState::sourceNotice() const
{
    if (sourceEditable())
        return {};
    // Counts UTF-8 bytes, while the limit counts UTF-16 units: 100,001 kana are over the limit and
    // show as 300,003 bytes.
    const QString size = QLocale(QLocale::Japanese).formattedDataSize(song().source.toUtf8().size());
    return QStringLiteral("このコードは大きすぎるため（%1）、この画面では編集できません。"
                          "曲名とアーティスト名の変更は保存でき、コードはそのまま残ります。")
        .arg(size);
}

void EditSongState::save(const QVariantMap &edits)
{
    Song stored = song();
    if (edits.contains(QStringLiteral("songName")))
        stored.songName = edits.value(QStringLiteral("songName")).toString();
    if (edits.contains(QStringLiteral("artistName")))
        stored.artistName = edits.value(QStringLiteral("artistName")).toString();
    if (edits.contains(QStringLiteral("source")) && sourceEditable())
        stored.source = TextRules::mergeEditedText(song().source, edits.value(QStringLiteral("source")).toString());
    stored = SongMusicForm::withMusic(stored, edits);
    stored.songId = songId();
    store("Storing the song", [stored] { return songService().updateSong(stored); });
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
    const QString id = songId();
    const Settled<void> removed = co_await settle(songService().delete_(id));
    // Nothing of this object may be touched once the wait ends with it gone.
    if (removed.gone)
        co_return;
    // Lowered before either outcome is signalled, so a handler of deleteFailed() can already call
    // delete_() again.
    m_deleting = false;
    emit deletingChanged();
    if (removed.failure) {
        // Nothing was deleted: the screen stays, with what was typed, and says why.
        setFailureText(reportFailure("Deleting the song", FailedRequest::Delete, removed.failure));
        emit deleteFailed();
        co_return;
    }
    emit deleted();
}
