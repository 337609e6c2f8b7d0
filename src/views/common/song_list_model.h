#pragma once

#include "models/song.h"
#include "views/common/keyed_list_model.h"

#include <QFutureWatcher>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class SongService;

// The songs of a list screen, one row per song, keyed by songId. Beside its texts a row gives the
// song's key by name (`keyName`, "B♭"; empty when not known).
//
// A list can be searched (`filterText`): it then shows, in their order, only the songs whose
// name, artist or chord sheet source hold every word typed (TextSearch). Each song's texts are
// put in the compared form once, the first time the list is searched and then for the songs a
// reload brings in; a keystroke is then only substring checks. Both run on Qt's thread pool, one
// search at a time; a text typed meanwhile is searched next, and only the newest text's result
// is shown. Rows read again while a search is on are searched before they are shown.
//
// A list of rows read without their sources (SongService::getSongRows) searches the sources in
// the library (`searchSourcesIn`): the keys are made on the thread pool from the sources read in
// pieces, never all at once, and checked against the library after each read of the rows (a key
// whose texts did not change is kept). A source larger than `largeSourceBytes` is not kept as a
// key at all: each search that needs it reads it from the library slice by slice and matches it
// piece by piece.
class SongListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // Whether the filter text holds a word: the rows shown are then (or are about to be) a part of
    // the list, which cannot be reordered.
    Q_PROPERTY(bool filtering READ filtering NOTIFY filteringChanged)

public:
    enum Role { SongIdRole = Qt::UserRole + 1, SongNameRole, ArtistNameRole, ChosenRole, DetailRole, NoteRole, KeyNameRole };

    // What a list shows of a song beyond its texts, e.g. a set-list entry's key, capo and length
    // (`detail`) and its note (`note`); empty by default.
    struct RowDetail {
        QString detail;
        QString note;
        friend bool operator==(const RowDetail &, const RowDetail &) = default;
    };

    explicit SongListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Updates the rows in place; see KeyedListModel. While a search is on, the rows shown become
    // those of `songs` that match it once they have been searched.
    void setSongs(const QList<Song> &songs);
    // Every song of the list in its order, whatever is shown (as given: the library's lists
    // hold rows without sources, of use for their songIds and texts only).
    QList<Song> songs() const { return m_all; }
    // The song with this songId among all the list's songs, shown or not.
    std::optional<Song> song(const QString &songId) const;
    // The song shown at `row`.
    Song songAt(int row) const { return m_songs.value(row); }
    // The row shown for the song, or -1.
    Q_INVOKABLE int indexOf(const QString &songId) const;

    // The drop of a drag: `dropIndex` is the gap (0 … n) counted before the row is taken out.
    // False when the indices are out of range or a search is on (nothing moves then).
    Q_INVOKABLE bool moveSong(int oldIndex, int dropIndex);

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    bool filtering() const { return !m_words.isEmpty(); }

    // Puts the songs' texts in the compared form on the thread pool now, ahead of the first
    // keystroke (a search field was opened).
    Q_INVOKABLE void prepareSearch();

    // The songs' rows carry no source: the search reads them from `library` (kept by the caller
    // for the model's lifetime).
    void searchSourcesIn(SongService *library) { m_library = library; }
    // The size above which a source is searched where it is rather than kept in memory in the
    // compared form, for every list (a test sets a small one).
    static qint64 largeSourceBytes();
    static void setLargeSourceBytes(qint64 bytes);

    // The songs marked as chosen (the `chosen` role), e.g. those already in a playlist.
    void setChosen(const QSet<QString> &songIds);
    // The `detail` and `note` roles, by songId.
    void setDetails(const QHash<QString, RowDetail> &details);

signals:
    void filterTextChanged();
    void filteringChanged();
    // The rows shown are now the result of the filter text (every song when it has no word).
    void filterApplied();

private:
    // What a key was made from, beside the key itself.
    struct KeyInfo {
        // The source is not in the key (it is larger than the bound): searched in the library.
        bool largeSource = false;
        // Made from, or found equal to, the library's texts since the rows were last read (lists
        // searched in the library).
        bool checked = false;
        // Of the texts read from the library that the key was made from.
        size_t textsHash = 0;
    };
    struct Searched {
        QList<QByteArray> keys;
        QList<KeyInfo> infos;
        QList<int> rows;
        // The search was given up for a newer one: its rows are no result.
        bool stopped = false;
    };

    void mergeShown(const QList<Song> &songs);
    // Shows the current words' songs: at once when they were searched before over these rows,
    // else by a search on the thread pool, started now or queued behind the one running.
    void search();
    void startSearch(const QStringList &words, const QList<int> *candidates);
    // Whether every song has a key that can be used as it is.
    bool keysReady() const;
    void searchDone();
    void showSearched(const QList<int> &rows);
    void showAll();
    // Keeps the search keys of the songs that `songs` holds unchanged.
    void keepKeysFor(const QList<Song> &songs);

    // Every song, in order, and the rows shown (all of them unless a search is on).
    QList<Song> m_all;
    QList<Song> m_songs;
    // Per song of m_all, its texts in the compared form (null until made); empty before the
    // first search.
    QList<QByteArray> m_keys;
    QList<KeyInfo> m_keyInfos;
    SongService *m_library = nullptr;
    // Set to give up the search running (its words were typed over, its rows read again).
    std::shared_ptr<std::atomic_bool> m_searchStop;
    // Counts the changes of m_all, so that a search's result is known to be for the rows it read.
    quint64 m_generation = 0;
    // The generation of m_all that the rows shown were taken from.
    quint64 m_songsGeneration = 0;

    QString m_filterText;
    QStringList m_words;
    // What the rows shown were searched with (empty: they are every song), and which songs of
    // m_all they are.
    QStringList m_shownWords;
    QList<int> m_shownRows;
    quint64 m_shownGeneration = 0;

    QFutureWatcher<Searched> m_searching;
    QStringList m_searchingWords;
    quint64 m_searchingGeneration = 0;
    // Set from the start of a search until its result was taken.
    bool m_searchRunning = false;
    bool m_searchAgain = false;
    // Whether a search field was opened over this list: its keys are then kept up to date.
    bool m_searchPrepared = false;

    // The songs of the last searches over these rows, so that erasing what was typed shows the
    // songs of the shorter text at once.
    QHash<QStringList, QList<int>> m_searched;

    QSet<QString> m_chosen;
    QHash<QString, RowDetail> m_details;
};
