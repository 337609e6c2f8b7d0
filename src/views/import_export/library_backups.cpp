/*
 * Presents the library's backups and kept folders as two list models, and runs restores and
 * deletions through BackupService. Requests return futures whose continuations run in the context
 * of the LibraryBackups object, where they update the models and emit notices. A finished restore
 * or deletion ends in refresh(), as does a backup written elsewhere, so the lists follow the disk.
 */
#include "views/import_export/library_backups.h"

#include "services/failure_message.h"
#include "util/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>

int BackupListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : static_cast<int>(m_backups.size());
}

QVariant BackupListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, a row past the end or an index with a parent, so the lookup
    // below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BackupInfo &backup = m_backups[index.row()];
    switch (role) {
    case PathRole:
        return backup.path;
    case TakenAtTextRole:
        return backup.takenAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case ContentTextRole:
        // An unreadable backup stays in the list but shows a text in place of its counts.
        return backup.readable ? QStringLiteral("曲 %1・プレイリスト %2").arg(backup.songs).arg(backup.playlists)
                               : QStringLiteral("読み込めません");
    case ReadableRole:
        return backup.readable;
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupListModel::roleNames() const
{
    return {{PathRole, "path"}, {TakenAtTextRole, "takenAtText"}, {ContentTextRole, "contentText"},
            {ReadableRole, "readable"}};
}

void BackupListModel::setBackups(const QList<BackupInfo> &backups)
{
    // The whole list is replaced, so views drop their indexes and read the rows afresh; the
    // assignment has to stand between the two calls.
    beginResetModel();
    m_backups = backups;
    endResetModel();
}

int KeptFolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_folders.size());
}

QVariant KeptFolderListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BackupService::KeptFolder &folder = m_folders[index.row()];
    switch (role) {
    case PathRole:
        return folder.path;
    case TextRole:
        // The four texts go into one arg() call, which fills the places in a single pass, so a
        // path that contains "%1" is left as it is. A megabyte is 1,000,000 bytes here: 2,345,678
        // bytes read as 2.3.
        return QStringLiteral("%1　%2（%3 MB）　%4")
            .arg(folder.keptAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                 folder.log ? QStringLiteral("使わなかった記録ファイル") : QStringLiteral("復元前のライブラリ"),
                 QString::number(double(folder.bytes) / 1e6, 'f', 1), QDir::toNativeSeparators(folder.path));
    default:
        return {};
    }
}

QHash<int, QByteArray> KeptFolderListModel::roleNames() const
{
    return {{PathRole, "path"}, {TextRole, "text"}};
}

void KeptFolderListModel::setFolders(const QList<BackupService::KeptFolder> &folders)
{
    beginResetModel();
    m_folders = folders;
    endResetModel();
}

LibraryBackups::LibraryBackups(BackupService &service, QObject *parent)
    : QObject(parent)
    , m_service(&service)
{
    connect(&service, &BackupService::failed, this, &LibraryBackups::noticeRequested);
    // A backup written meanwhile (before an import, CSV or ChordPro) is listed at once.
    connect(&service, &BackupService::backupWritten, this, &LibraryBackups::refresh);
}

LibraryBackups &LibraryBackups::shared()
{
    // A child of the application object, so that it lives exactly as long as the application.
    static QPointer<LibraryBackups> instance;
    // The QPointer turns null when the application object deletes the instance, so a later
    // application object in the same process gets a new one.
    if (!instance)
        instance = new LibraryBackups(backupService(), QCoreApplication::instance());
    return *instance;
}

LibraryBackups *LibraryBackups::create(QQmlEngine *, QJSEngine *)
{
    LibraryBackups *instance = &shared();
    // QML would otherwise take ownership of the singleton and delete it along with the engine,
    // while C++ still uses it.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void LibraryBackups::refresh()
{
    if (!m_service)
        return;
    // Only the latest read is shown: one that ends after a later one is dropped.
    const int refresh = ++m_refreshes;
    // With two refreshes under way, numbered 4 and 5, m_refreshes is 5, so whatever number 4
    // brings is ignored even if it arrives last. Both reads of one refresh share its number.
    m_service->keptFolders().then(this, [this, refresh](const QList<BackupService::KeptFolder> &folders) {
        if (refresh == m_refreshes)
            m_kept.setFolders(folders);
    });
    m_service->backups().then(this, [this, refresh](const QList<BackupInfo> &backups) {
        if (refresh != m_refreshes)
            return;
        m_model.setBackups(backups);
        // Raised by the first list that arrives, even an empty one, which lets a screen tell "no
        // backups" from "not read yet".
        if (!m_listed) {
            m_listed = true;
            emit listedChanged();
        }
    });
}

void LibraryBackups::restore(const QString &path)
{
    // One restore at a time: a second request is dropped, not queued.
    if (!m_service || m_restoring)
        return;
    setRestoring(true);
    // Takes the future itself, not its value: a continuation taking the value would be skipped on
    // failure, and m_restoring would stay true.
    m_service->restore(path).then(this, [this](QFuture<QString> done) {
        bool succeeded = false;
        try {
            // Rethrows what stopped the restore. A non-empty result is the path where the damaged
            // library was kept, and the notice names it.
            const QString kept = done.result();
            succeeded = true;
            emit noticeRequested(kept.isEmpty() ? QStringLiteral("バックアップから復元しました。")
                                                : QStringLiteral("バックアップから復元しました。傷んだライブラリは「%1」に残してあります。")
                                                      .arg(QDir::toNativeSeparators(kept)));
        } catch (const UnreadableBackupError &error) {
            qCWarning(uiLog, "Velmora: restore refused: %s", error.what());
            emit noticeRequested(QStringLiteral("このバックアップは読み込めないため、復元できません。"));
        } catch (...) {
            qCWarning(uiLog, "Velmora: restore failed: %s", qPrintable(failureLogText(std::current_exception())));
            emit noticeRequested(QStringLiteral("復元できませんでした。ライブラリはそのままです。")
                                 + failureMessage(std::current_exception()));
        }
        // Lowered before restoreFinished, so a handler of that signal can already start another
        // restore.
        setRestoring(false);
        emit restoreFinished(succeeded);
        refresh();
    });
}

void LibraryBackups::removeKeptFolder(const QString &path)
{
    if (!m_service)
        return;
    m_service->removeKeptFolder(path).then(this, [this, path](QFuture<void> done) {
        try {
            // The future has already finished, so this does not block; it is called to rethrow a
            // stored exception, since there is no value to fetch.
            done.waitForFinished();
            emit noticeRequested(QStringLiteral("「%1」を削除しました。").arg(QDir::toNativeSeparators(path)));
        } catch (...) {
            qCWarning(uiLog, "Velmora: a kept folder could not be deleted: %s",
                      qPrintable(failureLogText(std::current_exception())));
            emit noticeRequested(QStringLiteral("「%1」を削除できませんでした。").arg(QDir::toNativeSeparators(path)));
        }
        // Lists the folders after a failure as well, since the deletion may have changed what is
        // on disk.
        refresh();
    });
}

void LibraryBackups::setRestoring(bool restoring)
{
    if (m_restoring == restoring)
        return;
    m_restoring = restoring;
    emit restoringChanged();
}
