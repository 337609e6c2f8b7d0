#pragma once

#include "services/backup_service.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// The backups as the IMPORT／EXPORT screen lists them, newest first.
class BackupListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The list of backups belongs to LibraryBackups.")

public:
    enum Role { PathRole = Qt::UserRole + 1, TakenAtTextRole, ContentTextRole, ReadableRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBackups(const QList<BackupInfo> &backups);

private:
    QList<BackupInfo> m_backups;
};

// The folders of `backups/` that keep files as they were found (see BackupService::keptFolders),
// newest first, for the backup section: what each holds, where it is, and a way to delete it.
class KeptFolderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The list of kept folders belongs to LibraryBackups.")

public:
    enum Role { PathRole = Qt::UserRole + 1, TextRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFolders(const QList<BackupService::KeptFolder> &folders);

private:
    QList<BackupService::KeptFolder> m_folders;
};

// The library's backups for the screens, owned by the application: a restore runs to its end
// whatever screen is shown, and its end (and any failed automatic backup) is announced as a notice
// over whatever screen is shown.
class LibraryBackups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QAbstractItemModel *backups READ backups CONSTANT)
    // The kept folders (a log that was not used, a library restored over).
    Q_PROPERTY(QAbstractItemModel *keptFolders READ keptFolders CONSTANT)
    // A restore is under way: no other is offered meanwhile.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    // The list has been read at least once.
    Q_PROPERTY(bool listed READ listed NOTIFY listedChanged)

public:
    explicit LibraryBackups(BackupService &service, QObject *parent = nullptr);

    static LibraryBackups &shared();
    static LibraryBackups *create(QQmlEngine *, QJSEngine *);

    QAbstractItemModel *backups() { return &m_model; }
    QAbstractItemModel *keptFolders() { return &m_kept; }
    bool restoring() const { return m_restoring; }
    bool listed() const { return m_listed; }

    // Reads the list of backups again (on the thread pool).
    Q_INVOKABLE void refresh();
    // Replaces the library with the backup at `path`; see BackupService::restore.
    Q_INVOKABLE void restore(const QString &path);
    // Deletes the kept folder at `path` and lists the folders again.
    Q_INVOKABLE void removeKeptFolder(const QString &path);

signals:
    void restoringChanged();
    void listedChanged();
    // Said over whatever screen is shown.
    void noticeRequested(const QString &text);
    // A restore ended; `succeeded` tells whether the library was replaced.
    void restoreFinished(bool succeeded);

private:
    void setRestoring(bool restoring);

    QPointer<BackupService> m_service;
    BackupListModel m_model;
    KeptFolderListModel m_kept;
    int m_refreshes = 0;
    bool m_restoring = false;
    bool m_listed = false;
};
