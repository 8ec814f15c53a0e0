// Import of contractors and own companies from a database of program version 1.2: every old
// row becomes a new party with a new key and its accounts become account rows.
#include "dw_ops.h"

#include "legacysource.h"

#include "domain/texthelpers.h"

namespace {

// The columns of the old kontrach that the import reads.
const QStringList& kolumnyKontrahenta12()
{
    static const QStringList cols{
        QStringLiteral("ID1"), QStringLiteral("id"), QStringLiteral("aktywny"), QStringLiteral("skrot"),
        QStringLiteral("nazwa"), QStringLiteral("Kraj"), QStringLiteral("Miejscowosc"), QStringLiteral("gmina"),
        QStringLiteral("ulica"), QStringLiteral("numerDomu"), QStringLiteral("numerMieszk"), QStringLiteral("kod"),
        QStringLiteral("poczta"), QStringLiteral("Telefon1"), QStringLiteral("Telefon2"), QStringLiteral("Telefax"),
        QStringLiteral("Telex"), QStringLiteral("email"), QStringLiteral("W_banku1"), QStringLiteral("nr_banku"),
        QStringLiteral("lk"), QStringLiteral("Rachunek1"), QStringLiteral("rezerwa2"), QStringLiteral("W_banku2"),
        QStringLiteral("Rachunek2"), QStringLiteral("PlatnikVAT"), QStringLiteral("naglowek"),
        QStringLiteral("nazwisko"), QStringLiteral("imie"), QStringLiteral("pracownik"), QStringLiteral("typ"),
        QStringLiteral("nip"), QStringLiteral("pesel"), QStringLiteral("Regon"), QStringLiteral("zaufanie"),
        QStringLiteral("notatki"), QStringLiteral("klienturzad"), QStringLiteral("czypracownik"),
        QStringLiteral("www"), QStringLiteral("imienazwiskoosoba1"), QStringLiteral("imienazwiskoosoba2"),
        QStringLiteral("telefonosoba1"), QStringLiteral("telefonosoba2"), QStringLiteral("emailosoba1"),
        QStringLiteral("emailosoba2"), QStringLiteral("lk2"), QStringLiteral("nr_banku2"),
        QStringLiteral("domyslnekonto"),
    };
    return cols;
}

// The old my has the 46 columns of the current one.
QStringList kolumnyFirmy12()
{
    QStringList cols;
    for (const auto& c : dw::my())
        cols << c.name;
    return cols;
}

// The account fields joined into one formatted number, the house and flat number appended to
// the street.
void przygotuj(TPrzKth& k)
{
    k.Rachunek1 = formatuj_rachunek(k.lk + k.nr_banku + k.Rachunek1, 0);
    k.Rachunek2 = formatuj_rachunek(k.lk2 + k.nr_banku2 + k.Rachunek2, 0);
    k.ulica += u' ' + k.numerDomu;
    if (!k.numerMieszk.trimmed().isEmpty())
        k.ulica += u'/' + k.numerMieszk;
}

} // namespace

int TdataWspolne::importuj_kontrahentow_12(const QString& sciezka)
{
    auto zrodlo = openLegacySource(sciezka);
    return zrodlo ? importuj_12(*zrodlo, false) : -1;
}

int TdataWspolne::importuj_firmy_12(const QString& sciezka)
{
    auto zrodlo = openLegacySource(sciezka);
    return zrodlo ? importuj_12(*zrodlo, true) : -1;
}

int TdataWspolne::importuj_kontrahentow_12(LegacyRowSource& zrodlo)
{
    return importuj_12(zrodlo, false);
}

int TdataWspolne::importuj_firmy_12(LegacyRowSource& zrodlo)
{
    return importuj_12(zrodlo, true);
}

int TdataWspolne::importuj_12(LegacyRowSource& zrodlo, bool firmy)
{
    const auto wiersze = firmy ? zrodlo.rows(QStringLiteral("my"), kolumnyFirmy12())
                               : zrodlo.rows(QStringLiteral("kontrach"), kolumnyKontrahenta12());
    if (!wiersze)
        return -1;
    const dw::Cols<TPrzKth>& cols = firmy ? dw::my() : dw::kontrach();
    const int zestaw = firmy ? RachunkiFirm : RachunkiKontrahentow;

    // All or nothing: a failure halfway must not leave half of the old parties behind.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return -1;
    int ile = 0;
    for (const QVariantMap& wiersz : *wiersze) {
        TPrzKth k;
        dw::readMap(k, cols, wiersz);
        przygotuj(k);
        if (!firmy)
            k.id_old = k.ID1;
        k.ID1 = 0;
        if (!(firmy ? save_my_data(k) : save_przkth_data(k)))
            return -1;

        const struct {
            const QString& bank;
            const QString& rachunek;
            int domyslnekonto;
        } konta[] = {{k.W_banku1, k.Rachunek1, 0}, {k.W_banku2, k.Rachunek2, 1}};
        for (const auto& konto : konta) {
            if (konto.bank.trimmed().isEmpty() && konto.rachunek.trimmed().isEmpty())
                continue;
            TRachBank r;
            r.rach_kontrah_id = k.ID1;
            r.rach_wbanku = konto.bank;
            r.rach_rachunek = konto.rachunek;
            r.rach_domyslny = k.domyslnekonto == konto.domyslnekonto ? 1 : 0;
            if (!save_rachbank_data(r, zestaw))
                return -1;
        }
        ++ile;
    }
    if (!tx.commit())
        return -1;
    return ile;
}
