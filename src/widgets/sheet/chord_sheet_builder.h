#pragma once

#include "util/chord_source_util.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The chord sheet engine as QML sees it, under the name ChordSourceUtil. The pages it returns are
// plain data that SheetPager turns into items:
//   page = { pageHeight, fontSize, rows: [row, ...] }
//   row  = { kind: "comment" | "bars" | "text", text, bars: [[slot1, slot2, slot3, slot4], ...] }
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

// One song's chord sheet for the viewers. Setting the source finds its pages and lines (on the
// thread pool for a large source, so that opening a huge song never freezes the window); a row is
// laid out only when the page asks for it, as it comes into view. Memory grows with the number of
// lines, not with what a laid-out sheet would take.
class ChordSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Every chord is transposed by this many semitones.
    Q_PROPERTY(int keyShift READ keyShift WRITE setKeyShift NOTIFY keyShiftChanged)
    // Pages of the current source; 0 while its lines are being found.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY pagesChanged)
    // Changes whenever the pages or what their rows show change: views read their rows again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Why the sheet is not shown whole, as a sentence for the screen; empty when it is.
    Q_PROPERTY(QString shortfall READ shortfall NOTIFY pagesChanged)

public:
    // Longer lines are shown from their first this many characters: laying out and drawing a
    // line of millions of characters would freeze the window.
    static constexpr qsizetype maxShownLine = 20000;
    // Beyond this many lines the rest of the source is not shown: the index of a source made of
    // nothing but line feeds would otherwise take several times the source's memory.
    static constexpr qsizetype maxLines = 4'000'000;
    // Sources up to this length are indexed at once (well under a millisecond); longer ones on
    // the thread pool.
    static constexpr qsizetype immediateLength = 256 * 1024;

    using QObject::QObject;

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

    Q_INVOKABLE int rowCount(int page) const;
    // One row as plain data: { kind: "comment" | "bars" | "text", text, bars: [[slot1 … slot4], …] }
    // and cut: true when the line is shown shortened. Empty for a row that does not exist.
    Q_INVOKABLE QVariantMap row(int page, int row) const;

signals:
    void sourceChanged();
    void keyShiftChanged();
    void pagesChanged();
    void revisionChanged();

private:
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
