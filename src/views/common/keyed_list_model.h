#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A list model whose rows are records keyed by a stable identifier. A freshly read list is merged
// into the rows in place — removals, moves, inserts and changed texts, each announced as such — so
// that a view keeps its scroll position, a drag in progress and its delegates when a reload reads
// what is already shown. A populated list is never reset.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // Makes `rows` equal to `next`. `changedRoles(old, new)` names the roles whose shown value
    // differs; a row whose shown values are equal is replaced silently (positions, sources).
    template<typename Record, typename KeyOf, typename ChangedRoles>
    void mergeRows(QList<Record> &rows, const QList<Record> &next, KeyOf keyOf, ChangedRoles changedRoles);

    // Moves the row at `oldIndex` to the gap `dropIndex` (0 … n, counted before the row is taken
    // out). False when either index is out of range.
    template<typename Record>
    bool moveRowToGap(QList<Record> &rows, int oldIndex, int dropIndex);
};

template<typename Record, typename KeyOf, typename ChangedRoles>
void KeyedListModel::mergeRows(QList<Record> &rows, const QList<Record> &next, KeyOf keyOf, ChangedRoles changedRoles)
{
    const int oldCount = int(rows.size());

    // Keep, per key, as many rows as the new list holds (normally one), the first ones.
    QHash<QString, int> wanted;
    for (const Record &record : next)
        ++wanted[keyOf(record)];
    QHash<QString, int> kept;
    std::vector<bool> drop(rows.size(), false);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        int &keptOfKey = kept[keyOf(rows.at(i))];
        if (keptOfKey < wanted.value(keyOf(rows.at(i))))
            ++keptOfKey;
        else
            drop[i] = true;
    }
    for (int last = int(rows.size()) - 1; last >= 0; --last) {
        if (!drop[last])
            continue;
        int first = last;
        while (first > 0 && drop[first - 1])
            --first;
        beginRemoveRows({}, first, last);
        rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }

    // Every remaining row is wanted; walk the new list and bring each row to its place.
    QHash<QString, int> remaining = kept;
    for (int i = 0; i < int(next.size()); ++i) {
        const QString key = keyOf(next.at(i));
        if (i >= rows.size() || keyOf(rows.at(i)) != key) {
            if (remaining.value(key) == 0) {
                int last = i;
                while (last + 1 < int(next.size()) && remaining.value(keyOf(next.at(last + 1))) == 0)
                    ++last;
                beginInsertRows({}, i, last);
                rows = rows.mid(0, i) + next.mid(i, last - i + 1) + rows.mid(i);
                endInsertRows();
                i = last;
                continue;
            }
            int from = i + 1;
            while (keyOf(rows.at(from)) != key)
                ++from;
            beginMoveRows({}, from, from, {}, i);
            rows.move(from, i);
            endMoveRows();
        }
        --remaining[key];
        const QList<int> roles = changedRoles(rows.at(i), next.at(i));
        rows[i] = next.at(i);
        if (!roles.isEmpty())
            emit dataChanged(index(i), index(i), roles);
    }

    if (rows.size() != oldCount)
        emit countChanged();
}

template<typename Record>
bool KeyedListModel::moveRowToGap(QList<Record> &rows, int oldIndex, int dropIndex)
{
    const int n = int(rows.size());
    if (oldIndex < 0 || oldIndex >= n || dropIndex < 0 || dropIndex > n)
        return false;
    const int newIndex = oldIndex < dropIndex ? dropIndex - 1 : dropIndex;
    if (newIndex == oldIndex)
        return true;
    beginMoveRows({}, oldIndex, oldIndex, {}, newIndex > oldIndex ? newIndex + 1 : newIndex);
    rows.move(oldIndex, newIndex);
    endMoveRows();
    return true;
}
