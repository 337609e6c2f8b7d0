#include "services/failure_message.h"

#include "db/database_provider.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

FailureCause failureCause(std::exception_ptr failure)
{
    if (!failure)
        return FailureCause::Other;
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseVersionError &) {
        return FailureCause::LaterVersion;
    } catch (const SQLite::Exception &error) {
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

QString failureMessage(std::exception_ptr failure)
{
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
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}
