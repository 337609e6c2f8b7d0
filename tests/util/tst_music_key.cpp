/*
 * Checks keys, key shifts, capo and chord spelling against tables written by hand and against
 * sweeps over every listed key and shift. MusicKey reads and names a single key, while SheetKey
 * joins the written key, the shift, the capo and the spelling choice, and turns each written chord
 * into the shown one. The sweeps compare pitches with ChordSourceUtil::convertKey and check the
 * accidentals separately, as the two may spell a note differently. The last tests cover the small
 * text rules and the sheet layout that applies a spelling to whole charts.
 */
#include "util/chord_source_util.h"
#include "util/music_key.h"

#include <QTest>

using Accidentals = ChordSourceUtil::Accidentals;

namespace {

// The shown key of every pitch, spelt with the fewest accidentals, written out by hand.
const QStringList majorNames = {u"C"_qs, u"Db"_qs, u"D"_qs, u"Eb"_qs, u"E"_qs, u"F"_qs,
                                u"F#"_qs, u"G"_qs, u"Ab"_qs, u"A"_qs, u"Bb"_qs, u"B"_qs};
// Both name lists are indexed by pitch, from 0 for C to 11 for B. With six accidentals either way,
// pitch 6 stands as F# in major and pitch 3 as Ebm in minor.
const QStringList minorNames = {u"Cm"_qs, u"C#m"_qs, u"Dm"_qs, u"Ebm"_qs, u"Em"_qs, u"Fm"_qs,
                                u"F#m"_qs, u"Gm"_qs, u"G#m"_qs, u"Am"_qs, u"Bbm"_qs, u"Bm"_qs};
// Every way a chart may write a key: both spellings of each black key.
const QStringList writtenKeys = {
    u"C"_qs, u"C#"_qs, u"Db"_qs, u"D"_qs, u"D#"_qs, u"Eb"_qs, u"E"_qs, u"F"_qs, u"F#"_qs, u"Gb"_qs,
    u"G"_qs, u"G#"_qs, u"Ab"_qs, u"A"_qs, u"A#"_qs, u"Bb"_qs, u"B"_qs,
    u"Cm"_qs, u"C#m"_qs, u"Dbm"_qs, u"Dm"_qs, u"D#m"_qs, u"Ebm"_qs, u"Em"_qs, u"Fm"_qs, u"F#m"_qs,
    u"Gbm"_qs, u"Gm"_qs, u"G#m"_qs, u"Abm"_qs, u"Am"_qs, u"A#m"_qs, u"Bbm"_qs, u"Bm"_qs,
};

// Reads the note as a major key to get its pitch, so it takes a bare note name such as "Bb",
// without a chord suffix.
int pitchOf(QStringView note)
{
    return MusicKey::parse(note).pitch();
}

// The note name at the start of `text` (a letter and an optional "#" or "b").
QStringView noteAt(QStringView text)
{
    // The result is a view into the caller's text, which must outlive it and must not be empty.
    // "Bbm7" gives "Bb", and "F/A" gives "F" because its second character is no accidental.
    return text.first(text.size() > 1 && (text[1] == u'#' || text[1] == u'b') ? 2 : 1);
}

} // namespace

class TestMusicKey : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void shownKeyOfEveryKeyAndShift();
    void shownKeyUnmoved_data();
    void shownKeyUnmoved();
    void chordsOfEveryKeyAndShiftTakeTheKeysAccidentals();
    void chords_data();
    void chords();
    void capo_data();
    void capo();
    void keyShiftRuleAndText();
    void lengthText();
    void spellingSetting();
    void layoutSpellsEveryBar();
};

// The chart name uses plain "#" and "b" whichever sign was typed, while the display name uses the
// music signs. Both are empty for a text that is no key.
void TestMusicKey::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chartName");    // empty: not a key
    QTest::addColumn<QString>("displayName");

    QTest::newRow("natural") << u"A"_qs << u"A"_qs << u"A"_qs;
    QTest::newRow("flat as typed") << u"Bb"_qs << u"Bb"_qs << u"B♭"_qs;
    QTest::newRow("flat sign") << u"B♭"_qs << u"Bb"_qs << u"B♭"_qs;
    QTest::newRow("sharp minor, blanks") << u" F#m "_qs << u"F#m"_qs << u"F♯m"_qs;
    QTest::newRow("sharp sign") << u"C♯m"_qs << u"C#m"_qs << u"C♯m"_qs;
    QTest::newRow("Cb is a key") << u"Cb"_qs << u"Cb"_qs << u"C♭"_qs;
    QTest::newRow("empty") << u""_qs << u""_qs << u""_qs;
    QTest::newRow("lower case") << u"a"_qs << u""_qs << u""_qs;
    QTest::newRow("H") << u"H"_qs << u""_qs << u""_qs;
    // The whole text has to be a key; starting with one, as "Am7" does with "Am", is not enough.
    QTest::newRow("a chord, not a key") << u"Am7"_qs << u""_qs << u""_qs;
    QTest::newRow("two flats") << u"Bbb"_qs << u""_qs << u""_qs;
    QTest::newRow("minor spelt out") << u"A minor"_qs << u""_qs << u""_qs;
}

void TestMusicKey::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, chartName);
    QFETCH(QString, displayName);
    // For a rejected text the chart name is empty, so the read-back check at the end also requires
    // two invalid keys to compare equal.
    const MusicKey key = MusicKey::parse(text);
    QCOMPARE(key.isValid(), !chartName.isEmpty());
    QCOMPARE(key.chartName(), chartName);
    QCOMPARE(key.displayName(), displayName);
    // A chart name reads back as the same key.
    QCOMPARE(MusicKey::parse(key.chartName()), key);
}

void TestMusicKey::shownKeyOfEveryKeyAndShift()
{
    for (const QString &written : writtenKeys) {
        const MusicKey key = MusicKey::parse(written);
        const QStringList &names = key.isMinor() ? minorNames : majorNames;
        // Shift 0 is left out because an unmoved key may keep the chart's spelling where both are
        // equally short, as Gb does, and the tables hold only one name per pitch.
        // shownKeyUnmoved() covers that case.
        for (int shift = KeyShift::minimum; shift <= KeyShift::maximum; ++shift) {
            if (shift == 0)
                continue;
            // The remainder of a negative number is negative in C++, hence the added 12. C moved
            // by -7 gives -7, then 5, which is F.
            const QString expected = names[((key.pitch() + shift) % 12 + 12) % 12];
            QVERIFY2(key.shifted(shift).chartName() == expected,
                     qPrintable(written + u' ' + QString::number(shift) + u" gives "_qs + key.shifted(shift).chartName()));
            // With no capo and automatic spelling, the sheet must name the same sounding key as
            // MusicKey does alone.
            QCOMPARE(SheetKey(written, shift, 0, ChordSpelling::Auto).sounding().chartName(), expected);
        }
    }
    QCOMPARE(MusicKey::all().size(), 24);
    // The indexes fit twelve major keys from C followed by twelve minor keys: 10 is Bb, and 15 is
    // 12 + 3, Ebm.
    QCOMPARE(MusicKey::all()[10].chartName(), u"Bb"_qs);
    QCOMPARE(MusicKey::all()[15].chartName(), u"Ebm"_qs);
}

// The spelling with fewer accidentals wins: Db has five flats where C# has seven sharps, and G#m
// has five sharps where Abm has seven flats.
void TestMusicKey::shownKeyUnmoved_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");

    QTest::newRow("A# takes flats") << u"A#"_qs << u"Bb"_qs;
    QTest::newRow("D#") << u"D#"_qs << u"Eb"_qs;
    QTest::newRow("G#") << u"G#"_qs << u"Ab"_qs;
    QTest::newRow("C#") << u"C#"_qs << u"Db"_qs;
    QTest::newRow("A#m") << u"A#m"_qs << u"Bbm"_qs;
    QTest::newRow("G#m stays") << u"G#m"_qs << u"G#m"_qs;
    QTest::newRow("C#m stays") << u"C#m"_qs << u"C#m"_qs;
    QTest::newRow("Abm takes sharps") << u"Abm"_qs << u"G#m"_qs;
    QTest::newRow("F# stays") << u"F#"_qs << u"F#"_qs;
    // As short both ways: the chart's own spelling stands.
    QTest::newRow("Gb stays") << u"Gb"_qs << u"Gb"_qs;
    QTest::newRow("D#m stays") << u"D#m"_qs << u"D#m"_qs;
    // Cb has seven flats and B five sharps, so the key is read as written but shown as B.
    QTest::newRow("Cb") << u"Cb"_qs << u"B"_qs;
}

void TestMusicKey::shownKeyUnmoved()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    QCOMPARE(MusicKey::parse(written).shifted(0).chartName(), shown);
    // A full octave counts as not moved, so a tie such as Gb keeps its spelling here too.
    QCOMPARE(MusicKey::parse(written).shifted(12).chartName(), shown);
}

// Every root and bass a chart may write, moved to every shown key: the result sounds where
// convertKey puts it, and is spelt only with the shown key's kind of accidental.
void TestMusicKey::chordsOfEveryKeyAndShiftTakeTheKeysAccidentals()
{
    const QStringList notes = {u"C"_qs, u"C#"_qs, u"Db"_qs, u"D"_qs, u"D#"_qs, u"Eb"_qs, u"E"_qs, u"F"_qs,
                               u"F#"_qs, u"Gb"_qs, u"G"_qs, u"G#"_qs, u"Ab"_qs, u"A"_qs, u"A#"_qs, u"Bb"_qs, u"B"_qs};
    for (const QString &written : writtenKeys) {
        for (int shift = KeyShift::minimum; shift <= KeyShift::maximum; ++shift) {
            const SheetKey sheet(written, shift, 0, ChordSpelling::Auto);
            // The sign of the signature gives the kind of accidental, as the checks below use it:
            // above 0 sharps, below 0 flats, and 0 for a key with neither.
            const int signature = sheet.sounding().signature();
            for (const QString &root : notes) {
                // The bass lies five places further on in the list and wraps round, so C gets Eb
                // and every note is a bass once. The suffix "m7" holds neither "b" nor "#", so the
                // searches below can find only the accidentals of the root and the bass.
                const QString chord = root + u"m7/"_qs + notes[(notes.indexOf(root) + 5) % notes.size()];
                const QString shown = sheet.chord(chord);
                const QString moved = ChordSourceUtil::convertKey(chord, shift);
                const qsizetype slash = shown.lastIndexOf(u'/');
                const QStringView shownRoot = noteAt(shown);
                const QStringView shownBass = noteAt(QStringView(shown).sliced(slash + 1));
                const QString context = written + u' ' + QString::number(shift) + u' ' + chord + u" → "_qs + shown;
                // Only pitches are compared, because convertKey may name the same note
                // differently.
                QVERIFY2(pitchOf(shownRoot) == pitchOf(noteAt(moved)), qPrintable(context));
                QVERIFY2(pitchOf(shownBass) == pitchOf(noteAt(QStringView(moved).sliced(moved.lastIndexOf(u'/') + 1))),
                         qPrintable(context));
                // What stands between the root and the bass must come through unchanged.
                QVERIFY2(shown.sliced(shownRoot.size(), slash + 1 - shownRoot.size()) == u"m7/", qPrintable(context));
                if (signature > 0)
                    QVERIFY2(!shown.contains(u'b'), qPrintable(context));
                if (signature < 0)
                    QVERIFY2(!shown.contains(u'#'), qPrintable(context));
                // An unmoved key without accidentals favours neither kind, so the chart's spelling
                // stands. A sheet moved into such a key has its spelling pinned by rows of
                // chords_data().
                if (signature == 0 && shift == 0)
                    QVERIFY2(shown == chord, qPrintable(context));
            }
        }
    }
}

// The spelling travels through the table as an int and is turned back into a ChordSpelling by
// chords().
void TestMusicKey::chords_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("spelling");
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<QStringList>("shown");

    const int autoSpelling = int(ChordSpelling::Auto);
    // Only root and bass move and are spelt again. The "#9" of E7#9 stays although Eb is a flat
    // key, and the "b5" of Dm7b5 is no note name either.
    QTest::newRow("C up to Eb: flats in roots and basses")
        << u"C"_qs << 3 << autoSpelling
        << QStringList{u"C"_qs, u"G7"_qs, u"Am7"_qs, u"F/A"_qs, u"Dm7b5"_qs, u"E7#9"_qs, u"Gsus4"_qs, u"C/E"_qs}
        << QStringList{u"Eb"_qs, u"Bb7"_qs, u"Cm7"_qs, u"Ab/C"_qs, u"Fm7b5"_qs, u"G7#9"_qs, u"Bbsus4"_qs, u"Eb/G"_qs};
    QTest::newRow("A up to Bb")
        << u"A"_qs << 1 << autoSpelling
        << QStringList{u"A"_qs, u"C#m"_qs, u"F#m7"_qs, u"E/G#"_qs, u"Dmaj7"_qs}
        << QStringList{u"Bb"_qs, u"Dm"_qs, u"Gm7"_qs, u"F/A"_qs, u"Ebmaj7"_qs};
    QTest::newRow("G up to Ab")
        << u"G"_qs << 1 << autoSpelling
        << QStringList{u"G"_qs, u"D/F#"_qs, u"C#m7b5"_qs, u"Bm"_qs}
        << QStringList{u"Ab"_qs, u"Eb/G"_qs, u"Dm7b5"_qs, u"Cm"_qs};
    QTest::newRow("Bb down to A: sharps")
        << u"Bb"_qs << -1 << autoSpelling
        << QStringList{u"Bb"_qs, u"Eb"_qs, u"Gm"_qs, u"Db/F"_qs, u"Cm7"_qs}
        << QStringList{u"A"_qs, u"D"_qs, u"F#m"_qs, u"C/E"_qs, u"Bm7"_qs};
    QTest::newRow("Eb unmoved: sharps written in it become flats")
        << u"Eb"_qs << 0 << autoSpelling
        << QStringList{u"D#"_qs, u"A#m7"_qs, u"C#/F"_qs, u"G#/C"_qs, u"Fm"_qs}
        << QStringList{u"Eb"_qs, u"Bbm7"_qs, u"Db/F"_qs, u"Ab/C"_qs, u"Fm"_qs};
    QTest::newRow("E unmoved: flats become sharps")
        << u"E"_qs << 0 << autoSpelling
        << QStringList{u"Bb"_qs, u"G#m"_qs, u"E/Ab"_qs}
        << QStringList{u"A#"_qs, u"G#m"_qs, u"E/G#"_qs};
    QTest::newRow("C unmoved: as written")
        << u"C"_qs << 0 << autoSpelling
        << QStringList{u"Bb"_qs, u"F#m7b5"_qs, u"D/F#"_qs, u"Ab"_qs}
        << QStringList{u"Bb"_qs, u"F#m7b5"_qs, u"D/F#"_qs, u"Ab"_qs};
    // C has no accidentals to go by, so the written key decides: F is a flat key, and Eb lowered
    // by 5 is Bb, not A#.
    QTest::newRow("F to C keeps the flats of F")
        << u"F"_qs << -5 << autoSpelling
        << QStringList{u"Bb"_qs, u"Eb"_qs, u"F"_qs}
        << QStringList{u"F"_qs, u"Bb"_qs, u"C"_qs};
    // The same pitch as in the row above, reached from a sharp key: C lowered by 2 is A#.
    QTest::newRow("D to C keeps the sharps of D")
        << u"D"_qs << -2 << autoSpelling
        << QStringList{u"G#dim"_qs, u"C"_qs}
        << QStringList{u"F#dim"_qs, u"A#"_qs};
    QTest::newRow("Am up to Bbm")
        << u"Am"_qs << 1 << autoSpelling
        << QStringList{u"Am"_qs, u"E7"_qs, u"Dm"_qs, u"E/G#"_qs, u"G#dim7"_qs}
        << QStringList{u"Bbm"_qs, u"F7"_qs, u"Ebm"_qs, u"F/A"_qs, u"Adim7"_qs};
    QTest::newRow("Em up to G#m")
        << u"Em"_qs << 4 << autoSpelling
        << QStringList{u"Em"_qs, u"C"_qs, u"B7"_qs, u"Bb"_qs}
        << QStringList{u"G#m"_qs, u"E"_qs, u"D#7"_qs, u"D"_qs};
    QTest::newRow("Dm down to C#m")
        << u"Dm"_qs << -1 << autoSpelling
        << QStringList{u"Bb"_qs, u"A7"_qs, u"F"_qs, u"Gm/Bb"_qs}
        << QStringList{u"A"_qs, u"G#7"_qs, u"E"_qs, u"F#m/A"_qs};
    // Ab raised by 3 is shown as B, not as Cb: a pitch with a natural name takes it even in a key
    // of six flats.
    QTest::newRow("Cm up to Ebm")
        << u"Cm"_qs << 3 << autoSpelling
        << QStringList{u"Cm"_qs, u"G7"_qs, u"Ab"_qs, u"B"_qs}
        << QStringList{u"Ebm"_qs, u"Bb7"_qs, u"B"_qs, u"D"_qs};
    // A text counts as a chord only if it starts with a root in upper case. " A#" fails on its
    // blank, and "N.C./A#" keeps even its bass, since nothing before the slash is a chord.
    QTest::newRow("not chords are left alone")
        << u"Bb"_qs << 2 << autoSpelling
        << QStringList{u"N.C."_qs, u""_qs, u"%"_qs, u" A#"_qs, u"am"_qs, u"N.C./A#"_qs}
        << QStringList{u"N.C."_qs, u""_qs, u"%"_qs, u" A#"_qs, u"am"_qs, u"N.C./A#"_qs};
    // Without a key, auto is today's sheet: as written unmoved, sharps moved.
    QTest::newRow("no key, unmoved")
        << u""_qs << 0 << autoSpelling
        << QStringList{u"Bb"_qs, u"A#"_qs, u"Eb/G"_qs}
        << QStringList{u"Bb"_qs, u"A#"_qs, u"Eb/G"_qs};
    // Without a key there is no signature to follow, so any moved chord with an accidental takes a
    // sharp: A raised by 1 is A#.
    QTest::newRow("no key, moved")
        << u""_qs << 1 << autoSpelling
        << QStringList{u"A"_qs, u"Bb"_qs, u"D/F#"_qs}
        << QStringList{u"A#"_qs, u"B"_qs, u"D#/G"_qs};
    QTest::newRow("a key that is no key is none")
        << u"Xm"_qs << 1 << autoSpelling
        << QStringList{u"A"_qs}
        << QStringList{u"A#"_qs};
    // A forced spelling works without a key and, in the rows that follow, overrides the one the
    // key would choose.
    QTest::newRow("flats forced, no key")
        << u""_qs << 1 << int(ChordSpelling::Flat)
        << QStringList{u"A"_qs, u"C#m"_qs, u"D/F#"_qs}
        << QStringList{u"Bb"_qs, u"Dm"_qs, u"Eb/G"_qs};
    QTest::newRow("flats forced in a sharp key")
        << u"A"_qs << 0 << int(ChordSpelling::Flat)
        << QStringList{u"C#m"_qs, u"E/G#"_qs, u"A"_qs}
        << QStringList{u"Dbm"_qs, u"E/Ab"_qs, u"A"_qs};
    QTest::newRow("sharps forced in a flat key")
        << u"Bb"_qs << 0 << int(ChordSpelling::Sharp)
        << QStringList{u"Bb"_qs, u"Eb/G"_qs, u"Cm"_qs}
        << QStringList{u"A#"_qs, u"D#/G"_qs, u"Cm"_qs};
}

void TestMusicKey::chords()
{
    QFETCH(QString, key);
    QFETCH(int, shift);
    QFETCH(int, spelling);
    QFETCH(QStringList, chords);
    QFETCH(QStringList, shown);
    const SheetKey sheet(key, shift, 0, ChordSpelling(spelling));
    QStringList actual;
    for (const QString &chord : chords)
        actual << sheet.chord(chord);
    QCOMPARE(actual, shown);
}

// The shapes are the key as fingered, which is the written key raised by the shift and lowered by
// the capo. The long text names written key, sounding key, capo and shapes; the short one keeps
// only the sounding key and the capo.
void TestMusicKey::capo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("capo");
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("A, capo 2: G shapes")
        << u"A"_qs << 0 << 2 << u"G"_qs << u"キー A・カポ 2（G の形）"_qs << u"A・カポ 2"_qs
        << QStringList{u"A"_qs, u"D/F#"_qs, u"E7"_qs, u"F#m"_qs}
        << QStringList{u"G"_qs, u"C/E"_qs, u"D7"_qs, u"Em"_qs};
    // The chords move by 1 - 3 = -2 in all, so A is played as G while it sounds as Bb.
    QTest::newRow("A moved to Bb, capo 3: G shapes")
        << u"A"_qs << 1 << 3 << u"G"_qs << u"キー A → B♭・カポ 3（G の形）"_qs << u"B♭・カポ 3"_qs
        << QStringList{u"A"_qs, u"E"_qs}
        << QStringList{u"G"_qs, u"D"_qs};
    // The shapes decide the spelling, not the sounding key: D takes sharps although the sheet
    // sounds in Eb.
    QTest::newRow("Eb, capo 1: D shapes in sharps")
        << u"Eb"_qs << 0 << 1 << u"D"_qs << u"キー E♭・カポ 1（D の形）"_qs << u"E♭・カポ 1"_qs
        << QStringList{u"Eb"_qs, u"Bb"_qs, u"Cm"_qs, u"G#"_qs}
        << QStringList{u"D"_qs, u"A"_qs, u"Bm"_qs, u"G"_qs};
    QTest::newRow("C#m, capo 4: Am shapes")
        << u"C#m"_qs << 0 << 4 << u"Am"_qs << u"キー C♯m・カポ 4（Am の形）"_qs << u"C♯m・カポ 4"_qs
        << QStringList{u"C#m"_qs, u"G#7"_qs, u"E"_qs}
        << QStringList{u"Am"_qs, u"E7"_qs, u"C"_qs};
    QTest::newRow("G, capo 1: shapes in flats")
        << u"G"_qs << 0 << 1 << u"F#"_qs << u"キー G・カポ 1（F♯ の形）"_qs << u"G・カポ 1"_qs
        << QStringList{u"G"_qs, u"C"_qs}
        << QStringList{u"F#"_qs, u"B"_qs};
    QTest::newRow("C, capo 3: A shapes")
        << u"C"_qs << 0 << 3 << u"A"_qs << u"キー C・カポ 3（A の形）"_qs << u"C・カポ 3"_qs
        << QStringList{u"F"_qs, u"Bb"_qs}
        << QStringList{u"D"_qs, u"G"_qs};
    // Shift and capo cancel out, so the chords keep their pitch, but Bb still becomes A# because
    // the shapes are in D, a sharp key.
    QTest::newRow("capo taking back the key shift")
        << u"D"_qs << 7 << 7 << u"D"_qs << u"キー D → A・カポ 7（D の形）"_qs << u"A・カポ 7"_qs
        << QStringList{u"Bb"_qs, u"D/F#"_qs}
        << QStringList{u"A#"_qs, u"D/F#"_qs};
    // With no key to name, the long text gives only the capo, while the short one gives the shift,
    // 0. The chords still go down by 2, in sharps as for any moved sheet without a key.
    QTest::newRow("no key, capo 2")
        << u""_qs << 0 << 2 << u""_qs << u"カポ 2"_qs << u"キー 0・カポ 2"_qs
        << QStringList{u"A"_qs, u"Bb"_qs}
        << QStringList{u"G"_qs, u"G#"_qs};
    // A sheet without a key still says how it is moved.
    QTest::newRow("no key, no capo")
        << u""_qs << -3 << 0 << u""_qs << u"キー −3"_qs << u"キー −3"_qs
        << QStringList{u"A"_qs}
        << QStringList{u"F#"_qs};
    // Without a capo the shapes are the sounding key itself, and the long text leaves them out.
    QTest::newRow("key, no capo")
        << u"Gb"_qs << 2 << 0 << u"Ab"_qs << u"キー G♭ → A♭"_qs << u"A♭"_qs
        << QStringList{u"Gb"_qs, u"Db7"_qs}
        << QStringList{u"Ab"_qs, u"Eb7"_qs};
    // Out of range, as the reading rule reads it: no capo, never the nearest one.
    QTest::newRow("capo beyond 11 is none")
        << u"C"_qs << 0 << 40 << u"C"_qs << u"キー C"_qs << u"C"_qs
        << QStringList{u"C"_qs}
        << QStringList{u"C"_qs};
}

// The chords are checked along with the texts, so the key named on the sheet cannot drift from the
// chords printed below it.
void TestMusicKey::capo()
{
    QFETCH(QString, key);
    QFETCH(int, shift);
    QFETCH(int, capo);
    QFETCH(QString, shapes);
    QFETCH(QString, text);
    QFETCH(QString, shortText);
    QFETCH(QStringList, chords);
    QFETCH(QStringList, shown);
    const SheetKey sheet(key, shift, capo, ChordSpelling::Auto);
    QCOMPARE(sheet.shapes().chartName(), shapes);
    QCOMPARE(sheet.text(), text);
    QCOMPARE(sheet.shortText(), shortText);
    QStringList actual;
    for (const QString &chord : chords)
        actual << sheet.chord(chord);
    QCOMPARE(actual, shown);
}

void TestMusicKey::keyShiftRuleAndText()
{
    QCOMPARE(KeyShift::clamp(-20), -7);
    QCOMPARE(KeyShift::clamp(8), 7);
    // The low 32 bits of this value are all 0, so cutting it down to a 32-bit int before clamping
    // would give 0 instead of 7.
    QCOMPARE(KeyShift::clamp(qint64(1) << 40), 7);
    QCOMPARE(KeyShift::clamp(-3), -3);
    QCOMPARE(KeyShift::text(2), u"+2"_qs);
    QCOMPARE(KeyShift::text(-3), u"\u22123"_qs);
    QCOMPARE(KeyShift::text(0), u"0"_qs);
}

void TestMusicKey::lengthText()
{
    // Zero and negative lengths give an empty text. Minutes get a leading zero only after an hour:
    // 185 is 3:05, while 3725 is 3600 + 2 * 60 + 5 and gives 1:02:05.
    const QList<std::pair<int, QString>> cases{{0, {}},           {-5, {}},          {5, u"0:05"_qs},
                                               {185, u"3:05"_qs}, {2910, u"48:30"_qs}, {3600, u"1:00:00"_qs},
                                               {3725, u"1:02:05"_qs}};
    for (const auto &[seconds, text] : cases)
        QCOMPARE(SongLength::text(seconds), text);
}

void TestMusicKey::spellingSetting()
{
    for (const ChordSpelling spelling : {ChordSpelling::Auto, ChordSpelling::Sharp, ChordSpelling::Flat})
        QCOMPARE(ChordSpellingSetting::fromText(ChordSpellingSetting::toText(spelling)), spelling);
    QCOMPARE(ChordSpellingSetting::toText(ChordSpelling::Auto), u"auto"_qs);
    // The stored words are matched with their case, and a word that is not known reads as Auto
    // instead of failing.
    QCOMPARE(ChordSpellingSetting::fromText(u"Flat"), ChordSpelling::Auto);
    QCOMPARE(ChordSpellingSetting::fromText(u""), ChordSpelling::Auto);
}

// The layout spells every bar it lays out (a chord met twice is worked out once and shared), and
// with the chart's own spelling it is the layout as it always was.
void TestMusicKey::layoutSpellsEveryBar()
{
    // The first page has three lines: comment, bars and plain text. [nextpage] starts the second.
    // "A#" stands in all three so that the checks can tell chords, which are respelt, from words,
    // which are not.
    const QString source = u"{comment:A#}\n[A#|D#m7|G#/C][A#|A#]\nA# text\n[nextpage]\n[C#]"_qs;
    const QList<ChordSourceUtil::Page> flats = ChordSourceUtil::layoutSheet(source, 0, Accidentals::Flats);
    QCOMPARE(flats.size(), 2);
    QCOMPARE(flats[0][0].text, u"A#"_qs);
    // A bar has four places, and those without a chord stay empty.
    QCOMPARE(flats[0][1].bars[0], (ChordSourceUtil::Bar{u"Bb"_qs, u"Ebm7"_qs, u"Ab/C"_qs, {}}));
    QCOMPARE(flats[0][1].bars[1], (ChordSourceUtil::Bar{u"Bb"_qs, u"Bb"_qs, {}, {}}));
    QCOMPARE(flats[0][2].text, u"A# text"_qs);
    QCOMPARE(flats[1][0].bars[0][0], u"Db"_qs);
    // A line laid out by itself must equal the same line within the sheet, so both ways have to
    // follow the same spelling rules.
    QCOMPARE(ChordSourceUtil::layoutLine(u"[A#|D#m7|G#/C][A#|A#]", 0, Accidentals::Flats), flats[0][1]);
    // The shift of 2 makes chords move here, so this also shows that leaving the argument out
    // means AsWritten for moved sheets.
    QCOMPARE(ChordSourceUtil::layoutSheet(source, 2, Accidentals::AsWritten), ChordSourceUtil::layoutSheet(source, 2));
}

// This main creates no application object, so the code tested here has to work without one.
QTEST_APPLESS_MAIN(TestMusicKey)

#include "tst_music_key.moc"
