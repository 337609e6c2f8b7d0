/*
 * Checks and reads the musical details of a song: key, capo, tempo, time signature, length and
 * note. The parse functions take typed text and refuse what is out of range with an empty
 * optional. The read functions take given values and never refuse: a bad value is replaced or cut,
 * and the matching bit is set in a mask that fieldNames, outOfRangeText and readAsShownText turn
 * into a message.
 */
#include "util/music_ranges.h"

#include "util/music_key.h"
#include "util/text_rules.h"

#include <QRegularExpression>
#include <QStringList>

namespace MusicRanges {

QString lengthText(int seconds)
{
    if (seconds <= 0)
        return {};
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> parseLength(const QString &text)
{
    // Full-width digits and colon, as a Japanese input method types them, read as their ASCII forms.
    const QString typed = text.normalized(QString::NormalizationForm_KC).trimmed();
    // Blank input is an answer, 0 for not known; an empty optional is kept for text that is wrong.
    if (typed.isEmpty())
        return 0;
    // At most 99:59 gets through, 5999 seconds, so the sum can't overflow before the upper limit
    // is tested.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-5][0-9])$"));
    const QRegularExpressionMatch match = pattern.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    const int seconds = match.captured(1).toInt() * 60 + match.captured(2).toInt();
    if (seconds > lengthMaximum)
        return std::nullopt;
    return seconds;
}

std::optional<int> parseTempo(const QString &text)
{
    const QString typed = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (typed.isEmpty())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(typed).hasMatch())
        return std::nullopt;
    const int tempo = typed.toInt();
    if (tempo < tempoMinimum || tempo > tempoMaximum)
        return std::nullopt;
    return tempo;
}

bool timeSignatureInRange(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (text.size() > timeSignatureMaximum)
        return false;
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}(?:\\+[0-9]{1,2})*)/([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    for (const QStringView beats : match.capturedView(1).split(u'+')) {
        // Each group in a sum such as "3+2+2/8" must be at least 1, so "3+0/4" fails.
        if (beats.toInt() < 1)
            return false;
    }
    const int value = match.capturedView(2).toInt();
    // A power of two has a single bit set, so 8 & 7 is 0, while 6 & 5 is 4 and 6 is refused.
    return value > 0 && value <= 64 && (value & (value - 1)) == 0;
}

QString fieldNames(unsigned fields)
{
    static const std::pair<MusicField, const char16_t *> names[] = {
        {MusicField::Key, u"キー"},   {MusicField::Capo, u"カポ"},   {MusicField::Tempo, u"テンポ"},
        {MusicField::TimeSignature, u"拍子"}, {MusicField::Length, u"長さ"}, {MusicField::Note, u"メモ"},
    };
    QStringList named;
    for (const auto &[field, name] : names) {
        // Names come out in table order, whatever order the bits were set in.
        if (fields & static_cast<unsigned>(field))
            named << QString::fromUtf16(name);
    }
    return named.join(u'・');
}

QString outOfRangeText(unsigned fields)
{
    if (fields == 0)
        return QStringLiteral("入力された値が範囲外です。");
    return QStringLiteral("入力された値が範囲外です（%1）。").arg(fieldNames(fields));
}

QString readAsShownText(unsigned fields)
{
    if (fields == 0)
        return {};
    return outOfRangeText(fields) + QStringLiteral("表示している値で保存されます。");
}

namespace {

template<typename T>
T unknownWhen(bool outside, T value, T unknown, MusicField field, unsigned *outOfRange)
{
    if (!outside)
        return value;
    // Bits are only ever added, so one mask can be passed through several reads; it must start at
    // 0, and null means no report.
    if (outOfRange)
        *outOfRange |= static_cast<unsigned>(field);
    return unknown;
}

} // namespace

int readCapo(qint64 capo, unsigned *outOfRange)
{
    return unknownWhen(!capoInRange(capo), static_cast<int>(capo), 0, MusicField::Capo, outOfRange);
}

int readEntryCapo(qint64 capo, unsigned *outOfRange)
{
    // Falls back to -1 where readCapo falls back to 0, so the two are not interchangeable.
    return unknownWhen(!entryCapoInRange(capo), static_cast<int>(capo), -1, MusicField::Capo, outOfRange);
}

int readTempo(qint64 tempo, unsigned *outOfRange)
{
    return unknownWhen(!tempoInRange(tempo), static_cast<int>(tempo), 0, MusicField::Tempo, outOfRange);
}

int readLength(qint64 seconds, unsigned *outOfRange)
{
    return unknownWhen(!lengthInRange(seconds), static_cast<int>(seconds), 0, MusicField::Length, outOfRange);
}

QString readTimeSignature(const QString &text, unsigned *outOfRange)
{
    const QString trimmed = TextRules::oneLine(text).trimmed();
    return unknownWhen(!timeSignatureInRange(trimmed), trimmed, QString(), MusicField::TimeSignature, outOfRange);
}

QString readKey(const QString &text, unsigned *outOfRange)
{
    // A blank key is returned before the check; parsing it would give the empty key and flag it as
    // out of range.
    if (text.trimmed().isEmpty())
        return {};
    const MusicKey key = MusicKey::parse(text);
    return unknownWhen(!key.isValid(), key.chartName(), QString(), MusicField::Key, outOfRange);
}

QString readNote(const QString &text, unsigned *outOfRange)
{
    const QString line = TextRules::oneLine(text);
    if (TextRules::characterCount(line) <= noteMaximum)
        return line;
    // A long note is cut rather than dropped, so it can't go through unknownWhen, and the bit is
    // set by hand.
    if (outOfRange)
        *outOfRange |= static_cast<unsigned>(MusicField::Note);
    return TextRules::leftCharacters(line, noteMaximum);
}

} // namespace MusicRanges
