#pragma once

#include "print/sheet_document.h"

#include <QFuture>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// Puts chord sheets on paper: a PDF file or a printer. Fed by the same pure layout as the viewers
// (ChordSourceUtil::layoutSheet), so a page shows the rows the viewer shows: comment rows, bar
// rows of at least eight equal cells with shaded fillers, framed text rows, chords transposed.
// Every "[nextpage]" starts a new paper page; a sheet page longer than the paper flows onto the
// next paper page between rows (a text row taller than a whole page between its lines). The
// drawing is vector text in the application's fonts ("Noto Sans JP", "chords"), which a PDF
// embeds, so what is printed can be selected and searched.
// Everything here may run on a worker thread: painting on QPdfWriter and QPrinter is allowed
// there, and nothing here touches an object of the UI thread.
namespace SheetRenderer {

// Called after each song is drawn: songs done, songs in all.
using Progress = std::function<void(int done, int total)>;

// The paper in portrait with 15 mm margins; PaperSize::Auto is A4, or Letter where the system's
// locale measures in US units.
QPageLayout pageLayout(PaperSize paper);
QPageLayout defaultPageLayout();

// Draws every page onto `device` (already set up: page size, margins, resolution). False when
// the device could not be painted on.
bool render(QPagedPaintDevice &device, const PrintedSheets &sheets, const Progress &progress = {});

// Writes the pages as a PDF file at `path` through FileSaver: the file appears whole or not at
// all (every write, the flush and the sync checked), and a file there before stays as it was
// when writing fails. Empty on success, otherwise
// a sentence for the user naming the file.
QString writePdf(const QString &path, const PrintedSheets &sheets, const Progress &progress = {});

// writePdf on Qt's thread pool; the future's progress is the count of songs drawn, its range
// 0 … number of songs.
QFuture<QString> writePdfInBackground(const QString &path, PrintedSheets sheets);

// Prints the pages on a printer that the print dialog has set up, on Qt's thread pool. Empty on
// success, otherwise a sentence for the user.
QFuture<QString> printInBackground(std::shared_ptr<QPrinter> printer, PrintedSheets sheets);

} // namespace SheetRenderer
