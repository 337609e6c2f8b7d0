/*
 * Decides how many records of a parsed file an import looks at, and words its result lines. Record
 * indexes count from 0 here and are shown to the user from 1.
 */
#include "services/song_import.h"

#include "services/failure_message.h"

#include <QtGlobal>

namespace {

bool isBlank(const QStringList &record)
{
    // A line of commas is not blank: it has several cells.
    if (record.size() != 1)
        return false;
    for (const QChar c : record.first())
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

namespace SongImport {

qsizetype recordsToProcess(const QList<QStringList> &records, qsizetype unclosedQuoteRecord)
{
    qsizetype count = records.size();
    // Five records with two blank ones at the end give 3; if index 4 holds the unclosed quote, all
    // 5 stay. The default of -1 matches no record.
    while (count > 0 && count - 1 != unclosedQuoteRecord && isBlank(records.at(count - 1)))
        --count;
    return count;
}

QString recordLine(qsizetype index, bool created, const QString &songName, const QString &artistName)
{
    // One arg() call fills all four places at once, so a song name that contains "%4" is not
    // itself filled in.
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

QString storeFailureMessage(qsizetype index, std::exception_ptr failure)
{
    qWarning("Import: line %lld could not be stored: %s", static_cast<long long>(index + 1),
             qUtf8Printable(failureLogText(failure)));
    return QStringLiteral("%1行目を保存できなかったため、読込を中止しました。%2それより前の行は読み込まれています。")
        .arg(index + 1)
        .arg(failureMessage(failure));
}

QString summary(int created, int updated, bool stopped)
{
    if (stopped)
        return QStringLiteral("読込中止：新規 %1 件・更新 %2 件を読み込みました").arg(created).arg(updated);
    return QStringLiteral("読込完了：新規 %1 件・更新 %2 件").arg(created).arg(updated);
}

} // namespace SongImport
