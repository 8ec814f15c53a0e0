// Amounts in words and digit words per call, over a spread of amounts from grosze to millions.
#include "harness.h"

#include "domain/money.h"
#include "domain/slownie.h"

#include <QCoreApplication>

#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int n = 200000;
    std::vector<Money> kwoty;
    kwoty.reserve(n);
    qint64 raw = 12345;
    for (int i = 0; i < n; ++i) {
        raw = (raw * 6364136223846793005LL + 1442695040888963407LL) & 0xFFFFFFFFFFLL; // up to ~110 mln zł
        kwoty.push_back(Money::fromRaw(raw));
    }

    volatile qsizetype sink = 0;
    const double slowaMs = bench::timeMs([&] {
        for (const Money& k : kwoty)
            sink = sink + kwota_slownie(k).size();
    });
    bench::report("kwota_slownie", slowaMs * 1e6 / n, "ns/call");

    const double cyfryMs = bench::timeMs([&] {
        for (const Money& k : kwoty)
            sink = sink + kwota_cyframi_slownie(0, k).size();
    });
    bench::report("kwota_cyframi_slownie", cyfryMs * 1e6 / n, "ns/call");
    return 0;
}
