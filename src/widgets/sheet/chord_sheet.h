#pragma once

#include "models/played_song.h"
#include "util/chord_source_util.h"
#include "util/music_key.h"
#include "widgets/sheet/sheet_row.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One song's chord sheet for the viewers, as a list of its pages (a page's rows are listed by
// SheetRowModel). Its chords are moved and spelt for the key it is shown in (SheetKey): the
// song's key moved by the key shift, played with the capo (the sheet then shows the shapes to
// play), in the spelling this computer prefers. A song whose key is not known is moved with
// sharps, as the chart writes it when it is not moved. Setting the source finds its pages and lines (on the thread pool for a large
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
    // The key the song is written in, as a chart writes it ("Bb", "F#m"); empty when not known.
    Q_PROPERTY(QString musicKey READ musicKey WRITE setMusicKey NOTIFY keyChanged)
    // The capo's fret (0: none): the chords shown are the shapes played with it.
    Q_PROPERTY(int capo READ capo WRITE setCapo NOTIFY keyChanged)
    // "auto", "sharp" or "flat" (StageSettings.spelling).
    Q_PROPERTY(QString spelling READ spelling WRITE setSpelling NOTIFY keyChanged)
    // What heads the first page, beside the key: 0 and empty when not known.
    Q_PROPERTY(int tempo READ tempo WRITE setTempo NOTIFY headingChanged)
    Q_PROPERTY(QString timeSignature READ timeSignature WRITE setTimeSignature NOTIFY headingChanged)
    // 「キー G → A・カポ 2（G の形）・テンポ 120・4/4」 for the top of the first page, and the same
    // shorter for the bottom bar; empty when nothing of it is known.
    Q_PROPERTY(QString heading READ heading NOTIFY headingChanged)
    Q_PROPERTY(QString compactHeading READ compactHeading NOTIFY headingChanged)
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
    // The same, with the song's key, capo, tempo and time signature (the properties musicKey, capo,
    // tempo and timeSignature of `songState`; one it lacks counts as not known).
    Q_INVOKABLE void setSongOf(QObject *songState);
    int keyShift() const { return m_keyShift; }
    void setKeyShift(int keyShift);
    QString musicKey() const { return m_musicKey; }
    void setMusicKey(const QString &musicKey);
    int capo() const { return m_capo; }
    void setCapo(int capo);
    QString spelling() const { return ChordSpellingSetting::toText(m_spelling); }
    void setSpelling(const QString &spelling);
    int tempo() const { return m_tempo; }
    void setTempo(int tempo);
    QString timeSignature() const { return m_timeSignature; }
    void setTimeSignature(const QString &timeSignature);
    QString heading() const;
    QString compactHeading() const;
    // What the sheet shows of its music, by the rules every screen and file shares.
    PlayedSong played() const;
    // The key the sheet is shown in, worked out from the properties above.
    const SheetKey &sheetKey() const { return m_key; }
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
    void keyChanged();
    void headingChanged();
    void pagesChanged();
    // Every row shows something else (a new key shift, key, capo or spelling); the pages stay.
    void rowsChanged();
    void revisionChanged();

private:
    // Replaces the index: the pages are listed anew.
    void setIndex(ChordSourceUtil::SheetIndex index, bool ready, QString shortfall);
    void apply(ChordSourceUtil::SheetIndex index, bool failed);
    // Works the sheet's key out again; the rows are told when their chords change.
    void updateKey();

    QString m_source;
    // No pages until a source is given, not even the one page of the empty source.
    bool m_sourceSet = false;
    int m_keyShift = 0;
    QString m_musicKey;
    int m_capo = 0;
    ChordSpelling m_spelling = ChordSpelling::Auto;
    int m_tempo = 0;
    QString m_timeSignature;
    SheetKey m_key;
    ChordSourceUtil::SheetIndex m_index;
    bool m_ready = true;
    int m_revision = 0;
    quint64 m_generation = 0;
    QString m_shortfall;
};
