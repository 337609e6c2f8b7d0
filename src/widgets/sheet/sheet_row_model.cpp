/*
 * Lists one page of a sheet and fetches a row from the sheet when a view reads it. A new sheet,
 * page index or sheet reset goes through relist(), which counts the rows again; a change of chords
 * goes through rowsChanged(), which keeps the count. Both empty the one-row cache.
 */
#include "widgets/sheet/sheet_row_model.h"

void SheetRowModel::setSheet(ChordSheet *sheet)
{
    if (m_sheet == sheet)
        return;
    // Otherwise the former sheet's signals would go on resetting this list.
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
    // Emptied before the signal, since views may read the rows again while it is delivered.
    m_cachedRow = -1;
    m_cached = {};
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {RowRole, KindRole, TextRole});
}

// The cache is keyed by row number alone, and the returned reference holds until the next call for
// another row or the next clearing.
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
