#include "services/import_export_service.h"

#include "services/failure_message.h"
#include "services/file_saver.h"
#include "util/csv.h"
#include "util/log_categories.h"
#include "util/text_rules.h"
#include "util/utf8_validation.h"
#include "util/uuid_util.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <span>
#include <deque>
#include <memory>
#include <exception>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isBlank(const QStringList &record)
{
    if (record.size() != 1)
        return false;
    for (const QChar c : record.first())
        if (!c.isSpace())
            return false;
    return true;
}

qsizetype recordsToProcess(const QList<QStringList> &records, qsizetype unclosedQuoteRecord)
{
    qsizetype count = records.size();
    while (count > 0 && count - 1 != unclosedQuoteRecord && isBlank(records.at(count - 1)))
        --count;
    return count;
}

QString recordLine(qsizetype index, bool created, const QString &songName, const QString &artistName)
{
    return QStringLiteral("%1行目　%2%3 - %4")
        .arg(QString::number(index + 1), created ? QStringLiteral("新規　") : QStringLiteral("更新　"), songName,
             artistName);
}

QString fourColumnsMessage()
{
    return QStringLiteral("ID,曲名,アーティスト名,楽譜の４列になってません。");
}

QString unclosedQuoteMessage(qsizetype index)
{
    return QStringLiteral("%1行目：引用符（\"）が閉じられていないため、読込を中止しました。").arg(index + 1);
}

// The record at `index` could not be stored: why, in Japanese (the raw text goes to the log).
QString storeFailureMessage(qsizetype index, std::exception_ptr failure)
{
    qCWarning(servicesLog, "Import: line %lld could not be stored: %s", static_cast<long long>(index + 1),
             qUtf8Printable(failureLogText(failure)));
    return QStringLiteral("%1行目を保存できなかったため、読込を中止しました。%2それより前の行は読み込まれています。")
        .arg(index + 1)
        .arg(failureMessage(failure));
}

ImportedRecord skipped(qsizetype index, ImportedRecord::Reason reason, QString line)
{
    return {index, ImportedRecord::Outcome::Skipped, reason, std::move(line)};
}

} // namespace

int ImportResult::created() const
{
    return int(std::count_if(records.cbegin(), records.cend(),
                             [](const ImportedRecord &r) { return r.outcome == ImportedRecord::Outcome::Created; }));
}

int ImportResult::updated() const
{
    return int(std::count_if(records.cbegin(), records.cend(),
                             [](const ImportedRecord &r) { return r.outcome == ImportedRecord::Outcome::Updated; }));
}

bool ImportResult::stopped() const
{
    return !fileError.isEmpty() || (!records.isEmpty() && records.constLast().stopsImport());
}

QString ImportResult::summary() const
{
    QString text = stopped() ? QStringLiteral("読込中止：新規 %1 件・更新 %2 件を読み込みました")
                             : QStringLiteral("読込完了：新規 %1 件・更新 %2 件");
    text = text.arg(created()).arg(updated());
    if (!deadPageMarkers.isEmpty()) {
        // A few names, and how many more: a file of thousands of songs keeps one line.
        constexpr qsizetype named = 5;
        QStringList songs;
        for (qsizetype i = 0; i < std::min(named, deadPageMarkers.size()); ++i)
            songs << QStringLiteral("「%1」").arg(deadPageMarkers.at(i));
        text += QStringLiteral("。改ページにならない [nextpage] があります（行末が CR LF のため）：") + songs.join(u'、');
        if (deadPageMarkers.size() > named)
            text += QStringLiteral(" ほか %1 曲").arg(deadPageMarkers.size() - named);
    }
    return text;
}

QStringList ImportResult::lines() const
{
    QStringList lines;
    if (!fileError.isEmpty())
        lines << fileError;
    lines.reserve(records.size() + 1);
    for (const ImportedRecord &record : records)
        if (!record.line.isEmpty())
            lines << record.line;
    lines << summary();
    return lines;
}

ImportExportService::ImportExportService(SongService &songs)
    : m_songs(songs)
{
}

QString ImportExportService::exportFileName()
{
    return QStringLiteral("velmora_songs_%1.csv").arg(QDateTime::currentMSecsSinceEpoch());
}

namespace {

// The export file while it is written: records encoded into a buffer that, each time it holds a
// megabyte, is written on the thread pool while the next one fills, so that neither the library
// nor the file is ever held whole and the reading never waits for the disk (one piece at most is
// being written). The database's thread appends; the pool finishes.
class CsvFileWriter
{
public:
    explicit CsvFileWriter(const QString &path)
        : m_file(path)
    {
        m_buffer.reserve(bufferSize + bufferSize / 4);
    }

    ~CsvFileWriter() { m_writing.waitForFinished(); }
    CsvFileWriter(const CsvFileWriter &) = delete;
    CsvFileWriter &operator=(const CsvFileWriter &) = delete;

    void append(std::span<const QByteArrayView> fields)
    {
        if (m_records++ > 0)
            m_buffer += "\r\n";
        // What SQLite holds was written by us as UTF-8; anything else (another program's bytes) is
        // written as the song list shows it, so that the file stays one an import reads.
        if (std::all_of(fields.begin(), fields.end(), [](QByteArrayView f) { return Utf8::firstInvalidByte(f) < 0; })) {
            Csv::appendRecord(m_buffer, fields);
        } else {
            QList<QByteArray> mended;
            for (const QByteArrayView field : fields)
                mended << QString::fromUtf8(field).toUtf8();
            const QList<QByteArrayView> views(mended.cbegin(), mended.cend());
            Csv::appendRecord(m_buffer, views);
        }
        if (m_buffer.size() >= bufferSize) {
            m_writing.waitForFinished();
            m_writing = QtConcurrent::run([this, bytes = std::move(m_buffer)] { write(bytes); });
            m_buffer = QByteArray();
            m_buffer.reserve(bufferSize + bufferSize / 4);
        }
    }

    // Writes the rest, syncs the file and puts it in place: empty, or why that failed.
    QString finish()
    {
        m_writing.waitForFinished();
        write(m_buffer);
        m_buffer = QByteArray();
        if (!m_opened || !m_file.commit())
            return m_file.failureMessage();
        return {};
    }

    // The file as it was stays (the temporary one goes with the writer).
    void cancel()
    {
        m_writing.waitForFinished();
        if (m_opened)
            m_file.cancel();
    }

private:
    static constexpr qsizetype bufferSize = 1 << 20;

    // The file is opened with the first piece (on the pool, as every write).
    void write(const QByteArray &bytes)
    {
        if (!m_tried) {
            m_tried = true;
            m_opened = m_file.open();
        }
        if (m_opened && !bytes.isEmpty())
            m_file.write(bytes);
    }

    FileSaver m_file;
    QByteArray m_buffer;
    QFuture<void> m_writing;
    qsizetype m_records = 0;
    bool m_tried = false;
    bool m_opened = false;
};

} // namespace

QCoro::Task<QString> ImportExportService::exportLibrary(QString path, QString shownName)
{
    if (path.isEmpty())
        co_return notLocalMessage(NotLocal::Save, shownName);
    auto writer = std::make_shared<CsvFileWriter>(path);
    QList<QByteArray> header;
    for (const QString &title : SongService::csvHeader())
        header << title.toUtf8();
    const QList<QByteArrayView> headerFields(header.cbegin(), header.cend());
    writer->append(headerFields);

    auto take = [writer](std::span<const QByteArrayView> fields) { writer->append(fields); };
    // Named, not a temporary inside co_await: g++ 12 destroys those twice.
    QFuture<void> reading = m_songs.readSongsAsCsv(std::move(take));
    std::exception_ptr failure;
    try {
        co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        writer->cancel();
        std::rethrow_exception(failure);
    }
    auto finish = [writer] { return writer->finish(); };
    QFuture<QString> finishing = QtConcurrent::run(std::move(finish));
    co_return co_await finishing;
}

QCoro::Task<ImportResult> ImportExportService::importFile(QString path, QString shownName, const QObject *owner,
                                                          std::function<void(ImportProgress)> progress)
{
    const QPointer<const QObject> guard = owner;
    // `this` may go with the owner: after a wait only locals are touched until the guard is checked.
    ImportExportService &self = *this;
    ImportResult result;

    if (path.isEmpty()) {
        result.fileError = notLocalMessage(NotLocal::Read, shownName) + QStringLiteral("何も読み込んでいません。");
        co_return result;
    }

    if (progress)
        progress({0, -1});
    // Work and futures are named, not temporaries inside co_await: g++ 12 destroys those twice.
    auto read = [path] { return readFile(path); };
    QFuture<LibraryFileContents> reading = QtConcurrent::run(std::move(read));
    LibraryFileContents file = co_await reading;
    if (!guard)
        co_return ImportResult{};
    // The future holds the cells too: it goes with them once they are stored.
    reading = {};
    QCoro::Task<ImportResult> storing = self.importRecords(std::move(file), owner, std::move(progress));
    co_return co_await storing;
}

namespace {

// A piece of an import's records handed to the database thread in one request.
struct ImportPiece {
    // The records [first, end) of the file; each one's name and artist for its result line.
    qsizetype first = 0;
    qsizetype end = 0;
    QStringList names;
    QStringList artists;
    // Whether each record's sheet holds a "[nextpage]" that breaks no page (see deadPageMarkers).
    QList<bool> deadPageMarkers;
    QFuture<SongImportBatch> stored;
};

// The first pieces are small, so that the first lines and the progress show at once; later ones
// are large enough that the round trips cost next to nothing against the work.
constexpr qsizetype firstPieceSize = 8;
constexpr qsizetype largestPieceSize = 512;

} // namespace

QCoro::Task<ImportResult> ImportExportService::importRecords(LibraryFileContents file, const QObject *owner,
                                                             std::function<void(ImportProgress)> progress)
{
    const QPointer<const QObject> guard = owner;
    SongService &songs = m_songs;
    const auto report = [&progress](qsizetype done, qsizetype total) {
        if (progress)
            progress({done, total});
    };
    ImportResult result;

    if (!file.error.isEmpty()) {
        result.fileError = file.error;
        co_return result;
    }

    const QList<QStringList> &records = file.records;
    const qsizetype count = recordsToProcess(records, file.unclosedQuoteRecord);
    const qsizetype total = count > 0 ? count - 1 : 0;
    result.records.reserve(count);
    report(0, total);

    // The header, record 0, is skipped whatever it holds.
    if (count > 0) {
        if (file.unclosedQuoteRecord == 0)
            result.records << skipped(0, ImportedRecord::Reason::UnclosedQuote, unclosedQuoteMessage(0));
        else
            result.records << skipped(0, ImportedRecord::Reason::Header, {});
    }

    // The records are handed to the database thread in pieces, the next piece always issued before
    // the results of the one before it are looked at, so that the database never waits for the
    // window. Each record is stored on its own, in the order of the file; the first one that cannot
    // be stored sets `stop`, and the pieces already queued behind it store nothing. The owner's
    // going sets it too: nothing more is stored for an import nobody waits for.
    const auto stop = std::make_shared<std::atomic_bool>(false);
    const QMetaObject::Connection stopWithOwner =
        owner ? QObject::connect(owner, &QObject::destroyed, [stop] { stop->store(true); }) : QMetaObject::Connection{};
    qsizetype next = 1; // the first record not handed over yet
    qsizetype pieceSize = firstPieceSize;
    std::deque<ImportPiece> pieces;
    const auto handOver = [&] {
        // A record that is not four cells, or whose quote is never closed, stops the import where it
        // is: it is looked at once every record before it is stored, and nothing after it goes.
        ImportPiece piece;
        piece.first = next;
        QList<Song> batch;
        const qsizetype end = std::min(count, next + pieceSize);
        for (; next < end && next != file.unclosedQuoteRecord && records.at(next).size() == 4; ++next) {
            const QStringList &record = records.at(next);
            // Name and artist are one-line fields, whatever the file holds.
            piece.names << TextRules::oneLine(record.at(1));
            piece.artists << TextRules::oneLine(record.at(2));
            piece.deadPageMarkers << record.at(3).contains(QStringLiteral("[nextpage]\r"));
            const QString songId = record.at(0).isEmpty() ? UuidUtil::createUuid() : record.at(0);
            batch << Song{songId, piece.names.constLast(), piece.artists.constLast(), record.at(3), 0};
        }
        piece.end = next;
        if (batch.isEmpty())
            return;
        pieceSize = std::min(pieceSize * 2, largestPieceSize);
        piece.stored = songs.updateSongsFromCsv(std::move(batch), stop);
        pieces.push_back(std::move(piece));
    };

    if (!result.stopped()) {
        handOver();
        handOver();
    }
    bool failed = false;
    while (!pieces.empty() && !failed) {
        QFuture<SongImportBatch> waiting = pieces.front().stored;
        SongImportBatch batch;
        std::exception_ptr failure;
        try {
            batch = co_await waiting;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return ImportResult{};
        const ImportPiece piece = std::move(pieces.front());
        pieces.pop_front();
        failed = failure || batch.failure;
        if (!failed)
            handOver();

        for (qsizetype i = 0; i < batch.stored.size(); ++i) {
            const qsizetype index = piece.first + i;
            const bool isNew = batch.stored.at(i) == 1;
            result.records << ImportedRecord{index,
                                             isNew ? ImportedRecord::Outcome::Created : ImportedRecord::Outcome::Updated,
                                             ImportedRecord::Reason::None,
                                             recordLine(index, isNew, piece.names.at(i), piece.artists.at(i))};
            if (piece.deadPageMarkers.at(i))
                result.deadPageMarkers << piece.names.at(i);
            report(index, total);
            // The one who hears the progress may have ended the owner.
            if (!guard)
                co_return ImportResult{};
        }
        if (failure || batch.failure) {
            // A failure of the whole request undid every record of it: the import stops at its first.
            const qsizetype index = failure ? piece.first : piece.first + batch.stored.size();
            result.records << skipped(index, ImportedRecord::Reason::NotStored,
                                      storeFailureMessage(index, failure ? failure : batch.failure));
        }
    }
    QObject::disconnect(stopWithOwner);

    if (!result.stopped() && next < count) {
        if (next == file.unclosedQuoteRecord)
            result.records << skipped(next, ImportedRecord::Reason::UnclosedQuote, unclosedQuoteMessage(next));
        else
            result.records << skipped(next, ImportedRecord::Reason::NotFourCells, fourColumnsMessage());
    }

    // Freeing tens of thousands of cells takes milliseconds: the thread pool does it, so that the
    // window does not wait.
    auto release = [records = std::move(file.records)]() mutable { records.clear(); };
    QThreadPool::globalInstance()->start(std::move(release));
    co_return result;
}

LibraryFileContents ImportExportService::readFile(const QString &path)
{
    LibraryFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("ファイル「%1」を読み込めませんでした（%2）。何も読み込んでいません。")
                             .arg(shown(path), file.errorString());
        return contents;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        contents.error = QStringLiteral("ファイル「%1」を読み込めませんでした（%2）。何も読み込んでいません。")
                             .arg(shown(path), file.errorString());
        return contents;
    }
    const qsizetype invalid = Utf8::firstInvalidByte(bytes);
    if (invalid >= 0) {
        const qsizetype line = QByteArrayView(bytes).first(invalid).count('\n') + 1;
        contents.error = QStringLiteral("ファイルの%1行目に UTF-8 ではない文字があります。何も読み込んでいません。")
                             .arg(line);
        return contents;
    }
    Csv::ReadResult read = Csv::read(QString::fromUtf8(bytes));
    contents.records = std::move(read.records);
    contents.unclosedQuoteRecord = read.unclosedQuoteRecord;
    return contents;
}

QString ImportExportService::writeFile(const QString &path, const QList<QStringList> &rows)
{
    return FileSaver::save(path, Csv::write(rows).toUtf8());
}
