#pragma once

#include <QFileDevice>
#include <QString>

#include <exception>

// What went wrong with a request, as one short Japanese sentence for the screen: disk full, no
// permission, the file in use, a file from a later version, a damaged file. The raw text of the
// failure (SQLite's English message) belongs in the log only, never on the screen.
enum class FailureCause {
    DiskFull,
    NoPermission,
    InUse,
    LaterVersion,
    Damaged,
    FolderInTheWay,
    UnreadableRow,
    OutOfRange, // a value a caller passed lies outside its range (see MusicFields)
    Other,
};

// A failure thrown on Qt's thread pool (QtConcurrent::run) arrives wrapped in a
// QUnhandledException; these look through it at what was thrown.
FailureCause failureCause(std::exception_ptr failure);
QString failureMessage(std::exception_ptr failure);
// The raw text of the failure, for the log.
QString failureLogText(std::exception_ptr failure);

// The requests whose failure a screen tells in words of its own around failureMessage's reason.
enum class FailedRequest {
    ReadSongs,        // the song list's rows
    ReadPlaylists,    // the playlist list's rows
    ReadPlaylistSong, // one song of a playlist, for its viewer
    ReadForExport,    // the rows an export writes
    Save,             // what an editor stores
    Delete,           // the record an editor deletes
    Reorder,          // a dragged row's new order (the stored order is shown again)
    SaveKey,          // a playlist entry's key shift
};

// What the screen says when `request` failed because of `failure`.
QString failedRequestText(FailedRequest request, std::exception_ptr failure);

// What the list screens show when the library file at `path` cannot be opened at all, or is open
// for reading only (`failure` being why), naming the file and saying that it was left unchanged.
QString libraryOpenMessage(const QString &path, std::exception_ptr failure);
QString libraryReadOnlyMessage(const QString &path, std::exception_ptr cause);

// What the list screens show when the open found a write-ahead log beside the library at `path`
// that is not its own: the library was opened without it, and the files as found are kept in
// `keptFolder`.
QString libraryLogSetAsideMessage(const QString &path, const QString &keptFolder);
// What the list screens show when the open found the library's own write-ahead log beside the
// library at `path` and used it, but could not keep a copy of it first (`failure` being why).
QString libraryLogNotKeptMessage(const QString &path, std::exception_ptr failure);
// Why a file could not be written, as a few Japanese words ("ファイル名が長すぎます"), from what
// QFile says (`errorText` being the system's English text, which belongs in the log only).
QString fileFailureReason(QFileDevice::FileError error, const QString &errorText);
// What is said when writing `path` failed: "「path」に保存できませんでした（reason）", or that the
// disk is full. A full disk does not always say so: a write may fall short without any error text
// ("Unknown error"), so a short write, or less free space than the file needs (`bytesFree`, -1
// when unknown), is taken for a full disk too.
QString fileSaveFailureMessage(const QString &path, QFileDevice::FileError error, const QString &errorText,
                               bool shortWrite, qint64 bytesFree, qint64 bytesNeeded);
// Why `shownName`, a location that names no file of this computer (a web address, a remote
// folder), was not read or written: "「name」はこのコンピューターのファイルではないため、保存できません
// でした。" and the like. Without a name, the reason alone, for a line that names the file itself.
enum class NotLocal { Read, Save, SaveInFolder };
QString notLocalMessage(NotLocal use, const QString &shownName = {});
// The same when the writer itself gave up (`reason`: "PDF を作れませんでした").
QString fileSaveFailureMessage(const QString &path, const QString &reason);
