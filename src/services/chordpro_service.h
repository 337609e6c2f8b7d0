#pragma once

#include "services/song_service.h"
#include "util/chordpro.h"

#include <QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Songs in and out as ChordPro files (the codec is util/chordpro). Files are read, parsed, laid
// out and written on Qt's thread pool; the songs of an import are stored one after another
// through the song service, each a new song at the top of the list.

// What an import did with one file.
struct ChordProFileResult {
    QString fileName;       // as shown: the file's name without folder
    QString error;          // what stopped this file; empty when it was read
    QStringList songNames;  // the songs it created, in the order of the file
    QList<ChordPro::Dropped> dropped;

    // "「a.cho」：「Song」を読み込みました" or what stopped it, then the report of what was not
    // carried, if anything.
    QStringList lines() const;
};

struct ChordProImportResult {
    QList<ChordProFileResult> files;
    // Set when storing failed: the import stopped there.
    bool stopped = false;

    qsizetype songCount() const;
    QString summary() const;
    QStringList lines() const;
};

struct ChordProExportResult {
    qsizetype written = 0;  // files written
    qsizetype renamed = 0;  // of them, written under a name with " (2)", " (3)" … (the name was taken)
    QString error;          // why nothing could be written (no such folder); empty otherwise
    QStringList failures;   // why a file was not written, one text per file, in the list's order

    bool ok() const { return error.isEmpty() && failures.isEmpty(); }
    // The end notice: how many songs were saved where, and how many were not, with the first
    // one's reason: "「/music」に 44 曲を保存しました。1 曲は保存できませんでした：「…」に保存でき
    // ませんでした（…）", or "2 曲を保存できませんでした：…" when none was; `error` alone when the
    // folder could not be used at all. Files written under a new name (the name was taken) are
    // counted in brackets after the saved ones.
    QString notice(const QString &shownFolder) const;
};

// A file as read from disk and parsed.
struct ChordProFileContents {
    ChordPro::ReadResult read;
    QString error;
};

class BackupService;

class ChordProService
{
public:
    // With `backups`, a copy of the library is made before an import stores its first song.
    explicit ChordProService(SongService &songs, BackupService *backups = nullptr);

    // The name a song's file gets ("name - artist.chordpro").
    static QString songFileName(const QString &name, const QString &artist);

    // One song to the file at `path` (replaced in one step), in the key moved by keyShift. The
    // future holds why that failed, or an empty text.
    // A song of ours as the codec writes it, with its music; `capo` (>= 0) in place of the
    // song's own (a set-list entry's).
    static ChordPro::Song toChordPro(const Song &song, int capo = -1);
    static QFuture<QString> saveSong(QString path, ChordPro::Song song, int keyShift = 0);
    // Several songs, each in its own key, as one file with {new_song} between them.
    static QFuture<QString> saveSongs(QString path, QList<ChordPro::Song> songs, QList<int> keyShifts);
    // One file per song in `folder`, named from name and artist; a name that is taken (by an
    // earlier song of the list or a file already there) gets " (2)", " (3)" …, so that no file is
    // overwritten. A file that cannot be written is listed in `failures` and the others are written
    // all the same; `written` says how many were.
    static QFuture<ChordProExportResult> saveToFolder(QString folder, QList<ChordPro::Song> songs, QList<int> keyShifts);

    // The whole library, in the order of the song list, to `folder`.
    QCoro::Task<ChordProExportResult> exportLibrary(QString folder);

    // Imports the files at these local paths (an empty path stands for a location that is no file
    // of this computer; `shownNames` names each file in the result). Each file is read whole
    // before any of its songs is stored: a file that cannot be read, or is not UTF-8, imports
    // nothing. Runs for `owner` and stops, touching nothing more, once `owner` is gone.
    QCoro::Task<ChordProImportResult> importFiles(QStringList paths, QStringList shownNames, const QObject *owner);

    // The file on disk, on the calling thread.
    static ChordProFileContents readFile(const QString &path);
    // The text as UTF-8 without byte-order mark, replacing the file in one step.
    static QString writeFile(const QString &path, const QString &text);

    // The line of the import report for what a file held that our songs cannot.
    static QString droppedLine(const QList<ChordPro::Dropped> &dropped);

private:
    SongService &m_songs;
    QPointer<BackupService> m_backups;
};
