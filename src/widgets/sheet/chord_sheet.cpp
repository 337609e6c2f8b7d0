/*
 * Serves a chord sheet as a list model with one model row per page, keeping only the source text
 * and an index of its lines; a line's chords are laid out when row() asks for it. A new source is
 * indexed at once when short and on another thread when long, and either result goes through
 * apply() to setIndex(), which resets the model. Changes of key, capo, shift or spelling meet in
 * updateKey(), which raises the revision without a reset, since the lines stay where they are.
 */
#include "widgets/sheet/chord_sheet.h"

#include "models/played_song.h"

#include <QtConcurrent/QtConcurrentRun>

void ChordSheet::setSourceOf(QObject *songState)
{
    if (songState)
        setSource(songState->property("source").toString());
}

void ChordSheet::setSongOf(QObject *songState)
{
    if (!songState)
        return;
    // The key first: the rows of the new source are then laid out once, in it.
    setMusicKey(songState->property("musicKey").toString());
    setCapo(songState->property("capo").toInt());
    setTempo(songState->property("tempo").toInt());
    setTimeSignature(songState->property("timeSignature").toString());
    setSourceOf(songState);
}

void ChordSheet::setSource(const QString &source)
{
    // Comparing the text alone would skip a first source that is empty, and the sheet would then
    // never reach apply() to become ready.
    if (m_sourceSet && m_source == source)
        return;
    m_sourceSet = true;
    m_source = source;
    // If a second source is set while the first is still being indexed, the first one's callback
    // holds 1 against a current 2 and drops its result. Without this, the old line positions would
    // be applied to the new text.
    const quint64 generation = ++m_generation;
    emit sourceChanged();
    if (source.size() <= immediateLength) {
        apply(ChordSourceUtil::indexSheet(source, maxLines), false);
        return;
    }
    // Nothing is shown until the lines are found; the thread keeps its own reference to the text.
    setIndex({}, false, {});
    // With this object as their context, both continuations run in its thread and so may change
    // the model. An exception thrown while indexing ends in onFailed.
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
    updateKey();
}

void ChordSheet::setMusicKey(const QString &musicKey)
{
    if (m_musicKey == musicKey)
        return;
    m_musicKey = musicKey;
    updateKey();
}

void ChordSheet::setCapo(int capo)
{
    if (m_capo == capo)
        return;
    m_capo = capo;
    updateKey();
}

void ChordSheet::setSpelling(const QString &spelling)
{
    const ChordSpelling chosen = ChordSpellingSetting::fromText(spelling);
    if (m_spelling == chosen)
        return;
    m_spelling = chosen;
    updateKey();
}

void ChordSheet::setTempo(int tempo)
{
    if (m_tempo == tempo)
        return;
    m_tempo = tempo;
    emit headingChanged();
}

void ChordSheet::setTimeSignature(const QString &timeSignature)
{
    if (m_timeSignature == timeSignature)
        return;
    m_timeSignature = timeSignature;
    emit headingChanged();
}

PlayedSong ChordSheet::played() const
{
    Song song;
    song.musicKey = m_musicKey;
    song.capo = m_capo;
    song.tempo = m_tempo;
    song.timeSignature = m_timeSignature;
    return PlayedSong(song, m_keyShift, m_spelling);
}

QString ChordSheet::heading() const
{
    return played().heading();
}

QString ChordSheet::compactHeading() const
{
    return played().compactHeading();
}

void ChordSheet::updateKey()
{
    const SheetKey key = played().key();
    // The rows depend on the key only through these two values, so any other change renews just
    // the key and the heading. They must be compared before m_key is overwritten.
    const bool rowsDiffer = key.chordShift() != m_key.chordShift() || key.accidentals() != m_key.accidentals();
    m_key = key;
    emit keyChanged();
    emit headingChanged();
    if (!rowsDiffer)
        return;
    emit rowsChanged();
    ++m_revision;
    emit revisionChanged();
}

// The order of the tests decides the message: a sheet with too many lines and an overlong one
// reports only the line limit. A failure also counts as ready, so that waiting ends with its
// message.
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
    // An invalid page is refused here as well, because its row count is 0.
    if (row < 0 || row >= pageRowCount(page))
        return {};
    QStringView line = m_index.line(m_source, page, row);
    // The limit counts UTF-16 units, not characters as the reader sees them.
    const bool cut = line.size() > maxShownLine;
    if (cut) {
        // Never half a surrogate pair.
        qsizetype length = maxShownLine;
        if (line[length - 1].isHighSurrogate())
            --length;
        line = line.first(length);
    }
    return SheetRow(ChordSourceUtil::layoutLine(line, m_key.chordShift(), m_key.accidentals()), cut);
}

int ChordSheet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : pageCount();
}

QVariant ChordSheet::data(const QModelIndex &index, int role) const
{
    // The row number is used as a page number below, so an index that is invalid or has a parent
    // is turned away first.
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
