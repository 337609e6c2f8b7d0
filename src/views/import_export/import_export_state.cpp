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
    , m_songs(service)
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

QCoro::Task<ImportExportState::RowsRead> ImportExportState::readRows()
{
    // Issued in this order: the count is taken before the read, so any later write raises it.
    QFuture<qint64> changes = m_songs.changeCount();
    Settled<QList<QStringList>> read = co_await settle(m_service.exportRows());
    if (read.gone)
        co_return RowsRead{true, {}};
    const Settled<qint64> count = co_await settle(std::move(changes));
    if (count.gone)
        co_return RowsRead{true, {}};
    if (read.failure)
        co_return RowsRead{false, read.failure};
    m_rows = std::move(read.value);
    m_rowsReadAt = count.failure ? std::nullopt : std::optional<qint64>(count.value);
    setLoaded(true);
    co_return RowsRead{};
}

QCoro::Task<bool> ImportExportState::rowsCurrent()
{
    if (!loaded() || !m_rowsReadAt)
        co_return false;
    const Settled<qint64> count = co_await settle(m_songs.changeCount());
    co_return !count.gone && !count.failure && count.value == *m_rowsReadAt;
}

QCoro::Task<> ImportExportState::load()
{
    const RowsRead read = co_await readRows();
    // A failed read leaves the rows empty; an export then tries to read them again.
    if (!read.gone && read.failure)
        logFailure("Reading the songs to export", read.failure);
}

QCoro::Task<> ImportExportState::exportFile(QString path, QString shownName)
{
    QPointer<ImportExportState> self = this;
    // Asked for before the load finished, or after it failed: an export of nothing would look
    // like a library without songs. Rows read before the library last changed lack what changed:
    // a backup taken right after an import must hold the imported songs.
    const bool current = co_await rowsCurrent();
    if (!self)
        co_return;
    if (!current) {
        const RowsRead read = co_await readRows();
        if (read.gone)
            co_return;
        if (read.failure) {
            emit exportFinished(false, reportFailure("Reading the songs to export", FailedRequest::ReadForExport,
                                                     read.failure));
            co_return;
        }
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
