/*
 * Loads the display and print settings from the user's file once, then serves them from members.
 * The setters share one path: a value equal to the current one ends the call, otherwise the member
 * changes first, keep() tries to write it, and the change signal goes out last. A failed write
 * therefore leaves the new value in force. Values from the file pass checks before use, as do
 * those set for spelling, paper, pedal keys and zoom. The static readers of spelling and paper
 * need no instance; the spelling is shared with them through spellingInForce().
 */
#include "views/common/stage_settings.h"

#include "util/log_categories.h"

#include <QCoreApplication>
#include <QKeySequence>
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
    // setValue() alone changes only memory and leaves the writing for later; sync() writes now, so
    // that status() can tell of a failure of this write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// These texts are the names in the file. Changing one leaves the value kept under the old name
// unread, and the setting starts from its default.
const QString darkKey = QStringLiteral("stage/dark");
const QString zoomKey = QStringLiteral("stage/zoom");
const QString spellingKey = QStringLiteral("sheet/spelling");
const QString pedalNextKey = QStringLiteral("stage/pedalNext");
const QString pedalPreviousKey = QStringLiteral("stage/pedalPrevious");
const QString builtInPedalsKey = QStringLiteral("stage/builtInPedals");
const QString bumpersKey = QStringLiteral("stage/bumpers");
const QString halfTurnsKey = QStringLiteral("stage/halfTurns");
const QString paperKey = QStringLiteral("print/paper");

// The first entry is what choiceOf() falls back to, so "auto" has to stay in front in both lists.
const QStringList spellings{QStringLiteral("auto"), QStringLiteral("sharp"), QStringLiteral("flat")};
const QStringList papers{QStringLiteral("auto"), QStringLiteral("a4"), QStringLiteral("letter")};

// The spelling of the last StageSettings that read or set one; "" before any did.
QString &spellingInForce()
{
    static QString spelling;
    return spelling;
}

// A choice read from the file: one of `choices`, or the first (the default) for anything else.
QString choiceOf(const QSettings &settings, const QString &key, const QStringList &choices)
{
    const QString value = settings.value(key, choices.first()).toString();
    return choices.contains(value) ? value : choices.first();
}

// A taught key read from the file: a key Qt could report, or none.
int pedalKeyOf(const QSettings &settings, const QString &key)
{
    // The kept number passes the same test as a key being taught: text, Escape or a code with
    // modifier bits comes back as 0, no key.
    bool isNumber = false;
    const int value = settings.value(key, 0).toInt(&isNumber);
    return isNumber && StageSettings::teachable(value) ? value : 0;
}
const QString beatCountInKey = QStringLiteral("stage/beatCountIn");
const QString beatClickKey = QStringLiteral("stage/beatClick");
const QString beatEdgeKey = QStringLiteral("stage/beatEdge");
const QString autoScrollKey = QStringLiteral("stage/autoScroll");

// The zoom's rungs: small steps near the plain size, larger ones towards the ends.
constexpr std::array<qreal, 15> ladder{0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};

// Two zooms this close are the same rung (a value read back from the settings file as text).
bool sameZoom(qreal a, qreal b)
{
    // The bound lies far below the smallest gap between rungs (0.1), so two different rungs are
    // never taken for one.
    return std::abs(a - b) < 1e-6;
}

} // namespace

StageSettings::StageSettings(QObject *parent)
    : QObject(parent)
{
    // The members are filled directly rather than through the setters, so loading writes nothing
    // back and emits no signal.
    const QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    m_dark = settings.value(darkKey, false).toBool();
    m_beatCountIn = settings.value(beatCountInKey, false).toBool();
    m_beatClick = settings.value(beatClickKey, false).toBool();
    m_beatEdge = settings.value(beatEdgeKey, false).toBool();
    m_autoScroll = settings.value(autoScrollKey, false).toBool();
    bool isNumber = false;
    // The text "nan" or "inf" converts as a number, hence the isfinite() test beside isNumber. A
    // kept 7 becomes 3.0, while a word becomes 1.0.
    const qreal zoom = settings.value(zoomKey, 1.0).toDouble(&isNumber);
    // A value edited by hand out of range or into no number is taken as the nearest sound one.
    m_zoom = isNumber && std::isfinite(zoom) ? std::clamp(zoom, minZoom_, maxZoom_) : 1.0;
    m_spelling = choiceOf(settings, spellingKey, spellings);
    spellingInForce() = m_spelling;
    m_pedalNext = pedalKeyOf(settings, pedalNextKey);
    m_pedalPrevious = pedalKeyOf(settings, pedalPreviousKey);
    m_builtInPedals = settings.value(builtInPedalsKey, true).toBool();
    m_bumpers = settings.value(bumpersKey, false).toBool();
    m_halfTurns = settings.value(halfTurnsKey, false).toBool();
    m_paper = choiceOf(settings, paperKey, papers);
}

void StageSettings::setSpelling(const QString &spelling)
{
    if (!spellings.contains(spelling) || m_spelling == spelling)
        return;
    m_spelling = spelling;
    // Updated before the signal, so a slot that calls currentSpelling() already gets the new
    // spelling.
    spellingInForce() = spelling;
    keep(spellingKey, spelling);
    emit spellingChanged();
}

void StageSettings::setPedalNext(int key)
{
    // A key that cannot be taught clears the pedal key instead of leaving the old one: passing
    // Escape stores 0.
    if (!teachable(key))
        key = 0;
    if (m_pedalNext == key)
        return;
    m_pedalNext = key;
    keep(pedalNextKey, key);
    emit pedalNextChanged();
}

void StageSettings::setPedalPrevious(int key)
{
    if (!teachable(key))
        key = 0;
    if (m_pedalPrevious == key)
        return;
    m_pedalPrevious = key;
    keep(pedalPreviousKey, key);
    emit pedalPreviousChanged();
}

void StageSettings::setBuiltInPedals(bool on)
{
    if (m_builtInPedals == on)
        return;
    m_builtInPedals = on;
    keep(builtInPedalsKey, on);
    emit builtInPedalsChanged();
}

void StageSettings::setBumpers(bool on)
{
    if (m_bumpers == on)
        return;
    m_bumpers = on;
    keep(bumpersKey, on);
    emit bumpersChanged();
}

void StageSettings::setHalfTurns(bool on)
{
    if (m_halfTurns == on)
        return;
    m_halfTurns = on;
    keep(halfTurnsKey, on);
    emit halfTurnsChanged();
}

void StageSettings::setPaper(const QString &paper)
{
    if (!papers.contains(paper) || m_paper == paper)
        return;
    m_paper = paper;
    keep(paperKey, paper);
    emit paperChanged();
}

QString StageSettings::storedPaper()
{
    const QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    return choiceOf(settings, paperKey, papers);
}

QString StageSettings::keyName(int key)
{
    if (key == 0)
        return QStringLiteral("なし");
    // U+FFFD is the replacement character for text that could not be decoded, so a name beginning
    // with it is treated like an empty one.
    const QString name = QKeySequence(QKeyCombination::fromCombined(key)).toString(QKeySequence::NativeText);
    // A key without a name of its own (a pedal's private code) is told by its number.
    return name.isEmpty() || name.startsWith(QChar(0xfffd)) ? QStringLiteral("キー %1").arg(key) : name;
}

ChordSpelling StageSettings::currentSpelling()
{
    // The file is asked only while no StageSettings has set the shared spelling. What is read here
    // is not stored there, so until then each call reads the file again.
    if (!spellingInForce().isEmpty())
        return ChordSpellingSetting::fromText(spellingInForce());
    const QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    return ChordSpellingSetting::fromText(choiceOf(settings, spellingKey, spellings));
}

// Shared by the setters and by the reading of the file. The mask test refuses combinations: B
// alone (0x42) passes, Ctrl+B (0x04000042) does not. Modifier keys pressed alone have codes
// without those bits, so they are listed by name.
bool StageSettings::teachable(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return false;
    default:
        // Key codes carry no modifier bits.
        return key > 0 && (key & int(Qt::KeyboardModifierMask)) == 0;
    }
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

void StageSettings::setBeatEdge(bool on)
{
    if (m_beatEdge == on)
        return;
    m_beatEdge = on;
    keep(beatEdgeKey, on);
    emit beatEdgeChanged();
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
    // NaN would pass through clamp() and compare unequal to the current zoom, and so would be
    // stored.
    if (!std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, minZoom_, maxZoom_);
    // Compared after clamping: at 3.0 a request for 3.5 becomes 3.0 again and ends here, with no
    // write and no signal.
    if (sameZoom(m_zoom, zoom))
        return;
    m_zoom = zoom;
    keep(zoomKey, zoom);
    emit zoomChanged();
}

void StageSettings::keep(const QString &key, const QVariant &value)
{
    // The write stands first in the condition so that it is tried at every change, even after an
    // earlier failure; only the warning and the signal are limited to the first one.
    if (writeSetting(key, value) || m_saveFailed)
        return;
    // Set before the signal, so a slot that changes another setting and fails again does not
    // announce it twice.
    m_saveFailed = true;
    qCWarning(uiLog, "Velmora: the settings file could not be written; the display settings hold for this run only");
    emit saveFailed();
}

void StageSettings::zoomBy(int steps)
{
    setZoom(steppedZoom(m_zoom, steps));
}

// Each pass moves one rung, and the sign of `steps` decides which loop runs. From 1.05, two steps
// up give 1.1 and then 1.25; one step down gives 1.0. With 0 steps the zoom is only clamped.
qreal StageSettings::steppedZoom(qreal zoom, int steps)
{
    zoom = std::clamp(zoom, minZoom_, maxZoom_);
    for (; steps > 0; --steps) {
        // Without the sameZoom() test, 1.0999999 would step to 1.1 and seem not to move; it counts
        // as 1.1 and goes on to 1.25.
        const auto next = std::find_if(ladder.begin(), ladder.end(), [zoom](qreal rung) { return rung > zoom && !sameZoom(rung, zoom); });
        // Past the last rung the zoom stays at the limit, which equals the ladder's end; the
        // limits and the ladder's ends have to be changed together.
        zoom = next == ladder.end() ? maxZoom_ : *next;
    }
    for (; steps < 0; ++steps) {
        // Searched from the top down, so the first smaller rung found is the nearest one; from the
        // front it would be 0.5 for every larger zoom.
        const auto next = std::find_if(ladder.rbegin(), ladder.rend(), [zoom](qreal rung) { return rung < zoom && !sameZoom(rung, zoom); });
        zoom = next == ladder.rend() ? minZoom_ : *next;
    }
    return zoom;
}
