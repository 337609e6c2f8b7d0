#include "views/common/song_list_model.h"

#include "util/text_search.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

QList<int> changedRoles(const Song &shown, const Song &read)
{
    QList<int> roles;
    if (shown.songName != read.songName)
        roles << SongListModel::SongNameRole << Qt::DisplayRole;
    if (shown.artistName != read.artistName)
        roles << SongListModel::ArtistNameRole;
    return roles;
}

QString keyOf(const Song &song)
{
    return song.songId;
}

bool sameSongIds(const QList<Song> &a, const QList<Song> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Song &x, const Song &y) { return x.songId == y.songId; });
}

} // namespace

SongListModel::SongListModel(QObject *parent)
    : KeyedListModel(parent)
{
    connect(&m_searching, &QFutureWatcherBase::finished, this, &SongListModel::searchDone);
}

int SongListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_songs.size());
}

QVariant SongListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Song &song = m_songs.at(index.row());
    switch (role) {
    case SongIdRole:
        return song.songId;
    case Qt::DisplayRole:
    case SongNameRole:
        return song.songName;
    case ArtistNameRole:
        return song.artistName;
    case ChosenRole:
        return m_chosen.contains(song.songId);
    case DetailRole:
        return m_details.value(song.songId).detail;
    case NoteRole:
        return m_details.value(song.songId).note;
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {{SongIdRole, "songId"}, {SongNameRole, "songName"}, {ArtistNameRole, "artistName"}, {ChosenRole, "chosen"},
            {DetailRole, "detail"}, {NoteRole, "note"}};
}

void SongListModel::setSongs(const QList<Song> &songs)
{
    if (!m_keys.isEmpty())
        m_keys = keysKeptFor(songs);
    m_all = songs;
    ++m_generation;
    m_searched.clear();
    if (filtering()) {
        search();
    } else {
        mergeShown(songs);
        // Once searched, the list keeps its songs ready for the next search.
        if (m_searchPrepared)
            prepareSearch();
    }
}

void SongListModel::mergeShown(const QList<Song> &songs)
{
    mergeRows(m_songs, songs, keyOf, changedRoles);
    m_songsGeneration = m_generation;
}

QList<QByteArray> SongListModel::keysKeptFor(const QList<Song> &songs) const
{
    QHash<QString, qsizetype> before;
    before.reserve(m_all.size());
    for (qsizetype i = m_all.size() - 1; i >= 0; --i)
        before.insert(m_all.at(i).songId, i);
    QList<QByteArray> keys(songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const Song &song = songs.at(i);
        const qsizetype was = before.value(song.songId, -1);
        if (was < 0)
            continue;
        const Song &old = m_all.at(was);
        if (old.songName == song.songName && old.artistName == song.artistName && old.source == song.source)
            keys[i] = m_keys.at(was);
    }
    return keys;
}

std::optional<Song> SongListModel::song(const QString &songId) const
{
    for (const Song &song : m_all) {
        if (song.songId == songId)
            return song;
    }
    return std::nullopt;
}

int SongListModel::indexOf(const QString &songId) const
{
    for (qsizetype i = 0; i < m_songs.size(); ++i) {
        if (m_songs.at(i).songId == songId)
            return int(i);
    }
    return -1;
}

bool SongListModel::moveSong(int oldIndex, int dropIndex)
{
    // A part of the list has no order of its own to change.
    if (filtering())
        return false;
    if (!moveRowToGap(m_songs, oldIndex, dropIndex))
        return false;
    const int newIndex = oldIndex < dropIndex ? dropIndex - 1 : dropIndex;
    if (!m_keys.isEmpty() && newIndex != oldIndex)
        m_keys.move(oldIndex, newIndex);
    m_all = m_songs;
    m_songsGeneration = ++m_generation;
    m_searched.clear();
    return true;
}

void SongListModel::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    emit filterTextChanged();
    const QStringList words = TextSearch::queryWords(text);
    if (words == m_words)
        return;
    const bool wasFiltering = filtering();
    m_words = words;
    if (wasFiltering != filtering())
        emit filteringChanged();
    if (filtering())
        search();
    else
        showAll();
}

void SongListModel::search()
{
    const auto searchedBefore = m_searched.constFind(m_words);
    if (searchedBefore != m_searched.cend()) {
        showSearched(*searchedBefore);
        return;
    }
    if (m_searchRunning) {
        m_searchAgain = true;
        return;
    }
    m_searchAgain = false;
    // Typing on only takes rows away: the rows shown are all that need a look.
    const bool narrowed = !m_shownWords.isEmpty() && m_shownGeneration == m_generation
        && TextSearch::narrows(m_words, m_shownWords);
    startSearch(m_words, narrowed ? &m_shownRows : nullptr);
}

void SongListModel::prepareSearch()
{
    m_searchPrepared = true;
    if (m_searchRunning || (m_keys.size() == m_all.size() && std::none_of(m_keys.cbegin(), m_keys.cend(), [](const QByteArray &key) { return key.isNull(); })))
        return;
    startSearch({}, nullptr);
}

void SongListModel::startSearch(const QStringList &words, const QList<int> *candidates)
{
    m_searchRunning = true;
    m_searchingWords = words;
    m_searchingGeneration = m_generation;
    m_searching.setFuture(QtConcurrent::run(
        [songs = m_all, keys = m_keys, words, candidates = candidates ? *candidates : QList<int>(),
         narrowed = candidates != nullptr]() mutable {
            if (keys.size() != songs.size())
                keys = QList<QByteArray>(songs.size());
            for (qsizetype i = 0; i < songs.size(); ++i) {
                if (keys.at(i).isNull()) {
                    const Song &song = songs.at(i);
                    keys[i] = TextSearch::searchKey(song.songName, song.artistName, song.source);
                }
            }
            Searched searched;
            if (!words.isEmpty())
                searched.rows = TextSearch::matchingRows(keys, words, narrowed ? &candidates : nullptr);
            searched.keys = std::move(keys);
            return searched;
        }));
}

void SongListModel::searchDone()
{
    m_searchRunning = false;
    const Searched searched = m_searching.result();
    const bool sameRows = m_searchingGeneration == m_generation;
    if (sameRows) {
        m_keys = searched.keys;
        if (!m_searchingWords.isEmpty()) {
            // A handful of results is plenty to go back through what was typed.
            if (m_searched.size() >= 64)
                m_searched.clear();
            m_searched.insert(m_searchingWords, searched.rows);
        }
    }
    // A result for words typed over since, or for rows read again since, is not shown.
    if (sameRows && !m_searchingWords.isEmpty() && m_searchingWords == m_words)
        showSearched(searched.rows);
    const bool again = m_searchAgain;
    m_searchAgain = false;
    if (again && filtering())
        search();
    else if (!sameRows && m_searchPrepared && !filtering())
        prepareSearch();
}

void SongListModel::showSearched(const QList<int> &rows)
{
    QList<Song> shown;
    shown.reserve(rows.size());
    for (const int row : rows)
        shown.append(m_all.at(row));
    // The same search over rows read again: merged in place, so that the view keeps its place.
    // A new search shows a new list.
    if (m_songsGeneration == m_generation && sameSongIds(m_songs, shown)) {
        // The very rows already shown (typing on that took no song away): nothing to announce.
        m_songs = shown;
    } else if (m_shownWords == m_words || sameSongIds(m_songs, shown)) {
        mergeShown(shown);
    } else {
        const bool countChanges = m_songs.size() != shown.size();
        beginResetModel();
        m_songs = shown;
        m_songsGeneration = m_generation;
        endResetModel();
        if (countChanges)
            emit countChanged();
    }
    m_shownWords = m_words;
    m_shownRows = rows;
    m_shownGeneration = m_generation;
    emit filterApplied();
}

void SongListModel::showAll()
{
    if (m_shownWords.isEmpty()) {
        // No search result was shown; rows read meanwhile are merged in as without a search.
        if (m_songsGeneration != m_generation)
            mergeShown(m_all);
        return;
    }
    m_shownWords.clear();
    m_shownRows.clear();
    const bool countChanges = m_songs.size() != m_all.size();
    beginResetModel();
    m_songs = m_all;
    m_songsGeneration = m_generation;
    endResetModel();
    if (countChanges)
        emit countChanged();
    emit filterApplied();
}

void SongListModel::setDetails(const QHash<QString, RowDetail> &details)
{
    if (m_details == details)
        return;
    const QHash<QString, RowDetail> before = m_details;
    m_details = details;
    for (qsizetype row = 0; row < m_songs.size(); ++row) {
        const QString &songId = m_songs.at(row).songId;
        if (before.value(songId) != m_details.value(songId))
            emit dataChanged(index(int(row)), index(int(row)), {DetailRole, NoteRole});
    }
}

void SongListModel::setChosen(const QSet<QString> &songIds)
{
    if (m_chosen == songIds)
        return;
    const QSet<QString> before = m_chosen;
    m_chosen = songIds;
    for (qsizetype row = 0; row < m_songs.size(); ++row) {
        const QString &songId = m_songs.at(row).songId;
        if (before.contains(songId) != m_chosen.contains(songId))
            emit dataChanged(index(int(row)), index(int(row)), {ChosenRole});
    }
}
