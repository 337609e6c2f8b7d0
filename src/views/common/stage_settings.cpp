#include "views/common/stage_settings.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The settings file of this computer's user, under the application's name alone (on Linux
// ~/.config/Velmora/Velmora.conf). False when the file could not be written.
bool writeSetting(const QString &key, const QVariant &value)
{
    QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

const QString darkKey = QStringLiteral("stage/dark");
const QString zoomKey = QStringLiteral("stage/zoom");
const QString beatCountInKey = QStringLiteral("stage/beatCountIn");
const QString beatClickKey = QStringLiteral("stage/beatClick");
const QString autoScrollKey = QStringLiteral("stage/autoScroll");

// The zoom's rungs: small steps near the plain size, larger ones towards the ends.
constexpr std::array<qreal, 15> ladder{0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};

// Two zooms this close are the same rung (a value read back from the settings file as text).
bool sameZoom(qreal a, qreal b)
{
    return std::abs(a - b) < 1e-6;
}

} // namespace

StageSettings::StageSettings(QObject *parent)
    : QObject(parent)
{
    const QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    m_dark = settings.value(darkKey, false).toBool();
    m_beatCountIn = settings.value(beatCountInKey, false).toBool();
    m_beatClick = settings.value(beatClickKey, false).toBool();
    m_autoScroll = settings.value(autoScrollKey, false).toBool();
    bool isNumber = false;
    const qreal zoom = settings.value(zoomKey, 1.0).toDouble(&isNumber);
    // A value edited by hand out of range or into no number is taken as the nearest sound one.
    m_zoom = isNumber && std::isfinite(zoom) ? std::clamp(zoom, minZoom_, maxZoom_) : 1.0;
}

void StageSettings::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    keep(darkKey, dark);
    emit darkChanged();
}

void StageSettings::setBeatCountIn(bool on)
{
    if (m_beatCountIn == on)
        return;
    m_beatCountIn = on;
    keep(beatCountInKey, on);
    emit beatCountInChanged();
}

void StageSettings::setBeatClick(bool on)
{
    if (m_beatClick == on)
        return;
    m_beatClick = on;
    keep(beatClickKey, on);
    emit beatClickChanged();
}

void StageSettings::setAutoScroll(bool on)
{
    if (m_autoScroll == on)
        return;
    m_autoScroll = on;
    keep(autoScrollKey, on);
    emit autoScrollChanged();
}

void StageSettings::setZoom(qreal zoom)
{
    if (!std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, minZoom_, maxZoom_);
    if (sameZoom(m_zoom, zoom))
        return;
    m_zoom = zoom;
    keep(zoomKey, zoom);
    emit zoomChanged();
}

void StageSettings::keep(const QString &key, const QVariant &value)
{
    if (writeSetting(key, value) || m_saveFailed)
        return;
    m_saveFailed = true;
    qWarning("Velmora: the settings file could not be written; the display settings hold for this run only");
    emit saveFailed();
}

void StageSettings::zoomBy(int steps)
{
    setZoom(steppedZoom(m_zoom, steps));
}

qreal StageSettings::steppedZoom(qreal zoom, int steps)
{
    zoom = std::clamp(zoom, minZoom_, maxZoom_);
    for (; steps > 0; --steps) {
        const auto next = std::find_if(ladder.begin(), ladder.end(), [zoom](qreal rung) { return rung > zoom && !sameZoom(rung, zoom); });
        zoom = next == ladder.end() ? maxZoom_ : *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = std::find_if(ladder.rbegin(), ladder.rend(), [zoom](qreal rung) { return rung < zoom && !sameZoom(rung, zoom); });
        zoom = next == ladder.rend() ? minZoom_ : *next;
    }
    return zoom;
}
