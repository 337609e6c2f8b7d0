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
    if (stopped())
        return QStringLiteral("読込中止：新規 %1 件・更新 %2 件を読み込みました").arg(created()).arg(updated());
    return QStringLiteral("読込完了：新規 %1 件・更新 %2 件").arg(created()).arg(updated());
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

QCoro::Task<QList<QStringList>> ImportExportService::exportRows()
{
    co_return co_await m_songs.getSongsAsCsv();
}

QFuture<QString> ImportExportService::saveRows(QString path, QList<QStringList> rows, QString shownName)
{
    if (path.isEmpty())
        return QtFuture::makeReadyFuture(notLocalMessage(NotLocal::Save, shownName));
    return QtConcurrent::run([path = std::move(path), rows = std::move(rows)] { return writeFile(path, rows); });
}

QCoro::Task<ImportResult> ImportExportService::importFile(QString path, QString shownName, const QObject *owner,
                                                          std::function<void(ImportProgress)> progress)
{
    const QPointer<const QObject> guard = owner;
    // `this` may go with the owner: after a wait only locals are touched until the guard is checked.
    SongService &songs = m_songs;
    const auto report = [&progress](qsizetype done, qsizetype total) {
        if (progress)
            progress({done, total});
    };
    ImportResult result;

    if (path.isEmpty()) {
        result.fileError = notLocalMessage(NotLocal::Read, shownName) + QStringLiteral("何も読み込んでいません。");
        co_return result;
    }

    report(0, -1);
    auto read = [path] { return readFile(path); };
    QFuture<LibraryFileContents> reading = QtConcurrent::run(std::move(read));
    LibraryFileContents file = co_await reading;
    if (!guard)
        co_return ImportResult{};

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

    for (qsizetype index = 1; index < count && !result.stopped(); ++index) {
        const QStringList &record = records.at(index);
        if (index == file.unclosedQuoteRecord) {
            result.records << skipped(index, ImportedRecord::Reason::UnclosedQuote, unclosedQuoteMessage(index));
            break;
        }
        if (record.size() != 4) {
            result.records << skipped(index, ImportedRecord::Reason::NotFourCells, fourColumnsMessage());
            break;
        }
        const QString &songId = record.at(0);
        // Name and artist are one-line fields, whatever the file holds.
        const QString songName = TextRules::oneLine(record.at(1));
        const QString artistName = TextRules::oneLine(record.at(2));
        const QString &source = record.at(3);

        bool isNew = true;
        std::exception_ptr failure;
        try {
            if (songId.isEmpty()) {
                const QString newSongId = UuidUtil::createUuid();
                co_await songs.createSong(newSongId, songName, artistName, source);
            } else {
                isNew = co_await songs.updateSongFromCsv(songId, songName, artistName, source) == 1;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return ImportResult{};
        if (failure) {
            result.records << skipped(index, ImportedRecord::Reason::NotStored, storeFailureMessage(index, failure));
            break;
        }
        result.records << ImportedRecord{index,
                                         isNew ? ImportedRecord::Outcome::Created : ImportedRecord::Outcome::Updated,
                                         ImportedRecord::Reason::None, recordLine(index, isNew, songName, artistName)};
        report(index, total);
    }

    // Freeing tens of thousands of cells takes milliseconds: the thread pool does it, so that the
    // window does not wait. The future holds the cells too; both go.
    auto release = [records = std::move(file.records), finished = std::move(reading)]() mutable {
        records.clear();
        finished = {};
    };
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
