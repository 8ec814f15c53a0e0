// What the main window shows at a glance: the received invoices coming due and the transfers
// still to be approved or sent. Rows are read and added up here rather than summed in SQL, so
// that both engines give the same money whatever their sums' types.
#include "dw_ops.h"

namespace {

// Trims, drops a leading "PL" in any case and keeps only digits, so " pl 123-456-78-90" becomes
// "1234567890".
QString cyfry_nip(const QString& tekst)
{
    QString t = tekst.trimmed();
    if (t.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        t = t.mid(2);
    QString wynik;
    for (QChar c : t)
        if (c.isDigit())
            wynik.append(c);
    return wynik;
}

// A blank currency counts as złoty.
bool zlotowki(const QString& waluta)
{
    const QString w = waluta.trimmed().toUpper();
    return w.isEmpty() || w == QLatin1String("PLN");
}

} // namespace

bool TdataWspolne::get_stan_pulpitu(StanPulpitu& stan, const QDate& dzis)
{
    // Every failure below leaves stan empty, so a caller never shows half a count.
    stan = {};
    {
        const QString sql = QStringLiteral("SELECT fk_termin, fk_waluta, fk_pozostalo FROM tb_faktury_ksef "
                                           "WHERE fk_stan = ? AND fk_termin IS NOT NULL AND fk_termin <= ?");
        StatementCache::Loan q =
            m_ds.keptQuery(sql, {TFakturaKsef::DoZaplaty, dw::bindDate(QDateTime(dzis.addDays(7), QTime()))});
        if (!q.isActive())
            return false;
        while (q.next()) {
            const QDate termin = dw::readDateTime(q.value(0)).date();
            PozycjaPulpitu& p = termin < dzis ? stan.przeterminowane : stan.wCiagu7Dni;
            ++p.liczba;
            // Foreign-currency invoices are only counted in wWalutach, since their amounts cannot
            // be added to złoty.
            if (zlotowki(dw::readText(q.value(1))))
                p.kwota += dw::readMoney(q.value(2));
            else
                ++p.wWalutach;
        }
        if (!m_ds.readComplete(q, sql)) {
            stan = {};
            return false;
        }
    }
    {
        const QString sql = QStringLiteral("SELECT bufor, data, kwota_money FROM kartoteka "
                                           "WHERE cykliczne = ? AND (bufor = ? OR data >= ?)");
        // Non-recurring transfers that are unapproved (bufor 1) or dated today or later.
        StatementCache::Loan q = m_ds.keptQuery(sql, {0, 1, dw::bindDate(QDateTime(dzis, QTime()))});
        if (!q.isActive()) {
            stan = {};
            return false;
        }
        while (q.next()) {
            const bool niezatwierdzony = dw::readInt(q.value(0)) == 1;
            // An approved transfer dated before today is left out, even if the query returned it.
            if (!niezatwierdzony && dw::readDateTime(q.value(1)).date() < dzis)
                continue;
            PozycjaPulpitu& p = niezatwierdzony ? stan.niezatwierdzone : stan.zatwierdzoneOdDzis;
            ++p.liczba;
            p.kwota += dw::readMoney(q.value(2));
        }
        if (!m_ds.readComplete(q, sql)) {
            stan = {};
            return false;
        }
    }
    return true;
}

QHash<QString, int> TdataWspolne::get_kontrahenci_wedlug_nip()
{
    QHash<QString, int> wynik;
    // Rows come in key order and the first match is kept, so a NIP shared by several contractors
    // maps to the lowest ID1.
    const QString sql = QStringLiteral("SELECT ID1, nip FROM kontrach ORDER BY ID1");
    StatementCache::Loan q = m_ds.keptQuery(sql, {});
    if (!q.isActive())
        return wynik;
    while (q.next()) {
        const QString nip = cyfry_nip(dw::readText(q.value(1)));
        // Only NIPs with exactly 10 digits are keys.
        if (nip.size() == 10 && !wynik.contains(nip))
            wynik.insert(nip, dw::readInt(q.value(0)));
    }
    // A read cut short gives an empty map rather than a partial one.
    if (!m_ds.readComplete(q, sql))
        wynik.clear();
    return wynik;
}
