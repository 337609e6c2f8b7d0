#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;

// A dialog that chooses several existing files at once: Ctrl+click, Shift+click and Ctrl+A select
// as in any file manager. Qt Quick's own file dialog keeps a single file however it is asked, so
// this one is the platform's dialog (or Qt's widget dialog where the platform has none), shown as
// its own window over the application's, which it blocks until it is closed. Made like the Qt
// Quick dialogs: set its properties, open(), then read selectedFiles on accepted().
// With `folder` set it chooses one folder instead (selectedFolder): the one selected in its list,
// or the one it shows when none is. (Qt Quick's folder dialog of Qt 6.4 marks the first subfolder
// of the folder shown as selected and hands that back.)
class FilesDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed)
    Q_PROPERTY(QStringList nameFilters MEMBER m_nameFilters NOTIFY changed)
    Q_PROPERTY(QString acceptLabel MEMBER m_acceptLabel NOTIFY changed)
    Q_PROPERTY(QString rejectLabel MEMBER m_rejectLabel NOTIFY changed)
    // Where the dialog opens; after an accepted choice, the folder it was made in.
    Q_PROPERTY(QUrl currentFolder MEMBER m_currentFolder NOTIFY changed)
    // The dialog's window in dark colours, as the application is.
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY changed)
    Q_PROPERTY(bool folder MEMBER m_folder NOTIFY changed)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(QList<QUrl> selectedFiles READ selectedFiles NOTIFY accepted)
    Q_PROPERTY(QUrl selectedFolder READ selectedFolder NOTIFY accepted)

public:
    explicit FilesDialog(QObject *parent = nullptr);
    ~FilesDialog() override;

    bool visible() const { return !m_dialog.isNull(); }
    QList<QUrl> selectedFiles() const { return m_selectedFiles; }
    QUrl selectedFolder() const { return m_folder ? m_selectedFiles.value(0) : QUrl(); }

    // Shows the dialog, or brings it to the front when it is shown.
    Q_INVOKABLE void open();
    // Closes it as "キャンセル" does.
    Q_INVOKABLE void reject();

signals:
    void changed();
    void visibleChanged();
    void accepted();
    void rejected();

private:
    QPointer<QFileDialog> m_dialog;
    QString m_title;
    QStringList m_nameFilters;
    QString m_acceptLabel;
    QString m_rejectLabel;
    QUrl m_currentFolder;
    bool m_dark = false;
    bool m_folder = false;
    QList<QUrl> m_selectedFiles;
};
