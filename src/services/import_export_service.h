#pragma once

#include "services/song_service.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The library's CSV exchange file: what an export writes, and what an import does with each
// record of a file (the header skipped, four cells or stop, an empty identifier makes a new song,
// any other is updated or created under that identifier, one result line per record and a
// summary). The file is read, encoded and written on Qt's thread pool, so a large file never
// freezes the window; the records are stored one after another in the order of the file, each in
// its own savepoint, handed to the database thread in pieces (a new song takes its place in the
// same request as its insert, so that every new song gets its own place).

// The file as read from disk.
struct LibraryFileContents {
    QList<QStringList> records;
    // Index of the record whose quote is never closed, or -1.
    qsizetype unclosedQuoteRecord = -1;
    // Why the file could not be used (it could not be read, or it is not UTF-8); empty when fine.
    QString error;
};

// What an import did with one record of the file.
struct ImportedRecord {
    enum class Outcome { Created, Updated, Skipped };
    enum class Reason {
        None,          // created or updated
        Header,        // the first record, skipped whatever it holds
        NotFourCells,  // stops the import
        UnclosedQuote, // stops the import
        NotStored,     // the store failed; stops the import
    };

    // Counted from 0, the header; the result line calls it line `record + 1`.
    qsizetype record = 0;
    Outcome outcome = Outcome::Skipped;
    Reason reason = Reason::None;
    // Its line of the result: "2行目　新規　name - artist", or why it stopped the import. Empty
    // for the header skipped as such.
    QString line;

    bool stopsImport() const { return outcome == Outcome::Skipped && reason != Reason::Header; }
};

struct ImportResult {
    // Why the file could not be used; no record was looked at then.
    QString fileError;
    // One result per record looked at, in the order of the file. The records after the one that
    // stopped the import, and blank records at the very end of the file, are not looked at.
    QList<ImportedRecord> records;
    // The names of the stored songs whose sheet holds "[nextpage]" followed by a carriage return
    // (a chart field saved with CR LF line ends): by the format's rule no page break, so the sheet
    // keeps it as a line and the summary names them.
    QStringList deadPageMarkers;

    int created() const;
    int updated() const;
    bool stopped() const;
    // "読込完了：新規 3 件・更新 2 件", or for an import that was stopped, what it kept; then the
    // songs with a [nextpage] that breaks no page, if any (the first five by name).
    QString summary() const;
    // The result as shown: the line of every record that has one (or the file's error), then the
    // summary.
    QStringList lines() const;
};

// How far an import has got, for a progress display.
struct ImportProgress {
    // Records stored so far, of `total` records after the header; `total` is -1 while the file
    // is being read.
    qsizetype done = 0;
    qsizetype total = -1;
};

class ImportExportService
{
public:
    explicit ImportExportService(SongService &songs);

    // "velmora_songs_" + milliseconds since 1970 + ".csv", the name an export proposes.
    static QString exportFileName();

    // Writes the whole library to `path` as the export file (header, then one row per song in the
    // order of the song list), replacing what is there in one step (FileSaver): the rows are read,
    // encoded and written as a stream, a piece of the file at a time, on the database thread, and
    // the file is synced on the thread pool. The result is why the file could not be written, or an
    // empty text; the task fails when the library could not be read (no file is left then). An
    // empty path is a location that is no file of this computer, named by `shownName`: nothing is
    // read then.
    QCoro::Task<QString> exportLibrary(QString path, QString shownName = {});

    // Imports the file at the local path `path`; `shownName` names it in the result when the path
    // is empty (a location that is no file of this computer). `progress` hears how far it has got.
    // The import runs for `owner` and stops, touching nothing more, once `owner` is destroyed:
    // nobody waits for its result then, and the stores may be gone with it.
    QCoro::Task<ImportResult> importFile(QString path, QString shownName, const QObject *owner,
                                         std::function<void(ImportProgress)> progress = {});

    // The part of importFile after the file was read: the records stored and the result. The records
    // are handed to the database thread in pieces, each record stored on its own in the order of
    // the file (see SongService::updateSongsFromCsv).
    QCoro::Task<ImportResult> importRecords(LibraryFileContents file, const QObject *owner,
                                            std::function<void(ImportProgress)> progress = {});

    // The file on disk, on the calling thread (the import and the export call them on the pool).
    static LibraryFileContents readFile(const QString &path);
    // Writes the rows as UTF-8 without a byte-order mark, replacing the file in one step (FileSaver)
    // so that a failed write leaves the file that was there as it was. Returns the failure text, or
    // an empty text.
    static QString writeFile(const QString &path, const QList<QStringList> &rows);

private:
    SongService &m_songs;
};
