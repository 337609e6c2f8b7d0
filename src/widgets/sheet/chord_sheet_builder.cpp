#include "widgets/sheet/chord_sheet_builder.h"

#include "util/chord_source_util.h"

#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QVariantMap rowData(const ChordSourceUtil::Row &row)
{
    using Kind = ChordSourceUtil::Row::Kind;
    switch (row.kind) {
    case Kind::Comment:
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("comment")}, {QStringLiteral("text"), row.text}};
    case Kind::Text:
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("text"), row.text}};
    case Kind::Bars: {
        QVariantList bars;
        bars.reserve(row.bars.size());
        for (const ChordSourceUtil::Bar &bar : row.bars)
            bars.append(QStringList(bar.begin(), bar.end()));
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("bars")}, {QStringLiteral("bars"), bars}};
    }
    }
    return {};
}

} // namespace

QVariantList ChordSheetBuilder::generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                  qreal fontSize)
{
    QVariantList pages;
    for (const ChordSourceUtil::Page &page : ChordSourceUtil::layoutSheet(source, keyShift)) {
        QVariantList rows;
        rows.reserve(page.size());
        for (const ChordSourceUtil::Row &row : page)
            rows.append(QVariant(rowData(row)));
        pages.append(QVariantMap{{QStringLiteral("pageHeight"), pageHeight},
                                 {QStringLiteral("fontSize"), fontSize},
                                 {QStringLiteral("rows"), rows}});
    }
    return pages;
}

QString ChordSheetBuilder::convertKey(const QString &chord, int keyShift)
{
    return ChordSourceUtil::convertKey(chord, keyShift);
}

void ChordSheet::setSourceOf(QObject *songState)
{
    if (songState)
        setSource(songState->property("source").toString());
}

void ChordSheet::setSource(const QString &source)
{
    if (m_sourceSet && m_source == source)
        return;
    m_sourceSet = true;
    m_source = source;
    const quint64 generation = ++m_generation;
    emit sourceChanged();
    if (source.size() <= immediateLength) {
        apply(ChordSourceUtil::indexSheet(source, maxLines), false);
        return;
    }
    // Nothing is shown until the lines are found; the thread keeps its own reference to the text.
    m_index = {};
    m_ready = false;
    m_shortfall.clear();
    emit pagesChanged();
    ++m_revision;
    emit revisionChanged();
    QtConcurrent::run([source] { return ChordSourceUtil::indexSheet(source, maxLines); })
        .then(this, [this, generation](ChordSourceUtil::SheetIndex index) {
            if (generation == m_generation)
                apply(std::move(index), false);
        })
        .onFailed(this, [this, generation] {
            if (generation == m_generation)
                apply({}, true);
        });
}

void ChordSheet::setKeyShift(int keyShift)
{
    if (m_keyShift == keyShift)
        return;
    m_keyShift = keyShift;
    emit keyShiftChanged();
    ++m_revision;
    emit revisionChanged();
}

void ChordSheet::apply(ChordSourceUtil::SheetIndex index, bool failed)
{
    m_index = std::move(index);
    m_ready = true;
    if (failed) {
        m_index = {};
        m_shortfall = QStringLiteral("この楽譜は大きすぎるため表示できません。");
    } else if (!m_index.complete) {
        m_shortfall = QStringLiteral("この楽譜は大きすぎるため、先頭の %1 行までを表示しています。").arg(maxLines);
    } else if (m_index.longestLine > maxShownLine) {
        m_shortfall = QStringLiteral("長すぎる行は先頭の %1 文字までを表示しています。").arg(maxShownLine);
    } else {
        m_shortfall.clear();
    }
    emit pagesChanged();
    ++m_revision;
    emit revisionChanged();
}

int ChordSheet::rowCount(int page) const
{
    if (page < 0 || page >= m_index.pageCount())
        return 0;
    return int(m_index.lineCount(page));
}

QVariantMap ChordSheet::row(int page, int row) const
{
    if (row < 0 || row >= rowCount(page))
        return {};
    QStringView line = m_index.line(m_source, page, row);
    const bool cut = line.size() > maxShownLine;
    if (cut) {
        // Never half a surrogate pair.
        qsizetype length = maxShownLine;
        if (line[length - 1].isHighSurrogate())
            --length;
        line = line.first(length);
    }
    QVariantMap data = rowData(ChordSourceUtil::layoutLine(line, m_keyShift));
    if (cut)
        data.insert(QStringLiteral("cut"), true);
    return data;
}
