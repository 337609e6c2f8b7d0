#include "views/common/song_list_model.h"

#include "services/song_service.h"
#include "util/log_categories.h"
#include "util/music_key.h"
#include "util/text_search.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

QList<int> changedRoles(const Song &shown, const Song &read)
{
    QList<int> roles;
    if (shown.songName != read.songName)
        roles << SongListModel::SongNameRole << Qt::DisplayRole;
    if (shown.artistName != read.artistName)
        roles << SongListModel::ArtistNameRole;
    if (shown.musicKey != read.musicKey)
        roles << SongListModel::KeyNameRole;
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
    case KeyNameRole:
        return MusicKey::parse(song.musicKey).displayName();
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {{SongIdRole, "songId"}, {SongNameRole, "songName"}, {ArtistNameRole, "artistName"}, {ChosenRole, "chosen"},
            {DetailRole, "detail"}, {NoteRole, "note"}, {KeyNameRole, "keyName"}};
}

void SongListModel::setSongs(const QList<Song> &songs)
{
    if (!m_keys.isEmpty())
        keepKeysFor(songs);
    m_all = songs;
    ++m_generation;
    m_searched.clear();
    // A search over the rows before is of no use any more.
    if (m_searchStop)
        m_searchStop->store(true);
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

void SongListModel::keepKeysFor(const QList<Song> &songs)
{
    QHash<QString, qsizetype> before;
    before.reserve(m_all.size());
    for (qsizetype i = m_all.size() - 1; i >= 0; --i)
        before.insert(m_all.at(i).songId, i);
    QList<QByteArray> keys(songs.size());
    QList<KeyInfo> infos(songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const Song &song = songs.at(i);
        const qsizetype was = before.value(song.songId, -1);
        if (was < 0)
            continue;
        const Song &old = m_all.at(was);
        if (old.songName != song.songName || old.artistName != song.artistName)
            continue;
        if (m_library) {
            // The rows tell nothing of the source: the key is checked against the library's
            // texts before it is used again.
            keys[i] = m_keys.at(was);
            infos[i] = m_keyInfos.value(was);
            infos[i].checked = false;
        } else if (old.source == song.source) {
            keys[i] = m_keys.at(was);
            infos[i] = m_keyInfos.value(was);
        }
    }
    m_keys = std::move(keys);
    m_keyInfos = std::move(infos);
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
    if (!m_keys.isEmpty() && newIndex != oldIndex) {
        m_keys.move(oldIndex, newIndex);
        m_keyInfos.move(oldIndex, newIndex);
    }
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
    // The search running is for words typed over: a source searched in the library for them is
    // left unread.
    if (m_searchStop)
        m_searchStop->store(true);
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

bool SongListModel::keysReady() const
{
    if (m_keys.size() != m_all.size() || m_keyInfos.size() != m_all.size())
        return false;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).isNull() || (m_library && !m_keyInfos.at(i).checked))
            return false;
    }
    return true;
}

void SongListModel::prepareSearch()
{
    m_searchPrepared = true;
    if (m_searchRunning || keysReady())
        return;
    startSearch({}, nullptr);
}

namespace {

// Sources are read for the keys in pieces of this many bytes at most (besides one source that
// is larger), so that making the keys of a large library never holds all its sources at once.
constexpr qint64 keyPieceBytes = 4 * 1024 * 1024;
// The songs asked for in one read of search texts.
constexpr qsizetype keyPieceSongs = 256;
// A large source is read in slices of this size for each search that needs it.
constexpr qint64 scanSliceBytes = 1024 * 1024;

// A key is a few bytes more than its source's UTF-8, and a list keeps every key for the next
// keystroke: a few megabytes each keeps the keys of thousands of ordinary songs (a few KB each)
// and of the odd long one in memory, while a source of hundreds of megabytes (pasted or imported
// by mistake) costs no more than the slices it is searched in. A search that needs such a source
// reads it again (about 0.4 s for 200 MB of chords and Latin text, more for lyrics in kana), which
// is the price of not holding it; it stops at the first slice that holds the words, and a search
// typed over is given up.
std::atomic<qint64> largeBytes{4 * 1024 * 1024};

// What the exception being handled says, for the log.
QString failureText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

size_t textsHash(const SongSearchTexts &texts)
{
    return qHashMulti(0, texts.songName, texts.artistName, texts.source, texts.sourceBytes);
}

} // namespace

qint64 SongListModel::largeSourceBytes()
{
    return largeBytes.load();
}

void SongListModel::setLargeSourceBytes(qint64 bytes)
{
    largeBytes.store(bytes);
}

void SongListModel::startSearch(const QStringList &words, const QList<int> *candidates)
{
    m_searchRunning = true;
    m_searchingWords = words;
    m_searchingGeneration = m_generation;
    m_searchStop = std::make_shared<std::atomic_bool>(false);
    m_searching.setFuture(QtConcurrent::run(
        [songs = m_all, keys = m_keys, infos = m_keyInfos, words, candidates = candidates ? *candidates : QList<int>(),
         narrowed = candidates != nullptr, library = m_library, stop = m_searchStop,
         bound = largeSourceBytes()]() mutable {
            if (keys.size() != songs.size())
                keys = QList<QByteArray>(songs.size());
            if (infos.size() != songs.size())
                infos = QList<KeyInfo>(songs.size());
            Searched searched;
            if (library) {
                // The songs whose keys are missing or not checked since the rows were read: their
                // texts are read in pieces, and a key whose texts did not change is kept.
                QList<qsizetype> wanted;
                for (qsizetype i = 0; i < songs.size(); ++i) {
                    if (keys.at(i).isNull() || !infos.at(i).checked)
                        wanted.append(i);
                }
                try {
                    for (qsizetype at = 0; at < wanted.size();) {
                        QStringList songIds;
                        for (qsizetype j = at; j < wanted.size() && j < at + keyPieceSongs; ++j)
                            songIds.append(songs.at(wanted.at(j)).songId);
                        const QList<SongSearchTexts> piece =
                            library->readSearchTexts(songIds, bound, keyPieceBytes).result();
                        if (piece.isEmpty())
                            break;
                        for (const SongSearchTexts &texts : piece) {
                            const qsizetype i = wanted.at(at++);
                            KeyInfo &info = infos[i];
                            const size_t hash = textsHash(texts);
                            const bool large = texts.source.isNull() && texts.found;
                            if (!keys.at(i).isNull() && info.textsHash == hash && info.largeSource == large) {
                                info.checked = true;
                                continue;
                            }
                            const Song &song = songs.at(i);
                            // A song removed meanwhile is searched by its row until the rows are
                            // read again.
                            keys[i] = texts.found ? TextSearch::searchKey(QString::fromUtf8(texts.songName),
                                                                          QString::fromUtf8(texts.artistName),
                                                                          QString::fromUtf8(texts.source))
                                                  : TextSearch::searchKey(song.songName, song.artistName, {});
                            info = KeyInfo{large, true, hash};
                        }
                    }
                } catch (...) {
                    // The songs not read are not found (their keys stay null) until the next try.
                    qCWarning(uiLog, "Reading the songs' texts for the search failed: %s", qPrintable(failureText()));
                }
            } else {
                for (qsizetype i = 0; i < songs.size(); ++i) {
                    if (keys.at(i).isNull()) {
                        const Song &song = songs.at(i);
                        keys[i] = TextSearch::searchKey(song.songName, song.artistName, song.source);
                    }
                }
            }
            if (!words.isEmpty()) {
                searched.rows = TextSearch::matchingRows(keys, words, narrowed ? &candidates : nullptr);
                // A song whose source is too large for a key: the words its name and artist
                // lack are looked for in its source, read slice by slice. The slices are matched
                // as they are read, on the database thread (a slice handed on would only have
                // it wait), so a request issued meanwhile waits for the scan.
                QList<int> found;
                const auto scan = [&](int row) {
                    if (row < 0 || row >= keys.size() || !infos.at(row).largeSource || keys.at(row).isNull()
                        || std::binary_search(searched.rows.cbegin(), searched.rows.cend(), row))
                        return;
                    QStringList missing;
                    for (const QString &word : words) {
                        if (!TextSearch::matches(keys.at(row), {word}))
                            missing.append(word);
                    }
                    TextSearch::PieceSearch pieces(missing);
                    try {
                        library
                            ->scanSource(songs.at(row).songId, scanSliceBytes,
                                         [&pieces, stop](QByteArrayView piece) {
                                             return !stop->load() && !pieces.feed(piece);
                                         })
                            .waitForFinished();
                    } catch (...) {
                        qCWarning(uiLog, "Searching a song's source failed: %s", qPrintable(failureText()));
                    }
                    if (pieces.foundAll())
                        found.append(row);
                };
                if (library) {
                    if (narrowed) {
                        for (const int row : std::as_const(candidates))
                            scan(row);
                    } else {
                        for (qsizetype row = 0; row < keys.size(); ++row)
                            scan(int(row));
                    }
                }
                if (!found.isEmpty()) {
                    searched.rows += found;
                    std::sort(searched.rows.begin(), searched.rows.end());
                }
                searched.stopped = stop->load();
            }
            searched.keys = std::move(keys);
            searched.infos = std::move(infos);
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
        m_keyInfos = searched.infos;
        if (!m_searchingWords.isEmpty() && !searched.stopped) {
            // A handful of results is plenty to go back through what was typed.
            if (m_searched.size() >= 64)
                m_searched.clear();
            m_searched.insert(m_searchingWords, searched.rows);
        }
    }
    // A result for words typed over since, or for rows read again since, is not shown.
    if (sameRows && !searched.stopped && !m_searchingWords.isEmpty() && m_searchingWords == m_words)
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
