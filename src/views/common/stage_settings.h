#pragma once

#include "util/music_key.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How this computer shows and turns the chord sheet on stage, and the paper it prints on: the dark
// sheet and the sheet's zoom, the chord spelling, the pedal keys the user taught, the built-in
// pedal keys on or off, the bumpers at a song's ends, half-page turns, the beat light's count-in
// and click, pages that scroll on their own, the paper size. Kept with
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
    // A one-bar count-in on the beat light when a song with a tempo opens.
    Q_PROPERTY(bool beatCountIn READ beatCountIn WRITE setBeatCountIn NOTIFY beatCountInChanged)
    // An audible click with each beat of the light (the first of a bar higher).
    Q_PROPERTY(bool beatClick READ beatClick WRITE setBeatClick NOTIFY beatClickChanged)
    // The sheet's edge lights up on each bar's first beat while the beat light runs: a beat seen
    // from the side of the eye.
    Q_PROPERTY(bool beatEdge READ beatEdge WRITE setBeatEdge NOTIFY beatEdgeChanged)
    // A page taller than the view scrolls on its own over its share of the song's length.
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY autoScrollChanged)
    // Whether the beat light runs: M or its button in a viewer; the next song's viewer goes on with
    // it at its own tempo. Not kept between runs.
    Q_PROPERTY(bool beatOn MEMBER m_beatOn NOTIFY beatOnChanged)
    // How the window was shown before it went full screen (a Window.Visibility), to go back to it
    // from whichever viewer leaves full screen. Not kept between runs.
    Q_PROPERTY(int visibilityBeforeFullScreen MEMBER m_visibilityBeforeFullScreen NOTIFY visibilityBeforeFullScreenChanged)
    // The keys a pedal was taught to send for the next and the previous page (a Qt.Key value), 0
    // for none. Taken as they come, with any modifier, a media key as well as a letter.
    Q_PROPERTY(int pedalNext READ pedalNext WRITE setPedalNext NOTIFY pedalNextChanged)
    Q_PROPERTY(int pedalPrevious READ pedalPrevious WRITE setPedalPrevious NOTIFY pedalPreviousChanged)
    // Whether the built-in pedal keys (Right, PageDown, Down, Space, Enter and their opposites)
    // turn pages; on unless the user turns them off for a pedal of their own.
    Q_PROPERTY(bool builtInPedals READ builtInPedals WRITE setBuiltInPedals NOTIFY builtInPedalsChanged)
    // At a playlist song's last (first) page, the first press only shows what comes next (came
    // before); a second press within a few seconds goes on.
    Q_PROPERTY(bool bumpers READ bumpers WRITE setBumpers NOTIFY bumpersChanged)
    // Each press turns half a page: the top half first shows the next page's top half.
    Q_PROPERTY(bool halfTurns READ halfTurns WRITE setHalfTurns NOTIFY halfTurnsChanged)
    // The paper of PDFs and prints: "auto" (by the system's locale: Letter where it measures in US
    // units, else A4), "a4" or "letter".
    Q_PROPERTY(QString paper READ paper WRITE setPaper NOTIFY paperChanged)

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
    bool beatCountIn() const { return m_beatCountIn; }
    void setBeatCountIn(bool on);
    bool beatClick() const { return m_beatClick; }
    void setBeatClick(bool on);
    bool beatEdge() const { return m_beatEdge; }
    void setBeatEdge(bool on);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    qreal maxZoom() const { return maxZoom_; }

    int pedalNext() const { return m_pedalNext; }
    void setPedalNext(int key);
    int pedalPrevious() const { return m_pedalPrevious; }
    void setPedalPrevious(int key);
    bool builtInPedals() const { return m_builtInPedals; }
    void setBuiltInPedals(bool on);
    bool bumpers() const { return m_bumpers; }
    void setBumpers(bool on);
    bool halfTurns() const { return m_halfTurns; }
    void setHalfTurns(bool on);
    QString paper() const { return m_paper; }
    void setPaper(const QString &paper);

    // The paper size kept in this computer's settings ("auto", "a4" or "letter"), read anew: for
    // the PDF and print path, which runs without the QML engine's instance.
    static QString storedPaper();

    // A key as the settings screen names it ("F8", "Media Next", "B"); "なし" for 0.
    Q_INVOKABLE static QString keyName(int key);
    // Whether `key` can be taught as a pedal key: any key Qt reports except the modifiers alone
    // and Escape (which cancels the teaching).
    Q_INVOKABLE static bool teachable(int key);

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
    void beatCountInChanged();
    void beatClickChanged();
    void beatEdgeChanged();
    void autoScrollChanged();
    void beatOnChanged();
    void visibilityBeforeFullScreenChanged();
    void saveFailed();
    void pedalNextChanged();
    void pedalPreviousChanged();
    void builtInPedalsChanged();
    void bumpersChanged();
    void halfTurnsChanged();
    void paperChanged();

private:
    void keep(const QString &key, const QVariant &value);

    bool m_dark = false;
    qreal m_zoom = 1.0;
    QString m_spelling = QStringLiteral("auto");
    bool m_beatCountIn = false;
    bool m_beatClick = false;
    bool m_beatEdge = false;
    bool m_autoScroll = false;
    bool m_beatOn = false;
    // QWindow::Windowed.
    int m_visibilityBeforeFullScreen = 2;
    bool m_saveFailed = false;
    int m_pedalNext = 0;
    int m_pedalPrevious = 0;
    bool m_builtInPedals = true;
    bool m_bumpers = false;
    bool m_halfTurns = false;
    QString m_paper = QStringLiteral("auto");
};
