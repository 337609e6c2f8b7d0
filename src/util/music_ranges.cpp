#include "util/music_ranges.h"

#include <QRegularExpression>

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
    if (typed.isEmpty())
        return 0;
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

} // namespace MusicRanges
