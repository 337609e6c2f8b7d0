#pragma once

#include "util/chord_source_util.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What a row of the chord sheet is, as QML compares it: row.kind === SheetRowKind.Bars.
namespace SheetRowKind {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Comment, Bars, Text };
Q_ENUM_NS(Kind)
} // namespace SheetRowKind

// One laid-out row of the chord sheet: a comment, a row of bars or a line of text. A value that
// QML holds and hands on as it is: ChordTable draws the bars straight from it, and copying one
// shares its texts.
class SheetRow
{
    Q_GADGET
    QML_VALUE_TYPE(sheetRow)
    // False for a row that does not exist.
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(SheetRowKind::Kind kind READ kind CONSTANT)
    // The text of a comment or text row.
    Q_PROPERTY(QString text READ text CONSTANT)
    // The bars as lists of four slot texts, for scripts: [[slot1, slot2, slot3, slot4], ...].
    Q_PROPERTY(QVariantList bars READ barLists CONSTANT)
    // True when the line is shown shortened.
    Q_PROPERTY(bool cut READ isCut CONSTANT)

public:
    SheetRow() = default;
    SheetRow(ChordSourceUtil::Row row, bool cut)
        : m_row(std::move(row))
        , m_valid(true)
        , m_cut(cut)
    {
    }

    bool isValid() const { return m_valid; }
    SheetRowKind::Kind kind() const;
    QString text() const { return m_row.text; }
    const QList<ChordSourceUtil::Bar> &bars() const { return m_row.bars; }
    QVariantList barLists() const;
    bool isCut() const { return m_cut; }

    friend bool operator==(const SheetRow &, const SheetRow &) = default;

private:
    ChordSourceUtil::Row m_row;
    bool m_valid = false;
    bool m_cut = false;
};

// The chord sheet engine as QML sees it, under the name ChordSourceUtil. The pages it returns are
// plain data, a page at once:
//   page = { pageHeight, fontSize, rows: [sheetRow, ...] }
// The viewers use the lazy ChordSheet below instead.
class ChordSheetBuilder : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChordSourceUtil)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Lays out the whole sheet at once, every chord transposed by keyShift.
    Q_INVOKABLE static QVariantList generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                      qreal fontSize);

    Q_INVOKABLE static QString convertKey(const QString &chord, int keyShift);
};

// One song's chord sheet for the viewers, as a list of its pages (a page's rows are listed by
// SheetRowModel). Setting the source finds its pages and lines (on the thread pool for a large
// source, so that opening a huge song never freezes the window); a row is laid out only when a
// view asks for it, as it comes into view. Memory grows with the number of lines, not with what a
// laid-out sheet would take.
class ChordSheet : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Every chord is transposed by this many semitones.
    Q_PROPERTY(int keyShift READ keyShift WRITE setKeyShift NOTIFY keyShiftChanged)
    // Pages of the current source; 0 while its lines are being found.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY pagesChanged)
    // Changes whenever the pages or what their rows show change.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Why the sheet is not shown whole, as a sentence for the screen; empty when it is.
    Q_PROPERTY(QString shortfall READ shortfall NOTIFY pagesChanged)

public:
    enum Role { RowCountRole = Qt::UserRole + 1 };

    // Longer lines are shown from their first this many characters: laying out and drawing a
    // line of millions of characters would freeze the window.
    static constexpr qsizetype maxShownLine = 20000;
    // Beyond this many lines the rest of the source is not shown: the index of a source made of
    // nothing but line feeds would otherwise take several times the source's memory.
    static constexpr qsizetype maxLines = 4'000'000;
    // Sources up to this length are indexed at once (well under a millisecond); longer ones on
    // the thread pool.
    static constexpr qsizetype immediateLength = 256 * 1024;

    using QAbstractListModel::QAbstractListModel;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    // Takes the `source` property of `songState` (a screen's state object) in C++: handed over
    // through a script, a source of megabytes would be copied into a script string and back,
    // tens of milliseconds on the UI thread.
    Q_INVOKABLE void setSourceOf(QObject *songState);
    int keyShift() const { return m_keyShift; }
    void setKeyShift(int keyShift);
    int pageCount() const { return int(m_index.pageCount()); }
    bool ready() const { return m_ready; }
    int revision() const { return m_revision; }
    QString shortfall() const { return m_shortfall; }

    // The number of rows of one page (0 for a page that does not exist).
    Q_INVOKABLE int pageRowCount(int page) const;
    // One row, laid out now; not valid for a row that does not exist.
    Q_INVOKABLE SheetRow row(int page, int row) const;

    // One list row per page, with the role rowCount.
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void keyShiftChanged();
    void pagesChanged();
    // Every row shows something else (a new key shift); the pages stay.
    void rowsChanged();
    void revisionChanged();

private:
    // Replaces the index: the pages are listed anew.
    void setIndex(ChordSourceUtil::SheetIndex index, bool ready, QString shortfall);
    void apply(ChordSourceUtil::SheetIndex index, bool failed);

    QString m_source;
    // No pages until a source is given, not even the one page of the empty source.
    bool m_sourceSet = false;
    int m_keyShift = 0;
    ChordSourceUtil::SheetIndex m_index;
    bool m_ready = true;
    int m_revision = 0;
    quint64 m_generation = 0;
    QString m_shortfall;
};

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
