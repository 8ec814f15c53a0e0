// Domain helpers per call: amounts parsed, formatted.
#include "harness.h"

#include "domain/money.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int n = 200000;
    volatile qint64 sink = 0;
    const double parseMs = bench::timeMs([&] {
        for (int i = 0; i < n; ++i)
            sink = sink + Money::parse(u"1 234,56")->raw();
    });
    bench::report("money_parse", parseMs * 1e6 / n, "ns/call");
    const double fmtMs = bench::timeMs([&] {
        for (int i = 0; i < n; ++i)
            sink = sink + Money::fromRaw(12345678 + i).toString(2).size();
    });
    bench::report("money_format", fmtMs * 1e6 / n, "ns/call");
    return 0;
}
