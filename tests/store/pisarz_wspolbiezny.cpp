// One workstation of several writing to one database at once, for the concurrency test and the
// server benchmark: a process of its own (not a thread) working through the program's own store
// (TGlAdoCn_mod, TGlAdoDs_mod, TdataWspolne) on the database of the program folder it is given.
// Each round it saves a transfer, saves two more in one transaction, clones the first (read,
// then saved as new), deletes one of the two and makes the next account of the shared owner
// its default one.
//
// Every failure is one line on standard output starting "failure:": the call that failed with
// the statements the store reported for it (a call failing unreported, or succeeding after a
// refused statement, is a failure as well); the last line sums up what it wrote:
//   summary writer=K rounds=N saved=S deleted=D defaults=W failures=F kept=1,5,9 gone=2
// kept: the keys of the rows it saved and expects to find; gone: the keys it deleted.
//   pisarz_wspolbiezny FOLDER --nr K --rundy N --wlasciciel ID1
// Exit code 0 when everything went through, 1 on any failure.
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

int g_bledy = 0;
QStringList g_zgloszone; // statements the store reported since the last call was checked

void blad(const QString& tekst)
{
    ++g_bledy;
    std::printf("failure: %s\n", tekst.toUtf8().constData());
    std::fflush(stdout);
}

// What the store refuses is kept for the line of the call it belongs to.
class Sprawozdawca : public StoreReporter {
public:
    void statementFailed(const StoreFailure& f) override
    {
        g_zgloszone << QStringLiteral("%1 - %2").arg(f.statement.simplified(), f.engineError.simplified());
    }
    void connectionFailed(const QString& message) override
    {
        g_zgloszone << message;
    }
};

// The engine's reason for a failed opening reaches only the log: kept for the connection's line.
bool g_ostrzezeniaDoLinii = false;
QtMessageHandler g_poprzedniHandler = nullptr;

void ostrzezenia(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst)
{
    if (g_ostrzezeniaDoLinii && typ == QtWarningMsg)
        g_zgloszone << tekst.simplified();
    g_poprzedniHandler(typ, kontekst, tekst);
}

// Readers report nothing and give an empty result whatever went wrong; asked again, the engine
// says whether the rows are there or why it cannot tell (a busy file).
QString przyczyna(TGlAdoDs_mod& ds, const QString& sql, const QVariantList& binds)
{
    auto q = ds.get_DataSet(sql, binds);
    if (!q)
        return QStringLiteral("not connected");
    if (!q->isActive() || !q->next())
        return q->lastError().text().simplified();
    return QStringLiteral("%1 rows there").arg(q->value(0).toLongLong());
}

// One line for a call that failed, with the statements the store reported for it; a call that
// failed without a word, or said it succeeded after a refused statement, is a failure too.
bool sprawdz(bool ok, const QString& wywolanie)
{
    const QStringList zgloszone = std::exchange(g_zgloszone, {});
    if (!ok)
        blad(wywolanie + QStringLiteral(": ")
             + (zgloszone.isEmpty() ? QStringLiteral("nothing reported by the store") : zgloszone.join(QStringLiteral("; "))));
    else if (!zgloszone.isEmpty())
        blad(wywolanie + QStringLiteral(" succeeded after: ") + zgloszone.join(QStringLiteral("; ")));
    return ok && zgloszone.isEmpty();
}

QString klucze(const QList<int>& lista)
{
    QStringList l;
    for (int k : lista)
        l << QString::number(k);
    return l.join(u',');
}

TPrzelew nowyPrzelew(int nr, int runda, int ktory)
{
    TPrzelew p;
    p.rodzaj_przelewu = 0;
    p.dost_nazwa = QStringLiteral("Odbiorca pisarza %1").arg(nr);
    p.tytulem = QStringLiteral("pisarz %1 runda %2 nr %3").arg(nr).arg(runda).arg(ktory);
    p.kwota_money = Money::fromRaw(qint64(nr) * 1000000 + runda * 100 + ktory);
    p.kwota = p.kwota_money.toString(2);
    p.waluta = QStringLiteral("PLN");
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    g_poprzedniHandler = qInstallMessageHandler(ostrzezenia);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("the program folder"));
    const QCommandLineOption nrOpt(QStringLiteral("nr"), QStringLiteral("this writer's number"), QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption rundyOpt(QStringLiteral("rundy"), QStringLiteral("rounds"), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption wlascicielOpt(QStringLiteral("wlasciciel"), QStringLiteral("ID1 of the shared contractor"),
                                           QStringLiteral("ID1"));
    parser.addOptions({nrOpt, rundyOpt, wlascicielOpt});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(wlascicielOpt)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    const ProgramFolder folder(parser.positionalArguments().first());
    const int nr = parser.value(nrOpt).toInt();
    const int rundy = parser.value(rundyOpt).toInt();
    const int wlasciciel = parser.value(wlascicielOpt).toInt();

    Sprawozdawca rep;
    QList<int> zostaja, usuniete;
    int zapisane = 0, przelaczenia = 0;
    int doRund = rundy; // none when there is nothing to work on
    {
        g_ostrzezeniaDoLinii = true;
        TGlAdoCn_mod cn(folder, &rep);
        g_ostrzezeniaDoLinii = false;
        if (!sprawdz(cn.jest_polaczenie(), QStringLiteral("connection to %1").arg(cn.sciezka_bazy())))
            doRund = 0;
        TGlAdoDs_mod ds(cn, &rep, folder);
        TUzytkownicy u;
        u.uz_login = QStringLiteral("pisarz%1").arg(nr);
        ds.set_zalogowany(u);
        TdataWspolne dw(ds);

        QList<TRachBank> konta;
        if (doRund > 0) {
            dw.get_rachbank_where(konta, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                                  TdataWspolne::RachunkiKontrahentow, {wlasciciel});
            if (konta.size() < 2)
                g_zgloszone << przyczyna(ds, QStringLiteral("SELECT COUNT(*) FROM tb_rachbank WHERE rach_kontrah_id = ?"), {wlasciciel});
            if (!sprawdz(konta.size() >= 2, QStringLiteral("accounts of contractor %1 (%2 read)").arg(wlasciciel).arg(konta.size())))
                doRund = 0;
        }

        for (int runda = 1; runda <= doRund; ++runda) {
            const QString wRundzie = QStringLiteral(" round %1").arg(runda);
            // One on its own.
            TPrzelew jeden = nowyPrzelew(nr, runda, 1);
            if (sprawdz(dw.save_przelew_data(jeden) && jeden.nr_id > 0, QStringLiteral("save_przelew_data") + wRundzie)) {
                zostaja << jeden.nr_id;
                ++zapisane;
            }

            // Two together.
            QList<TPrzelew> dwa{nowyPrzelew(nr, runda, 2), nowyPrzelew(nr, runda, 3)};
            if (sprawdz(dw.save_przelewy_data(dwa) && dwa[0].nr_id > 0 && dwa[1].nr_id > 0,
                        QStringLiteral("save_przelewy_data") + wRundzie)) {
                zostaja << dwa[0].nr_id << dwa[1].nr_id;
                zapisane += 2;
            }

            // A clone of the first, as the list's "Klonuj" makes one: read back, saved as new.
            if (jeden.nr_id > 0) {
                TPrzelew kopia = dw.get_przelew_for_id(jeden.nr_id);
                const bool przeczytany = kopia.nr_id == jeden.nr_id && kopia.tytulem == jeden.tytulem;
                if (!przeczytany)
                    g_zgloszone << przyczyna(ds, QStringLiteral("SELECT COUNT(*) FROM kartoteka WHERE nr_id = ?"), {jeden.nr_id});
                if (sprawdz(przeczytany,
                            QStringLiteral("get_przelew_for_id %1 (read back key %2, \"%3\")")
                                    .arg(jeden.nr_id).arg(kopia.nr_id).arg(kopia.tytulem) + wRundzie)) {
                    kopia.nr_id = 0;
                    if (sprawdz(dw.save_przelew_data(kopia) && kopia.nr_id > 0,
                                QStringLiteral("save_przelew_data (clone of %1)").arg(jeden.nr_id) + wRundzie)) {
                        zostaja << kopia.nr_id;
                        ++zapisane;
                    }
                }
            }

            // One of its own goes.
            if (dwa[1].nr_id > 0
                && sprawdz(dw.del_przelew_data(dwa[1].nr_id), QStringLiteral("del_przelew_data %1").arg(dwa[1].nr_id) + wRundzie)) {
                zostaja.removeOne(dwa[1].nr_id);
                usuniete << dwa[1].nr_id;
            }

            // The shared owner's default moves on; the writers start on different accounts.
            const TRachBank& konto = konta.at((nr + runda) % konta.size());
            if (sprawdz(dw.set_rachbank_domyslny(konto.rach_id, wlasciciel, TdataWspolne::RachunkiKontrahentow),
                        QStringLiteral("set_rachbank_domyslny %1").arg(konto.rach_id) + wRundzie))
                ++przelaczenia;
        }
    }
    sprawdz(true, QStringLiteral("closing"));

    std::printf("summary writer=%d rounds=%d saved=%d deleted=%d defaults=%d failures=%d kept=%s gone=%s\n", nr, rundy,
                zapisane, int(usuniete.size()), przelaczenia, g_bledy, klucze(zostaja).toLatin1().constData(),
                klucze(usuniete).toLatin1().constData());
    std::fflush(stdout);
    return g_bledy == 0 ? 0 : 1;
}
