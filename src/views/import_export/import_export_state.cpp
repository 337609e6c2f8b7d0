#include "views/import_export/import_export_state.h"

#include "services/failure_message.h"
#include "util/file_location.h"
#include "views/common/screen_failure.h"

#include <QTimer>

#include <exception>

ImportExportState::ImportExportState(QObject *parent)
    : ImportExportState(songService(), LibraryImport::shared(), parent)
{
}

ImportExportState::ImportExportState(SongService &service, LibraryImport &imports, QObject *parent)
    : QObject(parent)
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
    QTimer::singleShot(loadDelayMs, this, [this] { loadData(); });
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

QCoro::Task<> ImportExportState::loadData()
{
    QPointer<ImportExportState> self = this;
    ImportExportService &service = m_service;
    const int generation = rowsGenerationNow();
    QList<QStringList> rows;
    try {
        rows = co_await service.exportRows();
    } catch (...) {
        // A failed read leaves the rows empty; an export then tries to read them again.
        logScreenFailure("Reading the songs to export", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_rows = std::move(rows);
    m_rowsGeneration = generation;
    m_loaded = true;
    emit loadedChanged();
}

QCoro::Task<> ImportExportState::exportFile(QString path, QString shownName)
{
    QPointer<ImportExportState> self = this;
    ImportExportService &service = m_service;
    if (path.isEmpty()) {
        emit exportFinished(false, QStringLiteral("「%1」はこのコンピューターのファイルではないため、保存できませんでした。")
                                       .arg(shownName));
        co_return;
    }
    QList<QStringList> rows = m_rows;
    const int generation = rowsGenerationNow();
    if (!m_loaded || generation < 0 || generation != m_rowsGeneration) {
        // Asked for before the load finished, or after it failed: an export of nothing would
        // look like a library without songs. Rows read before an import ended lack what it added
        // or changed: a backup taken right after an import must hold the imported songs.
        std::exception_ptr failure;
        try {
            rows = co_await service.exportRows();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            qWarning("Reading the songs to export failed: %s", qUtf8Printable(failureLogText(failure)));
            emit exportFinished(false, QStringLiteral("曲を読み出せなかったため、保存できませんでした。%1")
                                           .arg(failureMessage(failure)));
            co_return;
        }
        m_rows = rows;
        m_rowsGeneration = generation;
        if (!m_loaded) {
            m_loaded = true;
            emit loadedChanged();
        }
    }
    // Work and futures are named, not temporaries inside co_await: g++ 12 destroys those twice.
    QFuture<QString> writing = ImportExportService::saveRows(path, rows);
    const QString error = co_await writing;
    if (!self)
        co_return;
    emit exportFinished(error.isEmpty(), error);
}

void ImportExportState::showResult(const QStringList &lines)
{
    m_resultText = lines.join(u'\n');
    m_resultLines.setStringList(lines);
    emit resultChanged();
    emit importFinished();
}
