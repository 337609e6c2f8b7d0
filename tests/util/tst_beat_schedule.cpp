#include "util/beat_schedule.h"

#include <QTest>

#include <cmath>

class TestBeatSchedule : public QObject
{
    Q_OBJECT

private slots:
    void beatsPerBar_data()
    {
        QTest::addColumn<QString>("timeSignature");
        QTest::addColumn<int>("beats");
        QTest::newRow("unknown is 4/4") << QString() << 4;
        QTest::newRow("4/4") << u"4/4"_qs << 4;
        QTest::newRow("3/4") << u"3/4"_qs << 3;
        QTest::newRow("2/2") << u"2/2"_qs << 2;
        QTest::newRow("5/4") << u"5/4"_qs << 5;
        QTest::newRow("7/8 counts eighths") << u"7/8"_qs << 7;
        QTest::newRow("3/8 counts eighths") << u"3/8"_qs << 3;
        QTest::newRow("6/8 dotted quarters") << u"6/8"_qs << 2;
        QTest::newRow("9/8 dotted quarters") << u"9/8"_qs << 3;
        QTest::newRow("12/8 dotted quarters") << u"12/8"_qs << 4;
        QTest::newRow("spaces") << u" 3 / 4 "_qs << 3;
        QTest::newRow("no denominator") << u"3"_qs << 4;
        QTest::newRow("words") << u"waltz"_qs << 4;
        QTest::newRow("zero") << u"0/4"_qs << 4;
        QTest::newRow("three parts") << u"3/4/4"_qs << 4;
    }

    void beatsPerBar()
    {
        QFETCH(QString, timeSignature);
        QFETCH(int, beats);
        QCOMPARE(BeatSchedule::beatsPerBar(timeSignature), beats);
    }

    // The beat due at a time and the time of a beat agree at every millisecond around each beat,
    // at tempos that divide a minute evenly and at those that do not.
    void beatAtAndDueAgree_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::newRow("60") << 60;
        QTest::newRow("120") << 120;
        QTest::newRow("180") << 180;
        QTest::newRow("97") << 97;
        QTest::newRow("300") << 300;
        QTest::newRow("20") << 20;
    }

    void beatAtAndDueAgree()
    {
        QFETCH(int, tempo);
        const BeatSchedule schedule(tempo, 4, 5000);
        QCOMPARE(schedule.beatAt(4999), -1);
        QCOMPARE(schedule.beatAt(5000), 0);
        for (qint64 beat = 1; beat < 500; ++beat) {
            const qint64 due = schedule.dueMs(beat);
            QCOMPARE(schedule.beatAt(due), beat);
            QCOMPARE(schedule.beatAt(due - 1), beat - 1);
            QVERIFY(due >= schedule.idealMs(beat) && due < schedule.idealMs(beat) + 1);
        }
    }

    void accents_data()
    {
        QTest::addColumn<QString>("timeSignature");
        QTest::addColumn<QList<bool>>("accents");
        QTest::newRow("3/4") << u"3/4"_qs << QList<bool>{true, false, false, true, false, false, true};
        QTest::newRow("6/8") << u"6/8"_qs << QList<bool>{true, false, true, false, true};
        QTest::newRow("none") << QString() << QList<bool>{true, false, false, false, true};
    }

    void accents()
    {
        QFETCH(QString, timeSignature);
        QFETCH(QList<bool>, accents);
        const BeatSchedule schedule(120, BeatSchedule::beatsPerBar(timeSignature), 0);
        for (qsizetype beat = 0; beat < accents.size(); ++beat)
            QCOMPARE(schedule.isAccent(beat), accents[beat]);
    }

    // Ten minutes of beats stay on the ideal times, at tempos whose beats fall between whole
    // milliseconds: every beat is due within a millisecond after its ideal time, and the beat found
    // a millisecond before that is still the one before it, to the last beat.
    void noDriftOverTenMinutes_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::newRow("133") << 133;
        QTest::newRow("97") << 97;
        QTest::newRow("293") << 293;
        QTest::newRow("21") << 21;
    }

    void noDriftOverTenMinutes()
    {
        QFETCH(int, tempo);
        const qint64 start = 123;
        const BeatSchedule schedule(tempo, 4, start);
        const qint64 lastBeat = schedule.beatAt(start + 10 * 60 * 1000);
        QCOMPARE(lastBeat, 10 * tempo);
        for (qint64 beat = 1; beat <= lastBeat; ++beat) {
            // Its ideal time, worked out here in whole numbers: start + beat × 60 000 / tempo.
            const qint64 whole = start + beat * 60000 / tempo;
            const bool between = beat * 60000 % tempo != 0;
            const qint64 due = between ? whole + 1 : whole;
            QCOMPARE(schedule.dueMs(beat), due);
            QVERIFY(std::abs(double(due) - schedule.idealMs(beat)) < 1.0);
            QCOMPARE(schedule.beatAt(due), beat);
            QCOMPARE(schedule.beatAt(due - 1), beat - 1);
        }
    }

    void noTempoNoBeats()
    {
        const BeatSchedule schedule(0, 4, 0);
        QVERIFY(!schedule.isValid());
        QCOMPARE(schedule.beatAt(100000), -1);
        QVERIFY(!BeatSchedule().isValid());
    }
};

QTEST_APPLESS_MAIN(TestBeatSchedule)
#include "tst_beat_schedule.moc"
