#include "views/import_export/library_import.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

constexpr int progressIntervalMs = 50;

} // namespace

LibraryImport::LibraryImport(SongService &service, BackupService *backups, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_backups(backups)
{
}

LibraryImport &LibraryImport::shared()
{
    // A child of the application object, so that it lives exactly as long as the application.
    static QPointer<LibraryImport> instance;
    if (!instance)
        instance = new LibraryImport(songService(), &backupService(), QCoreApplication::instance());
    return *instance;
}

LibraryImport *LibraryImport::create(QQmlEngine *, QJSEngine *)
{
    LibraryImport *instance = &shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void LibraryImport::importFrom(const QString &path, const QString &shownName)
{
    m_pending.append({path, shownName});
    if (!m_importing)
        runPendingImports();
}

bool LibraryImport::takeUnseenResult()
{
    const bool unseen = m_unseenResult;
    m_unseenResult = false;
    return unseen;
}

QCoro::Task<> LibraryImport::runPendingImports()
{
    QPointer<LibraryImport> self = this;
    setImporting(true);
    while (!m_pending.isEmpty()) {
        Pending file = m_pending.takeFirst();
        co_await importFile(std::move(file));
        if (!self)
            co_return;
    }
    setProgress({});
    setImporting(false);
}

QCoro::Task<> LibraryImport::importFile(Pending pending)
{
    QPointer<LibraryImport> self = this;
    // Issued before the import's first request, so the copy holds the library as it was; a failed
    // backup is announced by the service and does not stop the import.
    if (m_backups)
        m_backups->backUpBeforeImport();
    auto show = [this](ImportProgress progress) { showProgress(progress); };
    QCoro::Task<ImportResult> importing = m_service.importFile(pending.path, pending.shownName, this, std::move(show));
    const ImportResult result = co_await importing;
    if (!self)
        co_return;
    finish(result.lines());
}

void LibraryImport::finish(QStringList lines)
{
    m_resultLines = std::move(lines);
    // The screens that show it take it while the signal is delivered.
    m_unseenResult = true;
    emit importFinished(m_resultLines.constLast());
}

void LibraryImport::showProgress(ImportProgress progress)
{
    if (progress.total < 0) {
        setProgress(QStringLiteral("読込中…"));
        return;
    }
    // The count is shown once the records are known, then at most every 50 ms, so that a long
    // import does not redraw its label for every record.
    if (progress.done == 0) {
        m_progressClock.start();
    } else if (m_progressClock.elapsed() >= progressIntervalMs) {
        m_progressClock.restart();
    } else {
        return;
    }
    setProgress(QStringLiteral("%1 / %2").arg(progress.done).arg(progress.total));
}

void LibraryImport::setProgress(const QString &text)
{
    if (m_progressText == text)
        return;
    m_progressText = text;
    emit progressTextChanged();
}

void LibraryImport::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit importingChanged();
}
