#pragma once

#include "widgets/sheet/chord_sheet.h"
#include "widgets/sheet/sheet_row.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of one page of a ChordSheet, for the page's list view. A row is laid out when the view
// asks for it and again for a new key shift; the rows of a page are listed anew with the pages.
class SheetRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChordSheet *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageIndexChanged)

public:
    // sheetRow: the whole row; kind and text: the same as sheetRow.kind and sheetRow.text. (Not
    // "row": a delegate of a list model has that already, its row number.)
    enum Role { RowRole = Qt::UserRole + 1, KindRole, TextRole };

    using QAbstractListModel::QAbstractListModel;

    ChordSheet *sheet() const { return m_sheet; }
    void setSheet(ChordSheet *sheet);
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int pageIndex);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sheetChanged();
    void pageIndexChanged();

private:
    void relist();
    void rowsChanged();
    const SheetRow &rowAt(int row) const;

    // A sheet that goes first (its screen closing) leaves rows that are not valid, and no reset
    // of a list about to go with it.
    QPointer<ChordSheet> m_sheet;
    int m_pageIndex = 0;
    int m_count = 0;
    // The row asked for last: a view reads its roles one after another, and each is laid out once.
    mutable int m_cachedRow = -1;
    mutable SheetRow m_cached;
};
