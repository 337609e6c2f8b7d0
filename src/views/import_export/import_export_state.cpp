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
    imports.addViewer();
    connect(&imports, &LibraryImport::importingChanged, this, &ImportExportState::importingChanged);
    connect(&imports, &LibraryImport::progressTextChanged, this, &ImportExportState::progressTextChanged);
    connect(&imports, &LibraryImport::importFinished, this, [this] {
        if (m_imports)
            showResult(m_imports->resultLines());
    });
    // The import left running, or ended, while no screen showed it: its result belongs here.
    if (imports.takeUnseenResult())
        showResult(imports.resultLines());
    startLoading();
}

ImportExportState::~ImportExportState()
{
    if (m_imports)
        m_imports->removeViewer();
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

int ImportExportState::rowsGenerationNow() const
{
    if (!m_imports)
        return 0;
    return m_imports->importing() ? -1 : m_imports->finishedImports();
}

QCoro::Task<> ImportExportState::load()
{
    const int generation = rowsGenerationNow();
    Settled<QList<QStringList>> read = co_await settle(m_service.exportRows());
    if (read.gone)
        co_return;
    if (read.failure) {
        // A failed read leaves the rows empty; an export then tries to read them again.
        logFailure("Reading the songs to export", read.failure);
        co_return;
    }
    m_rows = std::move(read.value);
    m_rowsGeneration = generation;
    setLoaded(true);
}

QCoro::Task<> ImportExportState::exportFile(QString path, QString shownName)
{
    const int generation = rowsGenerationNow();
    if (!loaded() || generation < 0 || generation != m_rowsGeneration) {
        // Asked for before the load finished, or after it failed: an export of nothing would
        // look like a library without songs. Rows read before an import ended lack what it added
        // or changed: a backup taken right after an import must hold the imported songs.
        Settled<QList<QStringList>> read = co_await settle(m_service.exportRows());
        if (read.gone)
            co_return;
        if (read.failure) {
            emit exportFinished(false, reportFailure("Reading the songs to export", FailedRequest::ReadForExport,
                                                     read.failure));
            co_return;
        }
        m_rows = std::move(read.value);
        m_rowsGeneration = generation;
        setLoaded(true);
    }
    // The file is encoded and written on the thread pool; the rows are copied for it.
    QFuture<QString> writing = ImportExportService::saveRows(path, m_rows, shownName);
    const Settled<QString> written = co_await settle(std::move(writing));
    if (written.gone)
        co_return;
    if (written.failure) {
        emit exportFinished(false, reportFailure("Writing the export", FailedRequest::Save, written.failure));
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
