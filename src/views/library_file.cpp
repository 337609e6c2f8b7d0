/*
 * Turns a CSV file into records and rows back into a CSV file, reporting failure as text in the
 * result instead of throwing it. Reading is all or nothing: records are filled in only after the
 * whole file was read and found to be valid UTF-8.
 */
#include "views/library_file.h"

#include "util/csv.h"
#include "util/utf8_validation.h"

#include <QFile>
#include <QSaveFile>

LibraryFileContents readLibraryFile(const QString &path)
{
    LibraryFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("ファイル「%1」を読み込めませんでした（%2）。何も読み込んでいません。")
                             .arg(path, file.errorString());
        return contents;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        contents.error = QStringLiteral("ファイル「%1」を読み込めませんでした（%2）。何も読み込んでいません。")
                             .arg(path, file.errorString());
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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("「%1」に保存できませんでした（%2）").arg(path, file.errorString());
    return {};
}
