/*
 * Turns a song shown on a screen, or a playlist read from the services, into a PrintedSheets value
 * and has SheetRenderer write it as a PDF or send it to a printer. Songs go straight to write() or
 * print(); playlists first pass through the outputPlaylist() coroutine, which reads the entries
 * and then calls one of the two. Both hand the renderer's future to watch(), and m_watcher reports
 * its progress and its end. m_busy is checked before a request starts, so one runs at a time.
 */
#include "views/common/sheet_output.h"

#include "print/sheet_renderer.h"
#include "services/failure_message.h"
#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "util/file_location.h"
#include "views/common/stage_settings.h"
#include "util/log_categories.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The paper chosen on the settings screen, read when a request starts.
PaperSize chosenPaper()
{
    const QString paper = StageSettings::storedPaper();
    if (paper == QLatin1String("a4"))
        return PaperSize::A4;
    if (paper == QLatin1String("letter"))
        return PaperSize::Letter;
    return PaperSize::Auto;
}

// The song a song screen shows, with the key shift it is shown in and the capo it plays.
PrintedSong songOf(QObject *songState, int keyShift)
{
    PrintedSong printed;
    // The properties are looked up by name at run time: one that the state lacks gives an empty
    // text or 0 and no error, so renaming one there must be matched here.
    printed.song.songName = songState->property("songName").toString();
    printed.song.artistName = songState->property("artistName").toString();
    printed.song.source = songState->property("source").toString();
    printed.song.musicKey = songState->property("musicKey").toString();
    printed.song.tempo = songState->property("tempo").toInt();
    printed.song.timeSignature = songState->property("timeSignature").toString();
    printed.keyShift = keyShift;
    printed.capo = songState->property("capo").toInt();
    printed.spelling = StageSettings::currentSpelling();
    return printed;
}

} // namespace

SheetOutput::SheetOutput(QObject *parent)
    : QObject(parent)
{
    // With a range of 0 to 8, the value 2 becomes 0.25. An empty range gives 0 instead of a
    // division by zero.
    connect(&m_watcher, &QFutureWatcher<QString>::progressValueChanged, this, [this](int value) {
        const int range = m_watcher.progressMaximum() - m_watcher.progressMinimum();
        setProgress(range > 0 ? qreal(value - m_watcher.progressMinimum()) / range : 0);
    });
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        const QFuture<QString> future = m_watcher.future();
        // An empty result string means success, any other is the failure's message. A future that
        // ended without a result gets the general message, as there is nothing to read from it.
        const QString failure = future.resultCount() > 0 ? future.result() : QStringLiteral("PDF を作れませんでした。");
        setBusy(false);
        if (failure.isEmpty())
            emit finished(true, m_successMessage);
        else
            emit finished(false, failure);
    });
}

SheetOutput::~SheetOutput()
{
    // Pages being drawn hold only their own copies; the file is finished before the process ends.
    m_watcher.waitForFinished();
}

QString SheetOutput::fileNameFor(const QString &name)
{
    // A title's runs of blanks and line breaks are one blank in its file name.
    return FileLocation::safeFileName(name.simplified(), QStringLiteral(".pdf"), QStringLiteral("velmora"));
}

bool SheetOutput::printingPossible()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Leaves `busy` as it is, so that refusing a second request does not end the one still running.
bool SheetOutput::refuse(const QString &message)
{
    emit finished(false, message);
    return false;
}

void SheetOutput::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy)
        setProgress(0);
    emit busyChanged();
}

void SheetOutput::setProgress(qreal progress)
{
    // qFuzzyCompare compares relative to the smaller value, which is useless near 0; adding 1 to
    // both sides keeps the comparison meaningful at the start of the range.
    if (qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    emit progressChanged();
}

void SheetOutput::saveSong(const QVariant &location, const QVariant &folder, QObject *songState, int keyShift)
{
    if (!songState)
        return;
    write(FileLocation::localPath(location, folder), FileLocation::shownName(location, folder),
          PrintedSheets::song(songOf(songState, keyShift)));
}

void SheetOutput::printSong(QObject *songState, int keyShift)
{
    if (songState)
        print(PrintedSheets::song(songOf(songState, keyShift)));
}

void SheetOutput::savePlaylist(const QVariant &location, const QVariant &folder, const QString &playlistId)
{
    outputPlaylist(Target::Pdf, FileLocation::localPath(location, folder), FileLocation::shownName(location, folder),
                   playlistId);
}

void SheetOutput::printPlaylist(const QString &playlistId)
{
    outputPlaylist(Target::Printer, {}, {}, playlistId);
}

// The strings are taken by value because they must outlive the caller's: the coroutine still uses
// them after its reads have suspended it.
QCoro::Task<> SheetOutput::outputPlaylist(Target target, QString path, QString shownName, QString playlistId)
{
    if (m_busy) {
        refuse(QStringLiteral("前の PDF・印刷が終わってから、もう一度お試しください。"));
        co_return;
    }
    if (target == Target::Pdf && path.isEmpty()) {
        refuse(notLocalMessage(NotLocal::Save, shownName));
        co_return;
    }
    // Busy from the reads on: a second request cannot start meanwhile.
    setBusy(true);
    // This object may be deleted while the reads are awaited. The guard is then null, and no
    // member may be touched after that, which is why a failure is only kept until the guard has
    // been checked.
    const QPointer<SheetOutput> guard = this;
    PrintedSheets sheets;
    sheets.setList = true;
    std::exception_ptr failure;
    try {
        const Playlist playlist = co_await playlistService().getPlaylistById(playlistId);
        sheets.playlistName = playlist.name;
        // Every entry with its song in one read, in playing order.
        const QList<PlaylistEntry> entries = co_await relateSongToPlaylistService().getEntries(playlistId);
        const ChordSpelling spelling = StageSettings::currentSpelling();
        // As stored: the pages work out what they show as the screens do (PrintedSong::played).
        for (const PlaylistEntry &entry : entries)
            sheets.songs.append({entry.song, int(KeyShift::clamp(entry.entry.songKey)), entry.entry.capo, entry.entry.note, spelling});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // write() and print() refuse while busy, so the flag is cleared before they are called and
    // they set it again themselves.
    setBusy(false);
    if (failure) {
        qCWarning(uiLog).noquote() << "Reading the playlist to print failed:" << failureLogText(failure);
        refuse(QStringLiteral("セットリストを読み込めなかったため、PDF・印刷を作れませんでした。") + failureMessage(failure));
        co_return;
    }
    if (target == Target::Pdf)
        write(path, shownName, std::move(sheets));
    else
        print(std::move(sheets));
}

void SheetOutput::write(const QString &path, const QString &shownName, PrintedSheets sheets)
{
    if (m_busy) {
        refuse(QStringLiteral("前の PDF・印刷が終わってから、もう一度お試しください。"));
        return;
    }
    if (path.isEmpty()) {
        refuse(notLocalMessage(NotLocal::Save, shownName));
        return;
    }
    setBusy(true);
    sheets.paper = chosenPaper();
    watch(SheetRenderer::writePdfInBackground(path, std::move(sheets)),
          QStringLiteral("「%1」に保存しました").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void SheetOutput::print(PrintedSheets sheets)
{
    if (m_busy) {
        refuse(QStringLiteral("前の PDF・印刷が終わってから、もう一度お試しください。"));
        return;
    }
    if (!printingPossible()) {
        refuse(QStringLiteral("この環境では印刷できません。「PDF に保存」で PDF を作れます。"));
        return;
    }
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        refuse(QStringLiteral("プリンターが見つかりません。「PDF に保存」で PDF を作れます。"));
        return;
    }
    setBusy(true);
    // Shared because the dialog holds only a raw pointer: the copy in the lambda below keeps the
    // printer alive until the dialog is done and the drawing takes it over.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The print dialog starts on the chosen paper; the user may still pick another there.
    printer->setPageLayout(SheetRenderer::pageLayout(chosenPaper()));
    // value(0) gives an empty song, and so an empty name, when there are no songs.
    printer->setDocName(sheets.setList ? sheets.playlistName : sheets.songs.value(0).song.songName);
    auto *dialog = new QPrintDialog(printer.get());
    dialog->setWindowTitle(QStringLiteral("印刷"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // `busy` holds for as long as the dialog is open. Cancelling clears it without emitting
    // finished(); accepting leaves that to the watcher.
    connect(dialog, &QDialog::finished, this, [this, printer, sheets = std::move(sheets)](int result) {
        // Cancelling the dialog changes nothing.
        if (result != QDialog::Accepted) {
            setBusy(false);
            return;
        }
        watch(SheetRenderer::printInBackground(printer, sheets), QStringLiteral("印刷に送りました"));
    });
    dialog->open();
}

void SheetOutput::watch(QFuture<QString> future, const QString &success)
{
    // One message is enough, since `busy` lets no second request replace it before the watcher has
    // reported the first.
    m_successMessage = success;
    m_watcher.setFuture(future);
}
