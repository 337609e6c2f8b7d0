/*
 * Moves songs between the library and CSV files through coroutines that the object starts and
 * leaves running. loadData() fills m_rows, and exportFile() writes them out, reading them afresh
 * when they are absent or outdated. importFrom() only queues a path; runPendingImports() drains
 * the queue through importFile(), which makes one service call per record. The object may be
 * deleted during a wait, so each coroutine holds a QPointer to it and checks that before touching
 * a member again.
 */
#include "views/import_export_state.h"

#include "util/uuid_util.h"
#include "views/background_work.h"
#include "views/library_file.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace {

constexpr int progressIntervalMs = 50;

const QString fourColumnsMessage = QStringLiteral("ID,曲名,アーティスト名,楽譜の４列になってません。");

// Needs a captured exception, as rethrowing a null pointer is undefined behaviour. Rethrowing is
// how the exception's type is recovered; one not derived from std::exception has no text to show.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The text and the lines of an import's result, built together.
struct ImportResult {
    QString text;
    QStringList lines;

    void appendLine(const QString &line)
    {
        text += line;
        text += u'\n';
        lines.append(line);
    }
    void appendMessage(const QString &message)
    {
        text += message;
        lines.append(message);
    }
};

} // namespace

ImportExportState::ImportExportState(QObject *parent)
    : ImportExportState(songService(), parent)
{
}

ImportExportState::ImportExportState(SongService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    // The timer is bound to this object, so it does not fire once the object is gone.
    QTimer::singleShot(loadDelayMs, this, [this] { loadData(); });
}

QString ImportExportState::exportFileName()
{
    return QStringLiteral("velmora_songs_%1.csv").arg(QDateTime::currentMSecsSinceEpoch());
}

// A URL that is not a local file yields an empty path. Text starting with "file:" has its percent
// escapes decoded, so %20 becomes a space, while a plain path keeps them literally.
QString ImportExportState::localPath(const QVariant &location)
{
    if (location.metaType() == QMetaType::fromType<QUrl>())
        return location.toUrl().toLocalFile();
    const QString text = location.toString();
    if (text.startsWith(QStringLiteral("file:")))
        return QUrl(text).toLocalFile();
    return text;
}

void ImportExportState::exportTo(const QVariant &location)
{
    exportFile(localPath(location));
}

void ImportExportState::importFrom(const QVariant &location)
{
    m_pendingImports.append(localPath(location));
    // The task runs at once up to its first wait and sets m_importing on the way, so a call made
    // meanwhile only adds to the queue.
    if (!m_importing)
        runPendingImports();
}

QCoro::Task<> ImportExportState::loadData()
{
    QPointer<ImportExportState> self = this;
    SongService &service = m_service;
    QList<QStringList> rows;
    try {
        rows = co_await service.getSongsAsCsv();
    } catch (...) {
        // A failed read leaves the rows empty; an export then tries to read them again.
        co_return;
    }
    if (!self)
        co_return;
    m_rows = std::move(rows);
    m_loaded = true;
    emit loadedChanged();
}

QCoro::Task<> ImportExportState::exportFile(QString path)
{
    QPointer<ImportExportState> self = this;
    SongService &service = m_service;
    QList<QStringList> rows = m_rows;
    if (!m_loaded || m_rowsOutdated) {
        // Asked for before the load finished, or after it failed: an export of nothing would
        // look like a library without songs. After an import the rows read at load lack what it
        // added or changed: a backup taken right after an import must hold the imported songs.
        std::exception_ptr failure;
        try {
            rows = co_await service.getSongsAsCsv();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            emit exportFinished(false, QStringLiteral("曲を読み出せなかったため、保存できませんでした（%1）")
                                           .arg(failureText(failure)));
            co_return;
        }
        m_rows = rows;
        m_rowsOutdated = false;
        if (!m_loaded) {
            m_loaded = true;
            emit loadedChanged();
        }
    }
    // Work and futures are named, not temporaries inside co_await: g++ 12 destroys those twice.
    auto write = [path, rows] { return writeLibraryFile(path, rows); };
    QFuture<QString> writing = runInBackground(std::move(write));
    const QString error = co_await writing;
    if (!self)
        co_return;
    // An empty text from the write means success, so it serves as both the flag and the message.
    emit exportFinished(error.isEmpty(), error);
}

QCoro::Task<> ImportExportState::runPendingImports()
{
    QPointer<ImportExportState> self = this;
    setImporting(true);
    while (!m_pendingImports.isEmpty()) {
        // Named, not a temporary inside co_await: g++ 12 destroys those twice.
        const QString path = m_pendingImports.takeFirst();
        // Set whatever the outcome of the file: an import that stops halfway has already stored
        // the records before that point.
        m_rowsOutdated = true;
        co_await importFile(path);
        if (!self)
            co_return;
    }
    setProgress({});
    setImporting(false);
}

// Stops at the first record that cannot be used, without rolling back the ones already stored. The
// path is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> ImportExportState::importFile(QString path)
{
    QPointer<ImportExportState> self = this;
    SongService &service = m_service;

    setProgress(QStringLiteral("読込中…"));
    auto read = [path] { return readLibraryFile(path); };
    QFuture<LibraryFileContents> reading = runInBackground(std::move(read));
    LibraryFileContents file = co_await reading;
    if (!self)
        co_return;

    ImportResult result;
    // An unusable file ends here with its error as the only result line, and the queue moves on to
    // the next file.
    if (!file.error.isEmpty()) {
        result.appendMessage(file.error);
        setResult(result.text, result.lines);
        co_return;
    }

    const QList<QStringList> &records = file.records;
    const qsizetype total = records.size() > 0 ? records.size() - 1 : 0;
    const QString unclosedQuoteMessage =
        QStringLiteral("%1行目：引用符（\"）が閉じられていないため、読込を中止しました。");
    m_progressClock.start();
    setProgress(QStringLiteral("0 / %1").arg(total));

    if (file.unclosedQuoteRecord == 0)
        result.appendMessage(unclosedQuoteMessage.arg(1));

    // The header, record 0, is skipped whatever it holds.
    for (qsizetype index = 1; index < records.size(); ++index) {
        const QStringList &record = records.at(index);
        const qsizetype lineNumber = index + 1;
        // Checked before the column count, so that an open quote is reported as such even when it
        // also leaves the record with the wrong number of cells.
        if (index == file.unclosedQuoteRecord) {
            result.appendMessage(unclosedQuoteMessage.arg(lineNumber));
            break;
        }
        if (record.size() != 4) {
            result.appendMessage(fourColumnsMessage);
            break;
        }
        const QString &songId = record.at(0);
        const QString &songName = record.at(1);
        const QString &artistName = record.at(2);
        const QString &source = record.at(3);

        bool created = true;
        std::exception_ptr failure;
        try {
            // A record without an ID becomes a new song under a fresh UUID. With an ID, a result
            // of 1 from the service is listed as new and any other as updated.
            if (songId.isEmpty()) {
                const QString newSongId = UuidUtil::createUuid();
                co_await service.createSong(newSongId, songName, artistName, source);
            } else {
                created = co_await service.updateSongFromCsv(songId, songName, artistName, source) == 1;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            result.appendMessage(
                QStringLiteral("%1行目を保存できなかったため、読込を中止しました（%2）。それより前の行は読み込まれています。")
                    .arg(lineNumber)
                    .arg(failureText(failure)));
            break;
        }
        // One arg() call substitutes all values in a single pass, so a song name that contains
        // "%4" stays as it is; chained calls would replace it.
        result.appendLine(QStringLiteral("%1行目　%2%3 - %4")
                              .arg(QString::number(lineNumber),
                                   created ? QStringLiteral("新規　") : QStringLiteral("更新　"), songName,
                                   artistName));
        if (m_progressClock.elapsed() >= progressIntervalMs) {
            m_progressClock.restart();
            setProgress(QStringLiteral("%1 / %2").arg(index).arg(total));
        }
    }
    setResult(result.text, result.lines);

    // Freeing tens of thousands of cells takes milliseconds: the thread pool does it, so that the
    // window does not wait. The future holds the cells too; both go.
    auto release = [records = std::move(file.records), finished = std::move(reading)]() mutable {
        records.clear();
        finished = {};
    };
    runInBackground(std::move(release));
}

void ImportExportState::setProgress(const QString &text)
{
    if (m_progressText == text)
        return;
    m_progressText = text;
    emit progressTextChanged();
}

void ImportExportState::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit importingChanged();
}

void ImportExportState::setResult(const QString &text, const QStringList &lines)
{
    // Text and lines are both replaced before the signals go out, so handlers read matching
    // results. m_importing is still true here; it turns false once the queue is empty.
    m_resultText = text;
    m_resultLines.setStringList(lines);
    emit resultChanged();
    emit importFinished();
}
