#include "views/import_export/library_import.h"

#include "services/song_import.h"
#include "util/uuid_util.h"
#include "services/library_file.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

constexpr int progressIntervalMs = 50;

} // namespace

LibraryImport::LibraryImport(SongService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
}

LibraryImport &LibraryImport::shared()
{
    // A child of the application object, so that it lives exactly as long as the application.
    static QPointer<LibraryImport> instance;
    if (!instance)
        instance = new LibraryImport(songService(), QCoreApplication::instance());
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
        // Named, not a temporary inside co_await: g++ 12 destroys those twice.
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
    SongService &service = m_service;
    QStringList lines;

    if (pending.path.isEmpty()) {
        lines << QStringLiteral("「%1」はこのコンピューターのファイルではないため、読み込めませんでした。何も読み込んでいません。")
                     .arg(pending.shownName)
              << SongImport::summary(0, 0, true);
        finish(std::move(lines));
        co_return;
    }

    setProgress(QStringLiteral("読込中…"));
    QFuture<LibraryFileContents> reading = QtConcurrent::run(readLibraryFile, pending.path);
    LibraryFileContents file = co_await reading;
    if (!self)
        co_return;

    if (!file.error.isEmpty()) {
        lines << file.error << SongImport::summary(0, 0, true);
        finish(std::move(lines));
        co_return;
    }

    const QList<QStringList> &records = file.records;
    const qsizetype count = SongImport::recordsToProcess(records, file.unclosedQuoteRecord);
    const qsizetype total = count > 0 ? count - 1 : 0;
    int created = 0;
    int updated = 0;
    bool stopped = false;
    m_progressClock.start();
    setProgress(QStringLiteral("0 / %1").arg(total));

    if (file.unclosedQuoteRecord == 0) {
        lines << SongImport::unclosedQuoteMessage(0);
        stopped = true;
    }

    // The header, record 0, is skipped whatever it holds.
    for (qsizetype index = 1; index < count && !stopped; ++index) {
        const QStringList &record = records.at(index);
        if (index == file.unclosedQuoteRecord) {
            lines << SongImport::unclosedQuoteMessage(index);
            stopped = true;
            break;
        }
        if (record.size() != 4) {
            lines << SongImport::fourColumnsMessage();
            stopped = true;
            break;
        }
        const QString &songId = record.at(0);
        const QString &songName = record.at(1);
        const QString &artistName = record.at(2);
        const QString &source = record.at(3);

        bool isNew = true;
        std::exception_ptr failure;
        try {
            if (songId.isEmpty()) {
                const QString newSongId = UuidUtil::createUuid();
                co_await service.createSong(newSongId, songName, artistName, source);
            } else {
                isNew = co_await service.updateSongFromCsv(songId, songName, artistName, source) == 1;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            lines << SongImport::storeFailureMessage(index, failure);
            stopped = true;
            break;
        }
        ++(isNew ? created : updated);
        lines << SongImport::recordLine(index, isNew, songName, artistName);
        if (m_progressClock.elapsed() >= progressIntervalMs) {
            m_progressClock.restart();
            setProgress(QStringLiteral("%1 / %2").arg(index).arg(total));
        }
    }
    lines << SongImport::summary(created, updated, stopped);
    finish(std::move(lines));

    // Freeing tens of thousands of cells takes milliseconds: the thread pool does it, so that the
    // window does not wait. The future holds the cells too; both go.
    auto release = [records = std::move(file.records), finished = std::move(reading)]() mutable {
        records.clear();
        finished = {};
    };
    QThreadPool::globalInstance()->start(std::move(release));
}

void LibraryImport::finish(QStringList lines)
{
    m_resultLines = std::move(lines);
    ++m_finishedImports;
    m_unseenResult = m_viewers == 0;
    emit importFinished(m_resultLines.constLast());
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
