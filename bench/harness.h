// Benchmark harness: time a piece of work and print one line per figure,
//   bench <name> <value> <unit>
// followed, where there is a baseline measured in the same run, by
//   baseline <value> <unit> ratio <r>
#pragma once

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <functional>

namespace bench {

inline double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t.empty() ? 0 : t[t.size() / 2];
}

// Median of `runs` timings of fn, in milliseconds.
inline double timeMs(const std::function<void()>& fn, int runs = 5)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(std::move(t));
}

inline void report(const char* name, double value, const char* unit)
{
    std::printf("bench %s %.4g %s\n", name, value, unit);
    std::fflush(stdout);
}

inline void reportWithBaseline(const char* name, double value, double baseline, const char* unit)
{
    report(name, value, unit);
    std::printf("baseline %.4g %s ratio %.3g\n", baseline, unit, baseline > 0 ? value / baseline : 0.0);
    std::fflush(stdout);
}

// Peak resident memory of this process so far, in MB (Linux).
inline double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace bench
