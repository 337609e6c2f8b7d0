#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

// The rules of an import of the library's CSV file, apart from the screen that shows its result:
// which records are looked at, and the result lines and the summary that end every import.
namespace SongImport {

// Number of records to process: the records of the file without the blank records at its very
// end (nothing but line ends and spaces after the last record, as editors and scripts leave).
// A blank record between records is kept: it stops the import like any record that does not
// have four cells. The record with a quote that is never closed is always kept.
qsizetype recordsToProcess(const QList<QStringList> &records, qsizetype unclosedQuoteRecord = -1);

// "2行目　新規　name - artist": the line of an imported record (`index` counted from 0).
QString recordLine(qsizetype index, bool created, const QString &songName, const QString &artistName);

QString fourColumnsMessage();
QString unclosedQuoteMessage(qsizetype index);
// The record at `index` could not be stored: why, in Japanese (the raw text goes to the log).
QString storeFailureMessage(qsizetype index, std::exception_ptr failure);

// The line after everything else: "読込完了：新規 3 件・更新 2 件", or for an import that was
// stopped, what it kept.
QString summary(int created, int updated, bool stopped);

} // namespace SongImport
