/*
 * Turns exceptions and file errors into short Japanese sentences for the screen. For exceptions,
 * failureCause sorts the failure into a cause, failureMessage gives the cause a sentence, and the
 * request and library messages build their wording around that sentence. File writing has its own
 * path, which works from the error code, the system's error text and the free space instead of an
 * exception. No state is kept between calls, and the raw exception text comes out only through
 * failureLogText.
 */
#include "services/failure_message.h"

#include "db/database_provider.h"
#include "models/row_reader.h"
#include "services/music_fields.h"

#include <QDir>
#include <QException>
#include <QFileInfo>

#include <SQLiteCpp/Exception.h>
#include <cerrno>
#include <sqlite3.h>

// An exception_ptr cannot be inspected directly, so it is rethrown and the handlers sort it by
// type; the first matching handler wins. Types that only wrap another failure are unpacked by
// calling this function again.
FailureCause failureCause(std::exception_ptr failure)
{
    if (!failure)
        return FailureCause::Other;
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException &wrapped) {
        // A wrapper may hold no exception; the null check at the top of the nested call then gives
        // Other.
        return failureCause(wrapped.exception());
    } catch (const LibraryReadOnlyError &error) {
        // The reason the library is read-only is more telling than the fact itself, so a recorded
        // cause decides. Without one, lack of permission is reported.
        return error.cause() ? failureCause(error.cause()) : FailureCause::NoPermission;
    } catch (const DatabaseVersionError &) {
        return FailureCause::LaterVersion;
    } catch (const DamagedLibraryError &) {
        return FailureCause::Damaged;
    } catch (const DiskFullError &) {
        return FailureCause::DiskFull;
    } catch (const LibraryLocationError &error) {
        return error.kind() == LibraryLocationError::Kind::FolderInTheWay ? FailureCause::FolderInTheWay
                                                                          : FailureCause::NoPermission;
    } catch (const RowReadError &) {
        return FailureCause::UnreadableRow;
    } catch (const MusicFieldError &) {
        return FailureCause::OutOfRange;
    } catch (const SQLite::Exception &error) {
        // SQLite keeps the primary code in the low byte of an extended code. SQLITE_BUSY_SNAPSHOT,
        // for example, is 517, and 517 & 0xff is 5, which is SQLITE_BUSY. Without the mask,
        // extended codes would fall through to Other.
        switch (error.getErrorCode() & 0xff) {
        case SQLITE_FULL:
            return FailureCause::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return FailureCause::NoPermission;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FailureCause::InUse;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return FailureCause::Damaged;
        case SQLITE_IOERR:
            // A short write is how a full disk shows itself on some file systems.
            return (error.getExtendedErrorCode() == SQLITE_IOERR_WRITE
                    || error.getExtendedErrorCode() == SQLITE_IOERR_SHORT_READ)
                ? FailureCause::DiskFull
                : FailureCause::Other;
        default:
            return FailureCause::Other;
        }
    } catch (...) {
        return FailureCause::Other;
    }
}

namespace {

// The field a refused value belongs to, when the failure is a MusicFieldError; 0 otherwise.
unsigned refusedField(std::exception_ptr failure)
{
    // `failure` must not be null, since rethrowing a null pointer is undefined. failureMessage
    // keeps to this: it asks only after failureCause has answered OutOfRange, which it does not do
    // for null.
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException &wrapped) {
        return wrapped.exception() ? refusedField(wrapped.exception()) : 0;
    } catch (const MusicFieldError &error) {
        return static_cast<unsigned>(error.field());
    } catch (...) {
        return 0;
    }
}

} // namespace

QString failureMessage(std::exception_ptr failure)
{
    // The sentences written out here end with their own full stop. Callers depend on it: some
    // append a further sentence directly, and the ChordPro import removes the stop to put the
    // reason in brackets.
    switch (failureCause(failure)) {
    case FailureCause::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case FailureCause::NoPermission:
        return QStringLiteral("ライブラリのファイルに書き込む権限がありません。");
    case FailureCause::InUse:
        return QStringLiteral("ライブラリのファイルを別の Velmora（または別のプログラム）が使用中です。");
    case FailureCause::LaterVersion:
        return QStringLiteral("新しいバージョンの Velmora で作られたファイルです。");
    case FailureCause::Damaged:
        return QStringLiteral("ライブラリのファイルが壊れています。");
    case FailureCause::FolderInTheWay:
        return QStringLiteral("ファイルの場所に同じ名前のフォルダーがあります。");
    case FailureCause::UnreadableRow:
        return QStringLiteral("ライブラリに読み取れないデータがあります。");
    case FailureCause::OutOfRange:
        // The cause alone does not say which value was refused, so the failure is opened a second
        // time to find the field.
        return MusicRanges::outOfRangeText(refusedField(failure));
    case FailureCause::Other:
        break;
    }
    return QStringLiteral("ライブラリのファイルを読み書きできませんでした。");
}

QString failureLogText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        // Only the pool's wrapper is looked through. For other exceptions the outermost text is
        // returned, even where failureCause would go on to an inner cause.
        std::rethrow_exception(failure);
    } catch (const QUnhandledException &wrapped) {
        if (wrapped.exception())
            return failureLogText(wrapped.exception());
        return QStringLiteral("unknown failure");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QString failedRequestText(FailedRequest request, std::exception_ptr failure)
{
    // Worked out before the switch, as nearly all the texts use it; the ReadPlaylistSong text for
    // an unknown cause does without it.
    const QString why = failureMessage(failure);
    switch (request) {
    case FailedRequest::ReadSongs:
        return QStringLiteral("曲の一覧を読み込めませんでした：") + why;
    case FailedRequest::ReadPlaylists:
        return QStringLiteral("プレイリストの一覧を読み込めませんでした：") + why;
    case FailedRequest::ReadPlaylistSong:
        // A failure of no known cause is most likely the entry that is gone: the song was taken
        // out of the playlist, or deleted, since the playlist was shown.
        if (failureCause(failure) == FailureCause::Other)
            return QStringLiteral("この曲を表示できません。セットリストから外されたか、削除された可能性があります。");
        return QStringLiteral("この曲を表示できません：") + why;
    case FailedRequest::ReadForExport:
        return QStringLiteral("曲を読み出せなかったため、保存できませんでした。") + why;
    case FailedRequest::Save:
        return QStringLiteral("保存できませんでした。") + why;
    case FailedRequest::Delete:
        return QStringLiteral("削除できませんでした。") + why;
    case FailedRequest::Reorder:
        // The reason stands in the middle here, and its own full stop separates it from the
        // sentence about the restored order.
        return QStringLiteral("並べ替えを保存できませんでした：%1元の順番に戻しました。").arg(why);
    case FailedRequest::SaveKey:
        return QStringLiteral("キーを保存できませんでした：") + why;
    }
    // Each listed request returns above, so this serves only a value outside the enumeration,
    // which gets the bare reason.
    return why;
}

QString libraryOpenMessage(const QString &path, std::exception_ptr failure)
{
    // Both values go into one arg call, which fills the places in a single pass; a "%2" inside the
    // path is therefore left as it is. The reason brings the full stop that divides it from the
    // closing sentence.
    return QStringLiteral("ライブラリ（%1）を開けません：%2ファイルは変更していません。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failureMessage(failure));
}

QString libraryReadOnlyMessage(const QString &path, std::exception_ptr cause)
{
    return QStringLiteral("ライブラリ（%1）を開けません：%2読み取り専用で開いたので、ファイルは変更していません。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failureMessage(cause));
}

QString libraryLogSetAsideMessage(const QString &path, const QString &keptFolder)
{
    return QStringLiteral("ライブラリ（%1）の横に、このライブラリのものではない記録ファイル（VLMR.db-wal）がありました。"
                          "記録ファイルは使わずにライブラリを開きました。見つかったファイルはそのまま %2 に保管してあります。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
             QDir::toNativeSeparators(QFileInfo(keptFolder).absoluteFilePath()));
}

QString libraryLogNotKeptMessage(const QString &path, std::exception_ptr failure)
{
    // The reason is followed directly by the next sentence, as in libraryOpenMessage, so it has to
    // end with a full stop.
    return QStringLiteral("ライブラリ（%1）の記録ファイル（VLMR.db-wal）の控えを保存できませんでした：%2"
                          "記録ファイルはこのライブラリのものなので、そのまま使って開きました。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failureMessage(failure));
}

QString fileFailureReason(QFileDevice::FileError error, const QString &errorText)
{
    struct Known {
        int code;
        const char16_t *reason;
    };
    // QFile's error code is too coarse to tell these cases apart, so they are recognised by the
    // system's error text. A new row needs only the errno value and its wording, without a full
    // stop, because the result is put in brackets.
    static const Known known[] = {
        {ENAMETOOLONG, u"ファイル名が長すぎます"},
        {EACCES, u"書き込む権限がありません"},
        {EPERM, u"書き込む権限がありません"},
        {EROFS, u"読み取り専用の場所です"},
        {ENOENT, u"フォルダーが見つかりません"},
        {ENOTDIR, u"フォルダーではないファイルが途中にあります"},
        {EISDIR, u"同じ名前のフォルダーがあります"},
        {EEXIST, u"同じ名前のファイルがあります"},
        {EFBIG, u"ファイルが大きすぎます"},
        {EIO, u"ディスクの読み書きに失敗しました"},
        {EMFILE, u"開いているファイルが多すぎます"},
        {ENFILE, u"開いているファイルが多すぎます"},
        {EBUSY, u"ファイルが使用中です"},
        {ETXTBSY, u"ファイルが使用中です"},
        {EINVAL, u"ファイル名に使えない文字があります"},
    };
    // The texts to compare with are produced by the running system itself, so no English wording
    // is fixed here. On a typical Linux system "File name too long" matches the ENAMETOOLONG row.
    for (const Known &k : known)
        if (errorText == qt_error_string(k.code))
            return QString::fromUtf16(k.reason);
    // Reached when no row matches, for example when Qt supplied a text of its own. The coarse code
    // then picks a more general reason.
    switch (error) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("書き込む権限がありません");
    case QFileDevice::OpenError:
        return QStringLiteral("ファイルを作れませんでした");
    case QFileDevice::RenameError:
        return QStringLiteral("書き終えたファイルを置き換えられませんでした");
    default:
        return QStringLiteral("ファイルに書き込めませんでした");
    }
}

QString fileSaveFailureMessage(const QString &path, QFileDevice::FileError error, const QString &errorText,
                               bool shortWrite, qint64 bytesFree, qint64 bytesNeeded)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // True when there is nothing to explain a failure: no error code, no text, or Qt's placeholder
    // text.
    const bool noErrorText = error == QFileDevice::NoError || errorText.isEmpty()
        || errorText == QStringLiteral("Unknown error");
    // Any one sign is enough, and a used-up quota counts as a full disk where the platform defines
    // it. A short write counts only without an explaining error, so one with a permission error
    // keeps that reason. Free space counts whatever the error says: 1000 bytes free with 4096
    // needed is full, equal amounts are not, and -1 for unknown is skipped.
    const bool diskFull = error == QFileDevice::ResourceError || errorText == qt_error_string(ENOSPC)
#ifdef EDQUOT
        || errorText == qt_error_string(EDQUOT)
#endif
        || (shortWrite && noErrorText) || (bytesFree >= 0 && bytesFree < bytesNeeded);
    if (diskFull)
        return QStringLiteral("「%1」に保存できませんでした。ディスクの空き容量が足りません。").arg(shownPath);
    // The original path is passed on, since the other overload converts the separators itself.
    return fileSaveFailureMessage(path, fileFailureReason(error, errorText));
}

QString fileSaveFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("「%1」に保存できませんでした（%2）").arg(QDir::toNativeSeparators(path), reason);
}

QString notLocalMessage(NotLocal use, const QString &shownName)
{
    // Only SaveInFolder speaks of a place; Read and Save both speak of a file. The outcome below
    // splits differently: Read alone has its own wording, and both ways of saving share the other.
    const QString place = use == NotLocal::SaveInFolder ? QStringLiteral("場所") : QStringLiteral("ファイル");
    const QString outcome = use == NotLocal::Read ? QStringLiteral("読み込めませんでした") : QStringLiteral("保存できませんでした");
    const QString reason = QStringLiteral("このコンピューターの%1ではないため、%2。").arg(place, outcome);
    // The reason is a complete sentence by itself, and the name is put in front as its topic, so
    // the same text serves both forms.
    return shownName.isEmpty() ? reason : QStringLiteral("「%1」は").arg(shownName) + reason;
}
