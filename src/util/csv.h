#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The library's exchange file: comma-separated records of text cells.
//
// Writing: CR LF between records and none after the last; a field is put in double quotes exactly
// when it holds a comma, a double quote, a CR or an LF, and inner double quotes are doubled; every
// other field is written as it stands (leading and trailing spaces stay). One exception: a record
// made of a single empty field is written as "" — unquoted it would be an empty line, which a
// reader cannot tell from no record at all at the end of a file.
//
// Reading: CR LF or a lone LF outside quotes ends a record, a lone CR is text, and a line end at
// the very end of the text makes no extra record; an empty text has no records, while an empty
// line is a record of one empty field. A field that begins with a double quote runs to the
// matching closing quote and may hold commas, line ends and doubled quotes (each standing for one
// quote). Files that this writer never produces are read as follows, never failing:
// - a double quote inside a field that did not begin with one is ordinary text;
// - text after a closing quote, up to the next comma or line end, is appended to the field as it
//   stands (so "ab"cd reads as abcd);
// - a quote that is never closed makes its field run to the end of the text; the reader reports
//   the record it happened in, because the rest of the file has been swallowed by that field.
namespace Csv {

struct ReadResult {
    QList<QStringList> records;
    // Index of the record holding a quote that is never closed (always the last record), or -1.
    qsizetype unclosedQuoteRecord = -1;
};

QString write(const QList<QStringList> &records);
// One record of `write`, its fields given and appended as UTF-8, without the line end that comes
// between records: written record by record with "\r\n" in between, the bytes are those of
// write(records).toUtf8(). For a writer that encodes as it reads, with no copy of the whole text.
void appendRecord(QByteArray &out, std::span<const QByteArrayView> fields);
ReadResult read(QStringView text);

} // namespace Csv
