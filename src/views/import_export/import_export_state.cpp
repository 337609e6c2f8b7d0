#include "views/import_export/import_export_state.h"

#include "util/file_location.h"

#include <QDir>
#include <QFileInfo>


ImportExportState::ImportExportState(QObject *parent)
    : ImportExportState(songService(), LibraryImport::shared(), parent)
{
}

ImportExportState::ImportExportState(SongService &service, LibraryImport &imports, QObject *parent)
    : ScreenState(std::chrono::milliseconds(loadDelayMs), parent)
    , m_service(service)
    , m_imports(&imports)
{
    connect(&imports, &LibraryImport::importingChanged, this, &ImportExportState::importingChanged);
    connect(&imports, &LibraryImport::progressTextChanged, this, &ImportExportState::progressTextChanged);
    connect(&imports, &LibraryImport::importFinished, this, [this] {
        // A screen already taken off the page stack is on its way out: nobody sees it any more,
        // and the result is left for the next one.
        if (!m_imports || screenClosed())
            return;
        m_imports->takeUnseenResult();
        showResult(m_imports->resultLines());
    });
    // The import left running, or ended, while no screen showed it: its result belongs here.
    if (imports.takeUnseenResult())
        showResult(imports.resultLines());
    startLoading();
}

QString ImportExportState::progressText() const
{
    return m_imports ? m_imports->progressText() : QString();
}

bool ImportExportState::importing() const
{
    return m_imports && m_imports->importing();
}

QString ImportExportState::exportFileName()
{
    return ImportExportService::exportFileName();
}

void ImportExportState::exportTo(const QVariant &location, const QVariant &folder)
{
    exportFile(FileLocation::localPath(location, folder), FileLocation::shownName(location, folder));
}

void ImportExportState::importFrom(const QVariant &location, const QVariant &folder)
{
    if (m_imports)
        m_imports->importFrom(FileLocation::localPath(location, folder), FileLocation::shownName(location, folder));
}

QCoro::Task<> ImportExportState::load()
{
    // Nothing to read ahead: an export reads the library as it is when it is asked for.
    setLoaded(true);
    co_return;
}

QCoro::Task<> ImportExportState::exportFile(QString path, QString shownName)
{
    // The library is read as the file is written, whatever ran before (an import, a ChordPro
    // import): the file holds the library as it is now. A failed read fails the task and leaves
    // no file; a failed write, or a location that is no file of this computer, says why in the text.
    Settled<QString> written = co_await settle(m_service.exportLibrary(path, shownName));
    if (written.gone)
        co_return;
    if (written.failure) {
        emit exportFinished(false, reportFailure("Reading the songs to export", FailedRequest::ReadForExport,
                                                 written.failure));
        co_return;
    }
    if (!written.value.isEmpty()) {
        emit exportFinished(false, written.value);
        co_return;
    }
    // The whole path: a proposed name in the dialog's folder is easily lost track of.
    emit exportFinished(true, QStringLiteral("「%1」に保存しました").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void ImportExportState::showResult(const QStringList &lines)
{
    m_resultText = lines.join(u'\n');
    m_resultLines.setStringList(lines);
    emit resultChanged();
    emit importFinished();
}
