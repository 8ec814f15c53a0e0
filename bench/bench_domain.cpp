// Domain helpers per call: amounts parsed, formatted; account numbers checked as typed.
#include "harness.h"

#include "datagen.h"
#include "domain/money.h"
#include "domain/nrb.h"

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
    // Total milliseconds × 1e6 / n gives nanoseconds per call.
    bench::report("money_parse", parseMs * 1e6 / n, "ns/call");
    const double fmtMs = bench::timeMs([&] {
        for (int i = 0; i < n; ++i)
            sink = sink + Money::fromRaw(12345678 + i).toString(2).size();
    });
    bench::report("money_format", fmtMs * 1e6 / n, "ns/call");

    // Accounts as users type them: mostly grouped with blanks, some with "PL", a few foreign.
    QRandomGenerator rng(benchdata::Ziarno);
    QStringList rachunki;
    for (int i = 0; i < 1000; ++i) {
        const QString nrb = benchdata::losowyNrb(rng);
        // Every tenth account gets the "PL" prefix, 100 in all. The foreign number takes i ≡ 1
        // (mod 25), 40 in all; the two conditions never meet, since one needs i ≡ 1 and the other
        // i ≡ 0 modulo 5.
        if (i % 10 == 0)
            rachunki << QStringLiteral("PL") + nrb;
        else if (i % 25 == 1)
            rachunki << QStringLiteral("DE89 3704 0044 0532 0130 00");
        else
            rachunki << benchdata::nrbWGrupach(nrb);
    }
    int poprawne = 0;
    const double checkMs = bench::timeMs([&] {
        for (int i = 0; i < n; ++i)
            poprawne += sprawdz_rachunek(rachunki.at(i % rachunki.size())).poprawny();
    });
    // The count of valid accounts is folded into the volatile sink so the checks count as used.
    sink = sink + poprawne;
    // Milliseconds × 1e3 / n gives microseconds per call.
    bench::report("nrb_check", checkMs * 1e3 / n, "us/call");
    return 0;
}
