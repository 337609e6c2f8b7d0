#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A file written in one step. What is written goes to a temporary file beside the target (a
// QSaveFile); the target is replaced only once every write came through whole, the buffer was
// flushed and the file synced to disk. Anything short of that leaves the file that was there as it
// was: a full disk never turns it into a shorter, unfinished one.
//
// It is a write-only device of its own, so that a writer that takes a device and ignores what its
// writes return (QPdfWriter) is checked as well: a write that falls short marks the whole file as
// failed and every later write is refused.
class FileSaver : public QIODevice
{
public:
    explicit FileSaver(const QString &path);
    ~FileSaver() override;

    // Opens the temporary file (`mode` is write-only whatever is asked).
    bool open(OpenMode mode = WriteOnly) override;

    // True once something failed: nothing written from then on reaches the file.
    bool failed() const { return m_failed; }
    // Flushes, syncs and puts the file in place of the target. False, with the target untouched
    // and the temporary file removed, when this or anything before it failed.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // Drops what was written because the writer could not finish it (`reason`, in Japanese) and
    // says so as every other failure to save is said.
    QString abandon(const QString &reason);

    // Why the file could not be written, as shown to the user: names the file, the reason in
    // Japanese. The system's own (English) text goes to the log when the failure happens.
    QString failureMessage() const;

    // Opens `path`, writes `bytes` and commits: empty on success, otherwise failureMessage().
    static QString save(const QString &path, QByteArrayView bytes);

    // How commit() puts what was written on the disk before the file takes the target's place:
    // given the open file, it answers with an empty text once the data is on the disk, otherwise
    // with the system's text for why not.
    using SyncToDisk = QString (*)(QFileDevice &file);
    // The system's call (fsync; FlushFileBuffers on Windows). A file system that cannot sync at
    // all is no failure of the file.
    static QString syncToDisk(QFileDevice &file);
    // Every FileSaver syncs with `sync` from now on (a test's disk that fails at the sync); gives
    // back the one it replaces.
    static SyncToDisk replaceSync(SyncToDisk sync);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(QFileDevice::FileError error, const QString &errorText, bool shortWrite);

    QString m_path;
    QSaveFile m_file;
    qint64 m_bytesGiven = 0;
    bool m_failed = false;
    bool m_shortWrite = false;
    QFileDevice::FileError m_error = QFileDevice::NoError;
    QString m_errorText;
};
