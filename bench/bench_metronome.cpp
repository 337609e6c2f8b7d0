// The beat light's schedule over ten minutes, on a simulated steady clock (no GUI):
//   metronome_drift_ms  the largest distance between the time a beat is shown and its ideal time
//                       (start + n × 60 000 / tempo) in the last minute of ten, the frames coming
//                       every 16–17 ms with up to 8 ms of slack each, as a busy machine gives them.
//                       The frame a beat waits for is no drift: what is measured is the beat's due
//                       time against the ideal, which a schedule that adds intervals loses.
#include "util/beat_schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

int main()
{
    std::mt19937 random(26);
    std::uniform_real_distribution<double> slack(0.0, 8.0);
    double worst = 0;
    for (const int tempo : {60, 97, 120, 133, 180, 240}) {
        const BeatSchedule schedule(tempo, 4, 1000);
        const qint64 end = 1000 + 10 * 60 * 1000;
        qint64 shown = -1;
        double frame = 1000;
        while (frame < end) {
            frame += 1000.0 / 60.0 + slack(random);
            const qint64 due = schedule.beatAt(qint64(frame));
            if (due == shown)
                continue;
            shown = due;
            if (frame < end - 60 * 1000)
                continue;
            worst = std::max(worst, std::abs(double(schedule.dueMs(due)) - schedule.idealMs(due)));
        }
    }
    std::printf("metronome_drift_ms %.3f\n", worst);
    return 0;
}
