#include "services/file_saver.h"

#include "services/failure_message.h"
#include "util/log_categories.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <atomic>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#endif

namespace {

std::atomic<FileSaver::SyncToDisk> currentSync{&FileSaver::syncToDisk};

} // namespace

FileSaver::FileSaver(const QString &path)
    : m_path(path)
    , m_file(path)
{
}

FileSaver::~FileSaver()
{
    // An uncommitted QSaveFile removes its temporary file; the target is never touched.
    if (isOpen())
        cancel();
}

bool FileSaver::open(OpenMode)
{
    if (!m_file.open(WriteOnly)) {
        const QFileInfo target(m_path);
        if (target.isDir())
            fail(QFileDevice::OpenError, qt_error_string(EISDIR), false);
        else if (target.exists() && !target.isWritable())
            fail(QFileDevice::PermissionsError, qt_error_string(EACCES), false);
        else
            fail(QFileDevice::OpenError, m_file.errorString(), false);
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 FileSaver::readData(char *, qint64)
{
    return -1;
}

qint64 FileSaver::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    m_bytesGiven += size;
    const qint64 written = m_file.write(data, size);
    if (written != size) {
        fail(m_file.error(), m_file.errorString(), written >= 0);
        return -1;
    }
    return written;
}

bool FileSaver::commit()
{
    if (!isOpen())
        return false;
    // QSaveFile keeps up to 16 KB in a buffer and does not tell when writing that out at commit
    // fails: the buffer is flushed here, where a failure shows.
    if (!m_failed && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
        fail(m_file.error(), m_file.errorString(), true);
    // Some file systems (network ones, with quotas) say that the disk is full only when the file
    // is synced; QSaveFile syncs too but ignores the answer.
    if (!m_failed) {
        const QString syncFailure = currentSync.load()(m_file);
        if (!syncFailure.isEmpty())
            fail(QFileDevice::WriteError, syncFailure, false);
    }
    QIODevice::close();
    if (m_failed) {
        m_file.cancelWriting();
        m_file.commit(); // removes the temporary file
        return false;
    }
    if (!m_file.commit()) {
        fail(m_file.error(), m_file.errorString(), false);
        return false;
    }
    return true;
}

void FileSaver::cancel()
{
    QIODevice::close();
    m_file.cancelWriting();
    m_file.commit();
}

QString FileSaver::abandon(const QString &reason)
{
    cancel();
    return fileSaveFailureMessage(QFileInfo(m_path).absoluteFilePath(), reason);
}

void FileSaver::fail(QFileDevice::FileError error, const QString &errorText, bool shortWrite)
{
    if (m_failed)
        return;
    m_failed = true;
    m_error = error == QFileDevice::NoError ? QFileDevice::WriteError : error;
    m_errorText = errorText;
    m_shortWrite = shortWrite;
    // Said to the user by failureMessage(); the log keeps the system's own words.
    qCInfo(servicesLog).noquote() << "Writing" << m_path << "failed:" << errorText
                              << (shortWrite ? "(short write)" : "");
}

QString FileSaver::failureMessage() const
{
    if (!m_failed)
        return {};
    // The file could be created, so its folder exists: its free space tells a full disk apart.
    qint64 bytesFree = -1;
    if (m_error != QFileDevice::OpenError && m_error != QFileDevice::PermissionsError) {
        const QStorageInfo storage(QFileInfo(m_path).absolutePath());
        if (storage.isValid())
            bytesFree = storage.bytesAvailable();
    }
    return fileSaveFailureMessage(m_path, m_error, m_errorText, m_shortWrite, bytesFree, m_bytesGiven);
}

QString FileSaver::syncToDisk(QFileDevice &file)
{
#if defined(Q_OS_UNIX)
    // A file system that cannot sync says EINVAL (EROFS on some), which is no failure of this file.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return qt_error_string(errno);
#elif defined(Q_OS_WIN)
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (handle != INVALID_HANDLE_VALUE && !::FlushFileBuffers(handle)) {
        const DWORD error = ::GetLastError();
        // A device that cannot flush (a pipe, a console) is no failure of this file either.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_INVALID_HANDLE)
            return qt_error_string(int(error));
    }
#else
    Q_UNUSED(file);
#endif
    return {};
}

FileSaver::SyncToDisk FileSaver::replaceSync(SyncToDisk sync)
{
    return currentSync.exchange(sync);
}

QString FileSaver::save(const QString &path, QByteArrayView bytes)
{
    FileSaver file(path);
    if (!file.open())
        return file.failureMessage();
    file.write(bytes.data(), bytes.size());
    if (!file.commit())
        return file.failureMessage();
    return {};
}
