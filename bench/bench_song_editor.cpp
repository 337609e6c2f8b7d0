// The edit-song screen opening a large song on the real application window:
//   open_10mb_source_editor_stall_ms   longest gap between ticks of a 4 ms timer on the UI thread
//                                      from opening the editor of a song with a 10 MB source until
//                                      it has shown the song for a second
//   open_10mb_source_editor_rss_mb     resident memory of the process at that point
//   open_editable_source_editor_stall_ms  the same for the largest source the editor still puts
//                                      into its text field
#include "app_window.h"
#include "app/app_navigator.h"
#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/song_service.h"
#include "stall_meter.h"
#include "util/uuid_util.h"
#include "views/songs/edit_song_state.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Lines of a chord sheet with Windows line ends, up to `length` UTF-16 units.
QString sheetOf(qsizetype length)
{
    const QString line = QStringLiteral("[C|G|Am|F] words of the song, verse and chorus\r\n");
    QString source;
    source.reserve(length);
    while (source.size() + line.size() <= length)
        source += line;
    return source;
}

struct Opening {
    qint64 stallMs = -1;
    double stallCpuMs = -1;
    double rssMb = 0;
};

Opening openEditor(QQuickWindow *window, Navigator *navigator, const QString &songId)
{
    Opening opening;
    StallMeter meter;
    navigator->open(QStringLiteral("/edit"), songId);
    if (!waitUntil([&] {
            const auto states = window->findChildren<EditSongState *>();
            return !states.isEmpty() && states.first()->loaded();
        }))
        return opening;
    QTest::qWait(1000);
    opening.stallMs = meter.longestMs();
    opening.stallCpuMs = meter.longestCpuMs();
    opening.rssMb = residentMb();
    navigator->backToStart();
    QTest::qWait(500);
    return opening;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();

    const QString bigId = UuidUtil::createUuid();
    QCoro::waitFor(songService().createSong(bigId, QStringLiteral("Ten megabytes"), QString(), sheetOf(10 * 1024 * 1024)));
    const QString editableId = UuidUtil::createUuid();
    QCoro::waitFor(songService().createSong(editableId, QStringLiteral("Largest editable"), QString(),
                                            sheetOf(EditSongState::editableSourceLength)));

    AppWindow shown;
    if (!shown.open())
        return 1;
    QQuickWindow *window = shown.window;
    Navigator *navigator = shown.navigator;
    QTest::qWait(1000);

    const Opening big = openEditor(window, navigator, bigId);
    const Opening editable = openEditor(window, navigator, editableId);
    if (big.stallMs < 0 || editable.stallMs < 0)
        return 2;

    std::printf("# longest UI-thread work: 10 MB %.1f ms, largest editable (%lld units) %.1f ms\n", big.stallCpuMs,
                static_cast<long long>(EditSongState::editableSourceLength), editable.stallCpuMs);
    std::printf("open_10mb_source_editor_stall_ms %lld\n", static_cast<long long>(big.stallMs));
    std::printf("open_10mb_source_editor_rss_mb %.1f\n", big.rssMb);
    std::printf("open_editable_source_editor_stall_ms %lld\n", static_cast<long long>(editable.stallMs));
    std::fflush(stdout);
    closeSharedDatabase();
    return 0;
}
