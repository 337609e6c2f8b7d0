// Feeds arbitrary bytes to the CSV reader. Whatever it reads must survive writing and reading
// again unchanged; and the UTF-8 check that guards the import must agree with Qt's decoder.
#include "util/csv.h"
#include "util/utf8_validation.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    if ((Utf8::firstInvalidByte(bytes) >= 0) != decoder.hasError())
        std::abort();

    const Csv::ReadResult first = Csv::read(text);
    if (first.unclosedQuoteRecord >= 0 && first.unclosedQuoteRecord != first.records.size() - 1)
        std::abort();
    for (const QStringList &record : first.records)
        if (record.isEmpty())
            std::abort();

    const Csv::ReadResult second = Csv::read(Csv::write(first.records));
    if (second.records != first.records || second.unclosedQuoteRecord != -1)
        std::abort();
    return 0;
}
