/*
 * Turns lists of string records into comma-separated text and back. On the way out, write and
 * appendRecord apply the same quoting, one on UTF-16 strings and the other on UTF-8 bytes, so a
 * change to the quoting in one must be made in the other. On the way in, a Reader passes once over
 * the text: readAll asks for records, readRecord for fields, and a field is a quoted part, if it
 * begins with a quote, followed by a plain part. The reading methods share one position and one
 * flag for an unclosed quote, which stops the whole chain.
 */
#include "util/csv.h"

#include <algorithm>

namespace {

constexpr QChar quote = u'"';
constexpr QChar comma = u',';
constexpr QChar cr = u'\r';
constexpr QChar lf = u'\n';

bool needsQuotes(QStringView field)
{
    for (const QChar c : field)
        if (c == comma || c == quote || c == cr || c == lf)
            return true;
    return false;
}

// Copies the field in slices that each end on a quote and adds one more quote after each, so a"b
// goes out as "a""b". The tail after the last quote, possibly empty, follows the loop.
void appendQuoted(QString &out, QStringView field)
{
    out += quote;
    qsizetype start = 0;
    for (qsizetype at = field.indexOf(quote); at >= 0; at = field.indexOf(quote, start)) {
        out += field.mid(start, at + 1 - start);
        out += quote;
        start = at + 1;
    }
    out += field.mid(start);
    out += quote;
}

// Walks the text once; `at` only ever moves forward, so every input ends.
class Reader
{
public:
    // Holds only a view, so the characters behind `text` must outlive the Reader.
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }

    Csv::ReadResult readAll()
    {
        Csv::ReadResult result;
        while (m_at < m_text.size()) {
            result.records.append(readRecord());
            if (m_unclosedQuote) {
                result.unclosedQuoteRecord = result.records.size() - 1;
                break;
            }
        }
        return result;
    }

private:
    // Length of the line end at `at` (CR LF or LF), 0 when there is none.
    qsizetype lineEndAt(qsizetype at) const
    {
        if (at >= m_text.size())
            return 0;
        if (m_text[at] == lf)
            return 1;
        if (m_text[at] == cr && at + 1 < m_text.size() && m_text[at + 1] == lf)
            return 2;
        return 0;
    }

    QStringList readRecord()
    {
        QStringList fields;
        for (;;) {
            fields.append(readField());
            if (m_unclosedQuote || m_at >= m_text.size())
                return fields;
            if (m_text[m_at] == comma) {
                ++m_at;
                // A comma that ends the text still opens a field: a text of "a," is two fields,
                // the second empty. Going round again would make readField look at a character
                // past the end.
                if (m_at >= m_text.size()) {
                    fields.append(QString());
                    return fields;
                }
                continue;
            }
            // A field stops at a comma, a line end or the end of the text, and two of these are
            // dealt with above, so this steps over 1 or 2 characters.
            m_at += lineEndAt(m_at);
            return fields;
        }
    }

    // Reads one field and stops at the comma or line end that follows it (or the end of text).
    QString readField()
    {
        QString field;
        // Needs m_at inside the text; readAll and readRecord both check that before calling.
        if (m_text[m_at] == quote) {
            ++m_at;
            readQuotedPart(field);
            if (m_unclosedQuote)
                return field;
        }
        field += readPlainPart();
        return field;
    }

    void readQuotedPart(QString &field)
    {
        for (;;) {
            const qsizetype close = m_text.indexOf(quote, m_at);
            if (close < 0) {
                field += m_text.mid(m_at);
                m_at = m_text.size();
                m_unclosedQuote = true;
                return;
            }
            field += m_text.mid(m_at, close - m_at);
            m_at = close + 1;
            // Two quotes in a row stand for one: in "a""b" the first pass adds a, this branch adds
            // a quote, and the second pass adds b and finds the closing quote.
            if (m_at < m_text.size() && m_text[m_at] == quote) {
                field += quote;
                ++m_at;
                continue;
            }
            return;
        }
    }

    QStringView readPlainPart()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != comma && lineEndAt(m_at) == 0)
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    QStringView m_text;
    qsizetype m_at = 0;
    bool m_unclosedQuote = false;
};

} // namespace

namespace Csv {

QString write(const QList<QStringList> &records)
{
    // Room for two quotes and a comma per field and a CR LF per record; only doubled inner quotes
    // can need more.
    qsizetype size = 0;
    for (const QStringList &record : records)
        for (const QString &field : record)
            size += field.size() + 3;
    QString out;
    out.reserve(size + 2 * records.size());

    bool firstRecord = true;
    for (const QStringList &record : records) {
        if (!firstRecord)
            out += QStringLiteral("\r\n");
        firstRecord = false;
        if (record.size() == 1 && record.first().isEmpty()) {
            out += QStringLiteral("\"\"");
            continue;
        }
        bool firstField = true;
        for (const QString &field : record) {
            if (!firstField)
                out += comma;
            firstField = false;
            if (needsQuotes(field))
                appendQuoted(out, field);
            else
                out += field;
        }
    }
    return out;
}

void appendRecord(QByteArray &out, std::span<const QByteArrayView> fields)
{
    if (fields.size() == 1 && fields.front().isEmpty()) {
        out += "\"\"";
        return;
    }
    bool firstField = true;
    for (const QByteArrayView field : fields) {
        if (!firstField)
            out += ',';
        firstField = false;
        // The marks that call for quotes are ASCII: in UTF-8 no byte of another character is one.
        // One search per mark (memchr, many bytes at a time) beats one look at every byte.
        const bool quoted = field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r');
        if (!quoted) {
            out += field;
            continue;
        }
        out += '"';
        qsizetype start = 0;
        for (qsizetype at = field.indexOf('"'); at >= 0; at = field.indexOf('"', start)) {
            out += field.sliced(start, at + 1 - start);
            out += '"';
            start = at + 1;
        }
        out += field.sliced(start);
        out += '"';
    }
}

ReadResult read(QStringView text)
{
    return Reader(text).readAll();
}

} // namespace Csv
