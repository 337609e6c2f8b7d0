#pragma once

// Small pieces every benchmark uses: stop with a reason, the median of a few runs, the process's
// processor time, and a typical chord sheet.

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// A benchmark that cannot measure what it should stops at once, saying why, so that `make bench`
// never prints a figure for work that failed.
[[noreturn]] inline void fail(const QString &what)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program.isEmpty() ? QStringLiteral("bench") : program),
                 qUtf8Printable(what));
    std::exit(1);
}

[[noreturn]] inline void fail(const char *what)
{
    fail(QString::fromUtf8(what));
}

[[noreturn]] inline void fail(const std::string &what)
{
    fail(QString::fromStdString(what));
}

// The median of the runs (the upper one of an even count), 0 for none: one slow run on a busy
// machine does not move it.
template<typename Values>
double median(Values values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A chord sheet of about 1.5 KB as songs in a working library look: a comment, bar rows, Japanese
// and Latin text lines and a page break every seven lines. `lyric` is the text line, with %1 for
// its number, so that a format's benchmark can add the characters it must quote.
inline QString typicalSheet(int index, const QString &lyric = QStringLiteral("夜空に歌う la la line %1"))
{
    QString source;
    source += QStringLiteral("{comment: イントロ %1}\n").arg(index);
    for (int line = 0; source.size() < 1500; ++line) {
        if (line % 7 == 6)
            source += QStringLiteral("[nextpage]\n");
        source += QStringLiteral("[C|G|Am|F][Dm7||G7|][Em|Am|F|G]\n");
        source += lyric.arg(line) + QLatin1Char('\n');
    }
    return source;
}

// Processor seconds this process has used, user and system: an idle figure is this over the wall
// time that passed.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), 0 when it cannot be read.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}
