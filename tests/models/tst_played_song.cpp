/*
 * Builds songs and playlist entries in memory and compares the Japanese texts made from them,
 * character by character, with fixed strings. The largest test is table-driven: each row gives the
 * stored values of a song and an entry, then the shift, capo and four texts expected from them.
 * The remaining tests build their own songs for set rows and total lengths, notes, and ChordPro
 * export. Running through them all is one rule: a stored value out of range is held at a limit,
 * cut, replaced by the song's own value or left out, and is not shown as stored.
 */
#include "models/played_song.h"
#include "models/playlist_entry.h"
#include "services/chordpro_service.h"
#include "util/chordpro.h"

#include <QTest>

// What a sheet, a next-song line, a running-order row and an export show of one song at one place,
// worked out by PlayedSong from the song, the entry and the spelling.
class TestPlayedSong : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with whatASheetShows by the _data suffix and runs that slot once per row.
    // The first seven columns are input, the last six the expected results. Values must be
    // streamed in column order and in the exact column type, which is why the shifts are wrapped
    // in qint64.
    void whatASheetShows_data()
    {
        QTest::addColumn<QString>("musicKey");
        QTest::addColumn<qint64>("storedShift");
        QTest::addColumn<int>("songCapo");
        // −1 leaves the choice to the song's capo, while 0 is a real choice: no capo here,
        // whatever the song says.
        QTest::addColumn<int>("entryCapo");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("capo");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("compactHeading");
        const QString none;
        const QString tt = QStringLiteral("auto");
        QTest::newRow("moved") << "G" << qint64(2) << 0 << -1 << 0 << none << tt
                               << 2 << 0 << "G → A" << "A" << "キー G → A" << "G → A";
        // A stored shift is clamped to ±7, not wrapped by octave: +9 plays as +7, so G gives D,
        // where nine semitones up would give E.
        QTest::newRow("stored +9 held at +7") << "G" << qint64(9) << 0 << -1 << 0 << none << tt
                                              << 7 << 0 << "G → D" << "D" << "キー G → D" << "G → D";
        QTest::newRow("stored −9 held at −7") << "G" << qint64(-9) << 0 << -1 << 0 << none << tt
                                              << -7 << 0 << "G → C" << "C" << "キー G → C" << "G → C";
        QTest::newRow("no key, moved") << none << qint64(5) << 0 << -1 << 0 << none << tt
                                       << 5 << 0 << "キー +5" << "キー +5" << "キー +5" << "キー +5";
        QTest::newRow("no key, stored −9") << none << qint64(-9) << 0 << -1 << 0 << none << tt
                                           << -7 << 0 << "キー −7" << "キー −7" << "キー −7" << "キー −7";
        // With no key and no shift the key texts still say "キー 0", but both headings drop it and
        // show the capo alone.
        QTest::newRow("no key, not moved, capo") << none << qint64(0) << 3 << -1 << 0 << none << tt
                                                 << 0 << 3 << "キー 0" << "キー 0・カポ 3" << "カポ 3" << "カポ 3";
        QTest::newRow("no key, moved, entry's capo") << none << qint64(2) << 0 << 3 << 0 << none << tt
                                                     << 2 << 3 << "キー +2" << "キー +2・カポ 3" << "キー +2・カポ 3"
                                                     << "キー +2・カポ 3";
        // The shape is the sounding key lowered by the capo: G moved by 2 sounds as A, and A less
        // 2 frets is fingered as G. Only the full heading names the shape.
        QTest::newRow("song's capo") << "G" << qint64(2) << 2 << -1 << 0 << none << tt
                                     << 2 << 2 << "G → A" << "A・カポ 2" << "キー G → A・カポ 2（G の形）" << "G → A・カポ 2";
        QTest::newRow("entry's capo over the song's") << "G" << qint64(2) << 2 << 4 << 0 << none << tt
                                                      << 2 << 4 << "G → A" << "A・カポ 4" << "キー G → A・カポ 4（F の形）"
                                                      << "G → A・カポ 4";
        // Guards the difference between 0 and −1: treating 0 as "not set" would bring back the
        // song's capo 2.
        QTest::newRow("entry without capo over the song's") << "G" << qint64(2) << 2 << 0 << 0 << none << tt
                                                            << 2 << 0 << "G → A" << "A" << "キー G → A" << "G → A";
        QTest::newRow("song's capo 99: none") << "G" << qint64(0) << 99 << -1 << 0 << none << tt
                                              << 0 << 0 << "G" << "G" << "キー G" << "G";
        QTest::newRow("song's capo −3: none") << "G" << qint64(0) << -3 << -1 << 0 << none << tt
                                              << 0 << 0 << "G" << "G" << "キー G" << "G";
        // An entry's capo out of range counts as not set, so the song's 2 applies; it is neither
        // clamped nor read as no capo.
        QTest::newRow("entry's capo 99: the song's") << "G" << qint64(0) << 2 << 99 << 0 << none << tt
                                                     << 0 << 2 << "G" << "G・カポ 2" << "キー G・カポ 2（F の形）"
                                                     << "G・カポ 2";
        QTest::newRow("entry's capo 12: the song's, none") << "G" << qint64(0) << 0 << 12 << 0 << none << tt
                                                           << 0 << 0 << "G" << "G" << "キー G" << "G";
        QTest::newRow("tempo and time") << "G" << qint64(0) << 0 << -1 << 120 << "6/8" << tt
                                        << 0 << 0 << "G" << "G" << "キー G・テンポ 120・6/8" << "G・テンポ 120・6/8";
        QTest::newRow("tempo 99999 and 0/0: not known") << "G" << qint64(0) << 0 << -1 << 99999 << "0/0" << tt
                                                        << 0 << 0 << "G" << "G" << "キー G" << "G";
        // A key that cannot be parsed reads exactly like a missing one, so only the shift is
        // shown.
        QTest::newRow("key zz: not known") << "zz" << qint64(3) << 0 << -1 << 0 << none << tt
                                           << 3 << 0 << "キー +3" << "キー +3" << "キー +3" << "キー +3";
        // F raised by one semitone can be F♯ with six sharps or G♭ with six flats; this row fixes
        // which one the automatic spelling takes, and the next row forces the other.
        QTest::newRow("auto spelling") << "F" << qint64(1) << 0 << -1 << 0 << none << tt
                                       << 1 << 0 << "F → F♯" << "F♯" << "キー F → F♯" << "F → F♯";
        QTest::newRow("flats") << "F" << qint64(1) << 0 << -1 << 0 << none << "flat"
                               << 1 << 0 << "F → G♭" << "G♭" << "キー F → G♭" << "F → G♭";
        // The spelling setting applies even when nothing is moved: a stored Bb is shown as A♯.
        QTest::newRow("sharps") << "Bb" << qint64(0) << 1 << -1 << 0 << none << "sharp"
                                << 0 << 1 << "A♯" << "A♯・カポ 1" << "キー A♯・カポ 1（A の形）" << "A♯・カポ 1";
        QTest::newRow("minor, moved") << "Am" << qint64(3) << 0 << -1 << 0 << none << tt
                                      << 3 << 0 << "Am → Cm" << "Cm" << "キー Am → Cm" << "Am → Cm";
    }

    void whatASheetShows()
    {
        QFETCH(QString, musicKey);
        QFETCH(qint64, storedShift);
        QFETCH(int, songCapo);
        QFETCH(int, entryCapo);
        QFETCH(int, tempo);
        QFETCH(QString, time);
        QFETCH(QString, spelling);
        Song song{"s", "S", {}, {}, 1};
        song.musicKey = musicKey;
        song.capo = songCapo;
        song.tempo = tempo;
        song.timeSignature = time;
        const RelateSongToPlaylist entry{"s", "p", storedShift, 1, {}, entryCapo};
        const PlayedSong played(song, entry, ChordSpellingSetting::fromText(spelling));
        // QTEST finds the expected value by column name, so these strings must match those given
        // to addColumn.
        QTEST(played.keyShift(), "shift");
        QTEST(played.capo(), "capo");
        QTEST(played.keyText(), "keyText");
        QTEST(played.shortText(), "shortText");
        QTEST(played.heading(), "heading");
        QTEST(played.compactHeading(), "compactHeading");
        // The same song and entry through the set-list record read the same.
        const PlayedSong fromEntry = PlaylistEntry{entry, song}.played(ChordSpellingSetting::fromText(spelling));
        QCOMPARE(fromEntry.heading(), played.heading());
        // No column covers detailText, so here it is only checked to be equal by both routes.
        QCOMPARE(fromEntry.detailText(), played.detailText());
    }

    // A row of the set: key, capo and length; and the set's total, in one wording, saying how many
    // lengths are not known (one out of range among them).
    void anEntrysRowAndTheSetsLength()
    {
        PlaylistEntry known;
        known.song = Song{"a", "A", {}, {}, 1};
        known.song.musicKey = "G";
        known.song.lengthSeconds = 225;
        known.entry = RelateSongToPlaylist{"a", "p", 2, 3, "サビでカット", 2};
        const PlayedSong knownPlayed = known.played(ChordSpelling::Auto);
        QCOMPARE(knownPlayed.detailText(), QStringLiteral("G → A・カポ 2・3:45"));
        QCOMPARE(knownPlayed.note(), QStringLiteral("サビでカット"));
        PlaylistEntry bare;
        // The entry is left at its defaults and the song has neither key nor length, yet the row
        // still reads "キー 0" rather than being empty.
        bare.song = Song{"b", "B", {}, {}, 2};
        const PlayedSong barePlayed = bare.played(ChordSpelling::Auto);
        QCOMPARE(barePlayed.detailText(), QStringLiteral("キー 0"));
        PlaylistEntry longOne = known;
        longOne.song.lengthSeconds = 3400;
        PlaylistEntry tooLong = known;
        tooLong.song.lengthSeconds = 2147483647;
        const PlayedSong tooLongPlayed = tooLong.played(ChordSpelling::Auto);
        QCOMPARE(tooLongPlayed.lengthText(), QString());
        QCOMPARE(tooLongPlayed.detailText(), QStringLiteral("G → A・カポ 2"));

        QCOMPARE(PlayedSong::totalLengthText({}), QString());
        // When no length in the set is known the total is empty, not zero.
        QCOMPARE(PlayedSong::totalLengthText({barePlayed}), QString());
        QCOMPARE(PlayedSong::totalLengthText({knownPlayed, knownPlayed}), QStringLiteral("合計 7:30"));
        // 225 + 3400 = 3625 seconds, which is 1:00:25 and so also covers the hours format. The two
        // songs left out are the one without a length and the one whose length is out of range.
        QCOMPARE(PlayedSong::totalLengthText({knownPlayed, barePlayed, longOne.played(ChordSpelling::Auto), tooLongPlayed}),
                 QStringLiteral("合計 1:00:25（長さ不明の 2 曲を除く）"));
    }

    // A note is read on one line (a line break would push the sheet's key line away), and cut at
    // 100 characters.
    void anEntrysNoteIsReadOnOneLine()
    {
        const Song song{"s", "S", {}, {}, 1};
        const PlayedSong played(song, RelateSongToPlaylist{"s", "p", 0, 1, "サビ\nカット", -1}, ChordSpelling::Auto);
        QCOMPARE(played.note(), QStringLiteral("サビ カット"));
        // The cut is plain: 120 characters become the first 100, with no ellipsis added.
        const PlayedSong cut(song, RelateSongToPlaylist{"s", "p", 0, 1, QString(120, u'x'), -1}, ChordSpelling::Auto);
        QCOMPARE(cut.note(), QString(100, u'x'));
    }

    // A ChordPro file writes what the sheet shows: a value out of range is not known, not written.
    void anExportWritesNoValueOutOfRange()
    {
        Song song{"s", "Hand edited", {}, "[C]", 1};
        song.musicKey = "zz";
        song.capo = 99;
        song.tempo = 99999;
        song.timeSignature = "0/0";
        song.lengthSeconds = -1;
        const QString written = ChordPro::write(ChordProService::toChordPro(song));
        // The names are searched with their opening brace and without a colon, so a directive is
        // caught whatever value follows it.
        for (const char *directive : {"{key", "{capo", "{tempo", "{time", "{duration"})
            QVERIFY2(!written.contains(QLatin1String(directive)), qPrintable(written));
        // An entry's capo out of range plays the song's own.
        song.capo = 3;
        QVERIFY(ChordPro::write(ChordProService::toChordPro(song, 99)).contains(QStringLiteral("{capo: 3}")));
        // An entry's capo within range wins over the song's 3.
        QVERIFY(ChordPro::write(ChordProService::toChordPro(song, 5)).contains(QStringLiteral("{capo: 5}")));
    }
};

QTEST_GUILESS_MAIN(TestPlayedSong)
#include "tst_played_song.moc"
