#include "widgets/sheet/chord_sheet_builder.h"

#include "util/chord_source_util.h"

#include <QtConcurrent/QtConcurrentRun>

SheetRowKind::Kind SheetRow::kind() const
{
    using Kind = ChordSourceUtil::Row::Kind;
    switch (m_row.kind) {
    case Kind::Comment:
        return SheetRowKind::Comment;
    case Kind::Bars:
        return SheetRowKind::Bars;
    case Kind::Text:
        break;
    }
    return SheetRowKind::Text;
}

QVariantList SheetRow::barLists() const
{
    QVariantList bars;
    bars.reserve(m_row.bars.size());
    for (const ChordSourceUtil::Bar &bar : m_row.bars)
        bars.append(QStringList(bar.begin(), bar.end()));
    return bars;
}

QVariantList ChordSheetBuilder::generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                  qreal fontSize)
{
    QVariantList pages;
    for (const ChordSourceUtil::Page &page : ChordSourceUtil::layoutSheet(source, keyShift)) {
        QVariantList rows;
        rows.reserve(page.size());
        for (const ChordSourceUtil::Row &row : page)
            rows.append(QVariant::fromValue(SheetRow(row, false)));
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
    setIndex({}, false, {});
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
    emit rowsChanged();
    ++m_revision;
    emit revisionChanged();
}

void ChordSheet::apply(ChordSourceUtil::SheetIndex index, bool failed)
{
    if (failed)
        setIndex({}, true, QStringLiteral("この楽譜は大きすぎるため表示できません。"));
    else if (!index.complete)
        setIndex(std::move(index), true,
                 QStringLiteral("この楽譜は大きすぎるため、先頭の %1 行までを表示しています。").arg(maxLines));
    else if (index.longestLine > maxShownLine)
        setIndex(std::move(index), true,
                 QStringLiteral("長すぎる行は先頭の %1 文字までを表示しています。").arg(maxShownLine));
    else
        setIndex(std::move(index), true, {});
}

void ChordSheet::setIndex(ChordSourceUtil::SheetIndex index, bool ready, QString shortfall)
{
    beginResetModel();
    m_index = std::move(index);
    m_ready = ready;
    m_shortfall = std::move(shortfall);
    endResetModel();
    emit pagesChanged();
    ++m_revision;
    emit revisionChanged();
}

int ChordSheet::pageRowCount(int page) const
{
    if (page < 0 || page >= m_index.pageCount())
        return 0;
    return int(m_index.lineCount(page));
}

SheetRow ChordSheet::row(int page, int row) const
{
    if (row < 0 || row >= pageRowCount(page))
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
    return SheetRow(ChordSourceUtil::layoutLine(line, m_keyShift), cut);
}

int ChordSheet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : pageCount();
}

QVariant ChordSheet::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RowCountRole)
        return pageRowCount(index.row());
    return {};
}

QHash<int, QByteArray> ChordSheet::roleNames() const
{
    return {{RowCountRole, "rowCount"}};
}

void SheetRowModel::setSheet(ChordSheet *sheet)
{
    if (m_sheet == sheet)
        return;
    if (m_sheet)
        disconnect(m_sheet, nullptr, this, nullptr);
    m_sheet = sheet;
    if (sheet) {
        connect(sheet, &QAbstractItemModel::modelReset, this, &SheetRowModel::relist);
        connect(sheet, &ChordSheet::rowsChanged, this, &SheetRowModel::rowsChanged);
    }
    relist();
    emit sheetChanged();
}

void SheetRowModel::setPageIndex(int pageIndex)
{
    if (m_pageIndex == pageIndex)
        return;
    m_pageIndex = pageIndex;
    relist();
    emit pageIndexChanged();
}

void SheetRowModel::relist()
{
    beginResetModel();
    m_count = m_sheet ? m_sheet->pageRowCount(m_pageIndex) : 0;
    m_cachedRow = -1;
    m_cached = {};
    endResetModel();
}

void SheetRowModel::rowsChanged()
{
    m_cachedRow = -1;
    m_cached = {};
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {RowRole, KindRole, TextRole});
}

const SheetRow &SheetRowModel::rowAt(int row) const
{
    if (m_cachedRow != row) {
        m_cached = m_sheet ? m_sheet->row(m_pageIndex, row) : SheetRow();
        m_cachedRow = row;
    }
    return m_cached;
}

int SheetRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant SheetRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SheetRow &row = rowAt(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case KindRole:
        return QVariant::fromValue(row.kind());
    case TextRole:
        return row.text();
    default:
        return {};
    }
}

QHash<int, QByteArray> SheetRowModel::roleNames() const
{
    return {{RowRole, "sheetRow"}, {KindRole, "kind"}, {TextRole, "text"}};
}
