#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How this computer shows the chord sheet on stage: the dark sheet, the sheet's zoom and the beat
// light's and the scrolling's options. Kept with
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
    // A one-bar count-in on the beat light when a song with a tempo opens.
    Q_PROPERTY(bool beatCountIn READ beatCountIn WRITE setBeatCountIn NOTIFY beatCountInChanged)
    // An audible click with each beat of the light (the first of a bar higher).
    Q_PROPERTY(bool beatClick READ beatClick WRITE setBeatClick NOTIFY beatClickChanged)
    // A page taller than the view scrolls on its own over its share of the song's length.
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY autoScrollChanged)
    // Whether the beat light runs: M or its button in a viewer; the next song's viewer goes on with
    // it at its own tempo. Not kept between runs.
    Q_PROPERTY(bool beatOn MEMBER m_beatOn NOTIFY beatOnChanged)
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
    qreal minZoom() const { return minZoom_; }
    bool beatCountIn() const { return m_beatCountIn; }
    void setBeatCountIn(bool on);
    bool beatClick() const { return m_beatClick; }
    void setBeatClick(bool on);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    qreal maxZoom() const { return maxZoom_; }

    // One step up or down the zoom's ladder (…, 0.9, 1, 1.1, 1.25, …), `steps` of them (negative
    // for smaller); a zoom between two rungs moves to the next rung in that direction.
    Q_INVOKABLE void zoomBy(int steps);
    Q_INVOKABLE void resetZoom() { setZoom(1.0); }

    // The rung `steps` away from `zoom` on the ladder, within the limits. Pure, for the tests.
    static qreal steppedZoom(qreal zoom, int steps);

signals:
    void darkChanged();
    void zoomChanged();
    void beatCountInChanged();
    void beatClickChanged();
    void autoScrollChanged();
    void beatOnChanged();
    void visibilityBeforeFullScreenChanged();
    void saveFailed();

private:
    void keep(const QString &key, const QVariant &value);

    bool m_dark = false;
    qreal m_zoom = 1.0;
    bool m_beatCountIn = false;
    bool m_beatClick = false;
    bool m_autoScroll = false;
    bool m_beatOn = false;
    // QWindow::Windowed.
    int m_visibilityBeforeFullScreen = 2;
    bool m_saveFailed = false;
};
