/*
 * Moves song records between a CSV file and memory, and words each failure in Japanese for the
 * user. Reading goes from raw bytes through a UTF-8 check to the CSV parser; a failure before the
 * parser returns an error and no records. Writing encodes all rows in memory first, then lets
 * QSaveFile swap the finished file in. Both failure exits of the write use one function that
 * decides whether to blame a full disk.
 */
#include "services/library_file.h"

#include "util/csv.h"
#include "util/utf8_validation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

LibraryFileContents readLibraryFile(const QString &path)
{
    LibraryFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("ファイル「%1」を読み込めませんでした（%2）。何も読み込んでいません。")
                             .arg(shown(path), file.errorString());
        return contents;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got and signals no failure itself, so a read that broke off midway
    // shows only here; without this check a truncated file would pass as complete.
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

QString writeLibraryFile(const QString &path, const QList<QStringList> &rows)
{
    const QByteArray bytes = Csv::write(rows).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Not the error kind: opening reports too many open files as a resource error.
        return saveFailureMessage(path, QFileDevice::OpenError, file.errorString(), false, -1, bytes.size());
    }
    const qint64 written = file.write(bytes);
    // commit() runs only after a full write; without it the temporary file is discarded and the
    // old file stays.
    if (written == bytes.size() && file.commit())
        return {};
    // The file could be created, so its folder exists: its free space tells a full disk apart.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return saveFailureMessage(path, file.error(), file.errorString(), written >= 0 && written < bytes.size(),
                              storage.isValid() ? storage.bytesAvailable() : -1, bytes.size());
}

QString saveFailureMessage(const QString &path, QFileDevice::FileError error, const QString &errorText,
                           bool shortWrite, qint64 bytesFree, qint64 bytesNeeded)
{
    const bool noErrorText = error == QFileDevice::NoError || errorText.isEmpty()
        || errorText == QStringLiteral("Unknown error");
    // With 1000 bytes free and 5000 needed, the disk counts as full whatever the error says; -1
    // free skips that test.
    const bool diskFull = error == QFileDevice::ResourceError || errorText == qt_error_string(ENOSPC)
        || (shortWrite && noErrorText) || (bytesFree >= 0 && bytesFree < bytesNeeded);
    if (diskFull)
        return QStringLiteral("「%1」に保存できませんでした。ディスクの空き容量が足りません。").arg(shown(path));
    return QStringLiteral("「%1」に保存できませんでした（%2）").arg(shown(path), errorText);
}
