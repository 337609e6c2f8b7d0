#include "services/music_fields.h"

#include "util/music_key.h"
#include "util/text_rules.h"

#include <QRegularExpression>

namespace MusicFields {

Song checked(Song song)
{
    if (!song.musicKey.trimmed().isEmpty()) {
        const MusicKey key = MusicKey::parse(song.musicKey);
        if (!key.isValid())
            throw MusicFieldError("the song's key is no key: " + song.musicKey.toStdString());
        song.musicKey = key.chartName();
    } else {
        song.musicKey.clear();
    }
    if (song.capo < 0 || song.capo > capoMaximum)
        throw MusicFieldError("the song's capo is out of range: " + std::to_string(song.capo));
    if (song.tempo != 0 && (song.tempo < tempoMinimum || song.tempo > tempoMaximum))
        throw MusicFieldError("the song's tempo is out of range: " + std::to_string(song.tempo));
    if (song.lengthSeconds < 0 || song.lengthSeconds > lengthMaximum)
        throw MusicFieldError("the song's length is out of range: " + std::to_string(song.lengthSeconds));
    song.timeSignature = TextRules::oneLine(song.timeSignature).trimmed();
    if (TextRules::characterCount(song.timeSignature) > timeSignatureMaximum)
        throw MusicFieldError("the song's time signature is too long");
    return song;
}

RelateSongToPlaylist checked(RelateSongToPlaylist entry)
{
    entry.note = TextRules::oneLine(entry.note);
    if (TextRules::characterCount(entry.note) > noteMaximum)
        throw MusicFieldError("the entry's note is longer than 100 characters");
    if (entry.capo < -1 || entry.capo > capoMaximum)
        throw MusicFieldError("the entry's capo is out of range: " + std::to_string(entry.capo));
    return entry;
}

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

} // namespace MusicFields
