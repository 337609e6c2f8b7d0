#include "widgets/files_dialog.h"

#include "util/log_categories.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>

namespace {

// The dark form of the widget dialog, in the dark Material tones of the application's screens:
// every text at least 4.5:1 against what it is written on.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x30, 0x30, 0x30);
    const QColor base(0x21, 0x21, 0x21);
    const QColor text(Qt::white);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xBD, 0xBD, 0xBD));
    palette.setColor(QPalette::Highlight, QColor(0xB3, 0x9D, 0xDB));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(0xB3, 0x9D, 0xDB));
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::Light, QColor(0x61, 0x61, 0x61));
    palette.setColor(QPalette::Midlight, QColor(0x4A, 0x4A, 0x4A));
    palette.setColor(QPalette::Mid, QColor(0x29, 0x29, 0x29));
    palette.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x9E, 0x9E, 0x9E));
    return palette;
}

// The widget dialog's list with sizes and dates in the application's locale (Japanese): the file
// system model writes them in the system's, "18 Dec 2026 13:31:19" and "949 bytes" under C.UTF-8.
class LocaleDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == 1 && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

FilesDialog::FilesDialog(QObject *parent)
    : QObject(parent)
{
}

FilesDialog::~FilesDialog()
{
    delete m_dialog.data();
}

void FilesDialog::open()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // The application is a widget application; a program without widgets has no such dialog.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(uiLog, "Velmora: a files dialog needs a widget application");
        emit rejected();
        return;
    }
    QWindow *window = QGuiApplication::focusWindow();
    auto *dialog = new QFileDialog(nullptr, m_title, m_currentFolder.toLocalFile());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (m_folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilters(m_nameFilters);
    }
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("場所："));
    dialog->setLabelText(QFileDialog::FileName, m_folder ? QStringLiteral("フォルダー：") : QStringLiteral("ファイル名："));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("種類："));
    if (!m_acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, m_acceptLabel);
    if (!m_rejectLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Reject, m_rejectLabel);
    if (m_dark)
        dialog->setPalette(darkPalette());
    // Taken by Qt's own dialog only (a platform's dialog speaks its own way).
    dialog->setProxyModel(new LocaleDetails(dialog));
    dialog->setWindowModality(Qt::ApplicationModal);
    // Wide and tall enough that the list's columns (name, size, kind, date) show whole, within
    // the screen.
    QSize size(960, 600);
    if (const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    dialog->resize(size);
    // Kept over the application's window by the window manager.
    dialog->winId();
    if (window && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(window);

    connect(dialog, &QFileDialog::filesSelected, this, [this, dialog](const QStringList &files) {
        m_selectedFiles.clear();
        for (const QString &file : files)
            m_selectedFiles.append(QUrl::fromLocalFile(file));
        m_currentFolder = dialog->directoryUrl();
        emit changed();
        emit accepted();
    });
    connect(dialog, &QDialog::rejected, this, &FilesDialog::rejected);
    connect(dialog, &QObject::destroyed, this, &FilesDialog::visibleChanged);
    m_dialog = dialog;
    dialog->show();
    emit visibleChanged();
}

void FilesDialog::reject()
{
    if (m_dialog)
        m_dialog->reject();
}
