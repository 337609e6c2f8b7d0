#pragma once

#include "models/playlist_entry.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A song next to the shown one in a set list, as its own viewer would show it: its source, its
// key, the key shift and capo of its entry, its tempo and time signature, and the entry's note.
// The set-list viewer lays its sheet out ahead (ChordSheet.setSongOf, with `keyShift`), so that
// a half turn across the song's end finds the neighbour's page ready. `present` is false where
// there is no such song (the set's first or last one).
class NeighbourSong : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A neighbouring song belongs to the set-list viewer's state.")
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString musicKey READ musicKey NOTIFY changed)
    Q_PROPERTY(int keyShift READ keyShift NOTIFY changed)
    Q_PROPERTY(int capo READ capo NOTIFY changed)
    Q_PROPERTY(int tempo READ tempo NOTIFY changed)
    Q_PROPERTY(QString timeSignature READ timeSignature NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)

public:
    using QObject::QObject;

    bool present() const { return !m_entry.isEmpty(); }
    QString source() const { return m_entry.song.source; }
    QString musicKey() const { return m_entry.song.musicKey; }
    int keyShift() const;
    int capo() const { return m_entry.played(ChordSpelling::Auto).capo(); }
    int tempo() const { return m_entry.song.tempo; }
    QString timeSignature() const { return m_entry.song.timeSignature; }
    QString note() const { return m_entry.entry.note; }

    // Takes the entry as read; changed() only when it differs from the one held.
    void setEntry(const PlaylistEntry &entry);

signals:
    void changed();

private:
    PlaylistEntry m_entry;
};
