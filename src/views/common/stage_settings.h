#pragma once

#include "util/music_key.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How this computer shows the chord sheet on stage: the dark sheet, the sheet's zoom and how chords
// are spelt. Kept with
// QSettings under the application's name, "Velmora/Velmora" (they belong to the computer, not to the library), read
// when the first screen asks and written at every change, so they are there after a restart.
// A change that cannot be written (a read-only or full home folder) still holds for the run, and
// the first such failure of the run is announced through `saveFailed`.
class StageSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Light text and lines on a black sheet; the rest of the application in Material dark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The factor on the sheet's font size, held within minZoom … maxZoom; 1 is the plain size.
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(qreal minZoom READ minZoom CONSTANT)
    Q_PROPERTY(qreal maxZoom READ maxZoom CONSTANT)
    // How chords are spelt: "auto" (in the accidentals of the key each sheet is shown in; a song
    // whose key is not known as its chart writes it), "sharp" or "flat" (on every sheet). Any other
    // value set or read back is "auto".
    Q_PROPERTY(QString spelling READ spelling WRITE setSpelling NOTIFY spellingChanged)
    // How the window was shown before it went full screen (a Window.Visibility), to go back to it
    // from whichever viewer leaves full screen. Not kept between runs.
    Q_PROPERTY(int visibilityBeforeFullScreen MEMBER m_visibilityBeforeFullScreen NOTIFY visibilityBeforeFullScreenChanged)

public:
    static constexpr qreal minZoom_ = 0.5;
    static constexpr qreal maxZoom_ = 3.0;

    explicit StageSettings(QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    QString spelling() const { return m_spelling; }
    void setSpelling(const QString &spelling);
    qreal minZoom() const { return minZoom_; }
    qreal maxZoom() const { return maxZoom_; }

    // One step up or down the zoom's ladder (…, 0.9, 1, 1.1, 1.25, …), `steps` of them (negative
    // for smaller); a zoom between two rungs moves to the next rung in that direction.
    Q_INVOKABLE void zoomBy(int steps);
    Q_INVOKABLE void resetZoom() { setZoom(1.0); }

    // The chord spelling in force now, for what is drawn away from the screens (paper): the one set
    // last in this run (also when it could not be written), else the one kept.
    static ChordSpelling currentSpelling();

    // The rung `steps` away from `zoom` on the ladder, within the limits. Pure, for the tests.
    static qreal steppedZoom(qreal zoom, int steps);

signals:
    void darkChanged();
    void zoomChanged();
    void spellingChanged();
    void visibilityBeforeFullScreenChanged();
    void saveFailed();

private:
    void keep(const QString &key, const QVariant &value);

    bool m_dark = false;
    qreal m_zoom = 1.0;
    QString m_spelling = QStringLiteral("auto");
    // QWindow::Windowed.
    int m_visibilityBeforeFullScreen = 2;
    bool m_saveFailed = false;
};
