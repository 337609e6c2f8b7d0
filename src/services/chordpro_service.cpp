/*
 * Moves songs between the song service and ChordPro files on disk, and words the outcome as
 * Japanese report lines. An import reads and parses all files on the thread pool first, then
 * stores their songs one at a time, so file trouble is known before the library changes. An export
 * turns library songs into codec songs, settles the file names, and only then writes the files in
 * parallel. Errors travel as text in result structs, where an empty text means success. The
 * coroutines can outlive the objects that started them, so after a wait they work on locals.
 */
#include "services/chordpro_service.h"

#include "models/played_song.h"

#include "services/backup_service.h"

#include "services/failure_message.h"
#include "services/file_saver.h"
#include "util/text_rules.h"
#include "util/utf8_validation.h"
#include "util/uuid_util.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <atomic>
#include <numeric>

#include <exception>

namespace {

// Files written at the same time by a folder export.
constexpr int parallelWrites = 32;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The kinds with their own wording are tested first; whatever remains is written like a directive.
// With name "x" and value "y" the text is "{x: y}", and with an empty value it is "{x}".
QString droppedName(const ChordPro::Dropped &d)
{
    if (d.kind == ChordPro::Dropped::Kind::GridMargin)
        return QStringLiteral("グリッドの余白の文字");
    if (d.kind == ChordPro::Dropped::Kind::Chord)
        return QStringLiteral("コード [%1]").arg(d.name);
    if (d.kind == ChordPro::Dropped::Kind::Measure)
        return QStringLiteral("拍の位置に置けず詰めた小節「| %1 |」").arg(d.name);
    if (!d.value.isEmpty())
        return QStringLiteral("{%1: %2}").arg(d.name, d.value);
    return u'{' + d.name + u'}';
}

} // namespace

// An error wins over the song count, even when some songs of the file were stored before storing
// failed; the error text then carries that number itself. The report of dropped items follows in
// either case, because a file can have both.
QStringList ChordProFileResult::lines() const
{
    QStringList out;
    if (!error.isEmpty())
        out << QStringLiteral("「%1」：%2").arg(fileName, error);
    else if (songNames.size() == 1)
        out << QStringLiteral("「%1」：「%2」を読み込みました").arg(fileName, songNames.first());
    else
        out << QStringLiteral("「%1」：%2 曲を読み込みました").arg(fileName).arg(songNames.size());
    if (!dropped.isEmpty())
        out << ChordProService::droppedLine(dropped);
    return out;
}

QString ChordProExportResult::notice(const QString &shownFolder) const
{
    if (!error.isEmpty())
        return error;
    QString saved = QStringLiteral("「%1」に %2 曲を保存しました").arg(shownFolder).arg(written);
    if (renamed > 0)
        saved += QStringLiteral("（同じ名前のファイルがあったため、%1 曲は「 (2)」などを付けた名前で保存しました）").arg(renamed);
    // From here on `failures` has at least one entry, which is what makes `failures.first()` valid
    // below.
    if (failures.isEmpty())
        return saved;
    // The count, and the first file's reason: the others' are in the log.
    const QString notSaved = written > 0 ? saved + QStringLiteral("。%1 曲は保存できませんでした：")
                                         : QStringLiteral("%1 曲を保存できませんでした：");
    return notSaved.arg(failures.size()) + failures.first();
}

qsizetype ChordProImportResult::songCount() const
{
    qsizetype count = 0;
    for (const ChordProFileResult &file : files)
        count += file.songNames.size();
    return count;
}

QString ChordProImportResult::summary() const
{
    // A file whose storing broke off counts as failed, while the songs it stored before that still
    // count in songCount(). If the first file gave 3 songs and the second stored 2 of 5 before the
    // failure, the text reports 5 songs and 1 failed file. Files after the stop have no entry and
    // are not counted.
    qsizetype failed = 0;
    for (const ChordProFileResult &file : files)
        if (!file.error.isEmpty())
            ++failed;
    QString text = stopped ? QStringLiteral("読込中止：%1 曲を読み込みました").arg(songCount())
                           : QStringLiteral("読込完了：%1 曲").arg(songCount());
    if (failed > 0)
        text += QStringLiteral("（読み込めなかったファイル %1 件）").arg(failed);
    return text;
}

QStringList ChordProImportResult::lines() const
{
    QStringList out;
    for (const ChordProFileResult &file : files)
        out << file.lines();
    out << summary();
    return out;
}

// `songs` is held by reference and has to outlive the service. `backups` may be null or be deleted
// earlier: the QPointer then reads as null and an import goes ahead without a backup.
ChordProService::ChordProService(SongService &songs, BackupService *backups)
    : m_songs(songs)
    , m_backups(backups)
{
}

QString ChordProService::songFileName(const QString &name, const QString &artist)
{
    return ChordPro::fileName(name, artist);
}

QString ChordProService::droppedLine(const QList<ChordPro::Dropped> &dropped)
{
    QStringList parts;
    // An item with count 3 appears once, followed by "×3"; a count of 1 is left unmarked.
    for (const ChordPro::Dropped &d : dropped)
        parts << (d.count > 1 ? QStringLiteral("%1 ×%2").arg(droppedName(d)).arg(d.count) : droppedName(d));
    return QStringLiteral("　取り込めなかったもの：") + parts.join(QStringLiteral("、"));
}

ChordPro::Song ChordProService::toChordPro(const Song &song, int capo)
{
    // The music as every sheet reads it: a value out of range is not known and not written.
    RelateSongToPlaylist entry;
    // The capo is handed over through a temporary playlist entry, so PlayedSong applies the same
    // rules as for a real one. With the default of -1 the song's own capo stays in force. A key
    // shift is not part of this: the save methods pass it to ChordPro::write separately.
    entry.capo = capo;
    const PlayedSong played(song, entry, ChordSpelling::Auto);
    ChordPro::Song written{song.songName, song.artistName, song.source};
    written.key = played.song().musicKey;
    written.capo = played.capo();
    written.tempo = played.tempo();
    written.time = played.timeSignature();
    written.duration = played.lengthSeconds();
    return written;
}

QFuture<QString> ChordProService::saveSong(QString path, ChordPro::Song song, int keyShift)
{
    // The job may run after the caller has returned, so it owns its path and song instead of
    // referring to the caller's.
    return QtConcurrent::run([path = std::move(path), song = std::move(song), keyShift] {
        return writeFile(path, ChordPro::write(song, keyShift));
    });
}

QFuture<QString> ChordProService::saveSongs(QString path, QList<ChordPro::Song> songs, QList<int> keyShifts)
{
    return QtConcurrent::run([path = std::move(path), songs = std::move(songs), keyShifts = std::move(keyShifts)] {
        return writeFile(path, ChordPro::write(songs, keyShifts));
    });
}

QFuture<ChordProExportResult> ChordProService::saveToFolder(QString folder, QList<ChordPro::Song> songs,
                                                            QList<int> keyShifts)
{
    return QtConcurrent::run([folder = std::move(folder), songs = std::move(songs),
                              keyShifts = std::move(keyShifts)] {
        ChordProExportResult result;
        const QDir dir(folder);
        // The empty path needs its own test: QDir takes it for the current directory, which
        // exists, and the files would land there.
        if (folder.isEmpty() || !dir.exists()) {
            result.error = QStringLiteral("フォルダー「%1」が見つかりません。").arg(shown(folder));
            return result;
        }
        // Names are chosen in the order of the list; files already there keep theirs: nothing of the user's is overwritten.
        QSet<QString> taken;
        // Folders, hidden files and system files are listed too, since each of them occupies a
        // name just as a plain file does. Names go into the set case-folded because many file
        // systems treat "Song" and "song" as the same name.
        const QStringList existing = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
        for (const QString &name : existing)
            taken.insert(name.toCaseFolded());
        // All names are settled here, on one thread, before the first write starts. The parallel
        // writers therefore never compete for a name, and the numbering follows the list rather
        // than the timing of the disk.
        QStringList names;
        names.reserve(songs.size());
        QList<bool> renamed;
        renamed.reserve(songs.size());
        for (const ChordPro::Song &song : std::as_const(songs)) {
            names << ChordPro::uniqueFileName(song.name, song.artist, taken);
            // A song counts as renamed when the name it got differs from the one it would have in
            // an empty folder.
            renamed << (names.back() != ChordPro::fileName(song.name, song.artist));
        }

        // Each file is synced to disk before it gets its name, a few milliseconds of waiting for
        // the disk per file: many files at once let the file system sync them together, which
        // turns minutes for a large library into seconds.
        QThreadPool writers;
        // The writers get a pool of their own because this job already occupies a thread of the
        // global pool and blocks until they finish. Threads that mostly wait for the disk would
        // otherwise take the places of other work there.
        writers.setMaxThreadCount(parallelWrites);
        // blockingMap hands over elements, not positions, so the positions themselves are the
        // sequence: 0, 1, 2 for three songs. Each one links a song to its name, key shift and
        // error slot.
        QList<qsizetype> indexes(songs.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        // Atomic because several writers may finish, and count, at the same moment.
        std::atomic<qsizetype> written = 0;
        std::atomic<qsizetype> writtenRenamed = 0;
        // One text per song, empty for those written: a file that cannot be written is said and
        // the export goes on with the others.
        QStringList errors(songs.size());
        // Taking the pointer here also settles any detaching of the list before the writers start.
        QString *const errorOf = errors.data(); // each writer touches its own element only
        // The call returns only when all writers are done, so the locals captured by reference
        // stay alive and `errors` can be emptied afterwards without a lock.
        QtConcurrent::blockingMap(&writers, indexes, [&](qsizetype i) {
            // A song beyond the end of `keyShifts` is written unshifted; exportLibrary relies on
            // this by passing an empty list.
            errorOf[i] =
                writeFile(dir.filePath(names[i]), ChordPro::write(songs[i], i < keyShifts.size() ? keyShifts[i] : 0));
            if (errorOf[i].isEmpty()) {
                ++written;
                if (renamed[i])
                    ++writtenRenamed;
            }
        });
        // Going through the slots by position gives the failures in the order of the songs,
        // whichever writer finished first.
        for (QString &error : errors)
            if (!error.isEmpty())
                result.failures << std::move(error);
        result.written = written;
        result.renamed = writtenRenamed;
        return result;
    });
}

QCoro::Task<ChordProExportResult> ChordProService::exportLibrary(QString folder)
{
    // The only use of a member. Everything after this wait works on locals and static methods.
    const QList<Song> library = co_await m_songs.getSongs();
    QList<ChordPro::Song> songs;
    songs.reserve(library.size());
    for (const Song &song : library)
        songs.append(toChordPro(song));
    QFuture<ChordProExportResult> saving = saveToFolder(folder, std::move(songs), {});
    co_return co_await saving;
}

QCoro::Task<ChordProImportResult> ChordProService::importFiles(QStringList paths, QStringList shownNames,
                                                               const QObject *owner)
{
    // `owner` must not be null: the guard would then read as gone after the first wait, and
    // nothing would be stored.
    const QPointer<const QObject> guard = owner;
    // `this` may go with the owner: after a wait only locals are touched until the guard is checked.
    SongService &songs = m_songs;
    const QPointer<BackupService> backups = m_backups;
    ChordProImportResult result;

    // Every file is read and parsed on the pool before anything is stored.
    auto read = [paths] {
        QList<ChordProFileContents> contents;
        contents.reserve(paths.size());
        for (const QString &path : paths) {
            // An empty path still gets an entry, so that files[f] and paths[f] below speak of the
            // same file.
            if (path.isEmpty())
                contents.append({{}, QString()});
            else
                contents.append(readFile(path));
        }
        return contents;
    };
    QFuture<QList<ChordProFileContents>> reading = QtConcurrent::run(std::move(read));
    const QList<ChordProFileContents> files = co_await reading;
    if (!guard)
        co_return ChordProImportResult{};

    // Issued before the first song is stored, so the copy holds the library as it was; a failed
    // backup is announced by its service and stops nothing.
    const bool anySong = std::any_of(files.begin(), files.end(),
                                     [](const ChordProFileContents &file) { return !file.read.songs.isEmpty(); });
    // An import that found no songs changes nothing in the library and so asks for no backup.
    if (anySong && backups)
        backups->backUpBeforeImport();

    for (qsizetype f = 0; f < files.size() && !result.stopped; ++f) {
        const QString &path = paths[f];
        const ChordProFileContents &file = files[f];
        ChordProFileResult fileResult;
        // `value` yields an empty name when `shownNames` is shorter than `paths`, where indexing
        // would run past the end.
        fileResult.fileName = path.isEmpty() ? shownNames.value(f) : QFileInfo(path).fileName();
        // The first reason that applies is kept. A file refused here does not end the import: its
        // result is recorded and the loop goes on with the next one. The message is asked for
        // without a name because lines() puts the file name in front.
        if (path.isEmpty()) {
            fileResult.error = notLocalMessage(NotLocal::Read);
        } else if (!file.error.isEmpty()) {
            fileResult.error = file.error;
        } else if (file.read.songs.isEmpty()) {
            fileResult.error = QStringLiteral("曲が見つからなかったため、何も読み込んでいません。");
        }
        if (!fileResult.error.isEmpty()) {
            result.files << fileResult;
            continue;
        }
        fileResult.dropped = file.read.dropped;
        // A song without a title is named after its file; a name is one line whatever the file
        // system allows in a file name.
        QString fallbackName = TextRules::oneLine(QFileInfo(path).completeBaseName()).trimmed();
        if (fallbackName.isEmpty())
            fallbackName = QStringLiteral("無題");
        for (const ChordPro::Song &song : file.read.songs) {
            // All untitled songs of one file get the same name, as the fallback belongs to the
            // file and not to the song.
            const QString name = song.name.isEmpty() ? fallbackName : TextRules::oneLine(song.name);
            // The exception is kept instead of being handled in the catch block, so that one guard
            // check after the wait covers both success and failure.
            std::exception_ptr failure;
            try {
                // The id is new each time, so importing the same file twice adds its songs again
                // instead of replacing the earlier ones.
                Song read{UuidUtil::createUuid(), name, TextRules::oneLine(song.artist), song.source, 0};
                read.musicKey = song.key;
                read.capo = song.capo;
                read.tempo = song.tempo;
                read.timeSignature = song.time;
                read.lengthSeconds = song.duration;
                co_await songs.createSong(read);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!guard)
                co_return ChordProImportResult{};
            if (failure) {
                // The reason is a sentence of its own; inside the brackets it goes without its full stop.
                QString reason = failureMessage(failure);
                if (reason.endsWith(QChar(u'。')))
                    reason.chop(1);
                fileResult.error = QStringLiteral("「%1」を保存できなかったため、読込を中止しました（%2）。").arg(name, reason);
                if (!fileResult.songNames.isEmpty())
                    fileResult.error += QStringLiteral("それより前の %1 曲は読み込まれています。")
                                            .arg(fileResult.songNames.size());
                result.stopped = true;
                // This leaves only the loop over songs. The file's partial result is still
                // appended below, and `stopped` then ends the loop over files.
                break;
            }
            // Reached only after the song was stored, so `songNames` never lists one that failed.
            fileResult.songNames << name;
        }
        result.files << fileResult;
    }
    co_return result;
}

// Either `error` is set and `read` stays empty, or the whole text was parsed; a partly read file
// is never handed on.
ChordProFileContents ChordProService::readFile(const QString &path)
{
    ChordProFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("読み込めませんでした（%1）。何も読み込んでいません。").arg(file.errorString());
        return contents;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns the bytes it got even when reading broke off, so only the error state tells
    // a complete file from a cut one.
    if (file.error() != QFileDevice::NoError) {
        contents.error = QStringLiteral("読み込めませんでした（%1）。何も読み込んでいません。").arg(file.errorString());
        return contents;
    }
    // Checked before decoding, because fromUtf8 would silently put replacement characters in place
    // of the bad bytes and they would end up in the library.
    const qsizetype invalid = Utf8::firstInvalidByte(bytes);
    if (invalid >= 0) {
        const qsizetype line = QByteArrayView(bytes).first(invalid).count('\n') + 1;
        contents.error =
            QStringLiteral("%1行目に UTF-8 ではない文字があります。UTF-8 で保存し直してください。何も読み込んでいません。")
                .arg(line);
        return contents;
    }
    contents.read = ChordPro::read(QString::fromUtf8(bytes));
    return contents;
}

QString ChordProService::writeFile(const QString &path, const QString &text)
{
    return FileSaver::save(path, text.toUtf8());
}
