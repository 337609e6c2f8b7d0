// Chord sheet figures: the layout model of a 1 000-line sheet transposed by +3 (the engine alone,
// and as the plain data of generateChordList), the index of its pages and lines that the viewers
// read, and the view of one 60-line page built offscreen from the source until its first frame
// has been drawn.
#include "app/app_setup.h"
#include "bench_support.h"
#include "util/chord_source_util.h"
#include "widgets/sheet/chord_sheet.h"
#include "widgets/sheet/chord_sheet_builder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// A sheet the way people write them: mostly bar lines of four to nine bars with one to four
// chords each (flats, sharps and slash chords among them), lyrics and notes, and section comments.
QString sampleSheet(int lines)
{
    static const char *const chords[] = {"C", "G/B", "Am7", "F", "Dm7", "G7sus4", "Bb", "Ebm7",
                                         "C#m", "F#7", "Ab/C", "E", "Bm7b5", "N.C."};
    static const char *const texts[] = {"夕暮れの街を 歩いていく", "Play softly, let it ring",
                                        "Repeat twice, then to the bridge"};
    QStringList out;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int line = 0; line < lines; ++line) {
        switch (line % 10) {
        case 0:
            out << QStringLiteral("{comment:Verse %1}").arg(line / 10 + 1);
            break;
        case 4:
        case 8:
            out << QString::fromUtf8(texts[next(3)]);
            break;
        default: {
            QString bars;
            const unsigned count = 4 + next(6);
            for (unsigned bar = 0; bar < count; ++bar) {
                QStringList pieces;
                const unsigned filled = 1 + next(4);
                for (unsigned slot = 0; slot < filled; ++slot)
                    pieces << QString::fromLatin1(chords[next(14)]);
                bars += u'[' + pieces.join(u'|') + u']';
            }
            out << bars;
        }
        }
    }
    return out.join(u'\n');
}

template<typename Work>
double medianMicroseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e3);
    }
    return median(times);
}

// The processor time of the work, in microseconds per run: on a busy machine the wall clock also
// counts the time other processes had the core.
template<typename Work>
double processorMicroseconds(int runs, Work work)
{
    const std::clock_t start = std::clock();
    for (int run = 0; run < runs; ++run)
        work();
    return double(std::clock() - start) / CLOCKS_PER_SEC * 1e6 / runs;
}

} // namespace

int main(int argc, char *argv[])
{
    // Frames drawn on this thread, when asked: the time until a page can be shown is then measured
    // on one clock, without waiting for a vsync tick.
    qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setUpApplication();

    const QString thousandLines = sampleSheet(1000);
    volatile qsizetype sink = 0;
    const double layoutUs = processorMicroseconds(200, [&] {
        sink = sink + ChordSourceUtil::layoutSheet(thousandLines, 3).size();
    });
    const double layoutWallUs = medianMicroseconds(200, [&] {
        sink = sink + ChordSourceUtil::layoutSheet(thousandLines, 3).size();
    });
    const double generateUs = processorMicroseconds(100, [&] {
        sink = sink + ChordSheetBuilder::generateChordList(thousandLines, 768, 3, 0.03 * 1024).size();
    });
    const double indexUs = processorMicroseconds(200, [&] {
        sink = sink + ChordSourceUtil::indexSheet(thousandLines).lineStarts.size();
    });

    // The viewers' sizes in a 1024 × 768 window: font 0.03 × width, page area height − 56 − 70.
    const qreal fontSize = 0.03 * 1024;
    const qreal pageHeight = 768;
    QQuickWindow window;
    window.resize(1024, 768 - 56 - 70);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\nSheetPage {}\n", QUrl());
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    const QString sixtyLines = sampleSheet(60);
    const auto buildPage = [&] {
        auto *sheet = new ChordSheet;
        sheet->setSource(sixtyLines);
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("sheet"), QVariant::fromValue(sheet)},
             {QStringLiteral("pageIndex"), 0},
             {QStringLiteral("fontSize"), fontSize},
             {QStringLiteral("pageHeight"), pageHeight},
             {QStringLiteral("width"), window.width()},
             {QStringLiteral("height"), window.height()}});
        auto *item = qobject_cast<QQuickItem *>(object);
        item->setParentItem(window.contentItem());
        sheet->setParent(item);
        // Polishes, synchronises and draws the whole scene once: every row's item is ready.
        const QImage frame = window.grabWindow();
        sink = sink + frame.width();
        return item;
    };

    QElapsedTimer first;
    first.start();
    delete buildPage();
    const double firstBuildMs = first.nsecsElapsed() / 1e6;

    std::vector<double> buildMs;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer timer;
        timer.start();
        QQuickItem *item = buildPage();
        buildMs.push_back(timer.nsecsElapsed() / 1e6);
        delete item;
        QCoreApplication::processEvents();
    }
    // What a frame costs alone, to tell the page's share from the window's.
    const double emptyFrameMs = medianMicroseconds(30, [&] { sink = sink + window.grabWindow().width(); }) / 1e3;

    std::printf("(scene graph: %s; window %dx%d)\n",
                window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                            : "hardware API",
                window.width(), window.height());
    std::printf("layout_1000_lines_us %.0f\n", layoutUs);
    std::printf("layout_1000_lines_wall_median_us %.0f\n", layoutWallUs);
    std::printf("generate_chord_list_1000_lines_us %.0f\n", generateUs);
    std::printf("index_1000_lines_us %.0f\n", indexUs);
    std::printf("sheet_60_lines_build_ms %.1f\n", median(buildMs));
    std::printf("sheet_60_lines_first_build_ms %.1f\n", firstBuildMs);
    std::printf("sheet_empty_frame_ms %.1f\n", emptyFrameMs);
    return 0;
}
