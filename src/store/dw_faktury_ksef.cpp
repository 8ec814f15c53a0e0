// The register of invoices received through KSeF: table tb_faktury_ksef, record TFakturaKsef.
// What is left to pay follows from the invoice and from the corrections in the register that
// lower it, whichever of them came first: a correction names the invoice it corrects by the
// seller's NIP and that invoice's number (index ix_faktury_ksef_korygowana), so each side finds
// the other when it arrives. A correction that raises the amount is an invoice to pay of its own.
#include "dw_ops.h"

#include "engine.h"
#include "sqliteengine.h"

#include <QSet>

namespace {

// Every column but the XML, in the order czytaj() reads them.
const QString Kolumny = QStringLiteral(
    "fk_klucz, fk_numer_ksef, fk_my_id, fk_nabywca_nip, fk_sprzedawca_nip, fk_sprzedawca_nazwa, fk_sprzedawca_adres, "
    "fk_numer, fk_data_wystawienia, fk_waluta, fk_brutto, fk_vat, fk_mpp, fk_termin, fk_forma_platnosci, "
    "fk_opis_platnosci, fk_przelewem, fk_rachunki, fk_rachunki_faktora, fk_rodzaj, fk_kor_numer, fk_kor_ksef, "
    "fk_naleznosc, fk_zaplacono, fk_korekty, fk_pozostalo, fk_stan, fk_przelew_id, fk_data_zaplaty, data_dodania, dodal");
// Position of fk_xml when it is appended after Kolumny, which lists 31 columns (indices 0 to 30).
// The INSERT uses KolumnaXml + 1 placeholders, so this must change whenever a column is added to
// Kolumny.
constexpr int KolumnaXml = 31;

// Accounts as text, one a line: number, SWIFT and bank separated by tabs.
QString bez_separatorow(QString s)
{
    // Tabs and line breaks inside a field would split a line or a field when rachunki_z_tekstu
    // reads the text back, so they become spaces. For example, a bank name "A\tB" is stored as "A
    // B".
    for (QChar& c : s)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return s;
}

// An empty list gives an empty text, which reads back as an empty list.
QString rachunki_tekst(const QList<TRachunekKsef>& rachunki)
{
    QStringList linie;
    for (const TRachunekKsef& r : rachunki)
        linie << bez_separatorow(r.numer) + u'\t' + bez_separatorow(r.swift) + u'\t' + bez_separatorow(r.bank);
    return linie.join(u'\n');
}

// Empty lines are skipped. Missing fields come out empty through value(), so a line holding only a
// number gives an account with an empty SWIFT and bank.
QList<TRachunekKsef> rachunki_z_tekstu(const QString& tekst)
{
    QList<TRachunekKsef> wynik;
    for (const QString& linia : tekst.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList p = linia.split(u'\t');
        wynik.append({p.value(0), p.value(1), p.value(2)});
    }
    return wynik;
}

// A missing date is NULL on both engines (an invalid QVariant binds NULL; a null text would be '').
QVariant data(const QDate& d)
{
    return d.isValid() ? sqliteengine::storedDate(d) : QVariant();
}

QDate czytaj_date(const QVariant& v)
{
    return sqliteengine::dateFromEngine(v);
}

// Reads in exactly the order of Kolumny, one index after another. A column added to Kolumny needs
// its read at the same position here, or every field after it shifts.
template <class Q>
void czytaj(const Q& q, TFakturaKsef& f)
{
    int i = 0;
    f.klucz = dw::readText(q.value(i++));
    f.numer_ksef = dw::readText(q.value(i++));
    f.my_id = dw::readInt(q.value(i++));
    f.nabywca_nip = dw::readText(q.value(i++));
    f.sprzedawca_nip = dw::readText(q.value(i++));
    f.sprzedawca_nazwa = dw::readText(q.value(i++));
    f.sprzedawca_adres = dw::readText(q.value(i++));
    f.numer = dw::readText(q.value(i++));
    f.data_wystawienia = czytaj_date(q.value(i++));
    f.waluta = dw::readText(q.value(i++));
    f.brutto = dw::readMoney(q.value(i++));
    // A NULL VAT stays distinct from a VAT of zero, matching the empty QVariant that the INSERT
    // binds for an unset optional.
    const QVariant vat = q.value(i++);
    f.vat = vat.isNull() ? std::nullopt : std::optional<Money>(dw::readMoney(vat));
    f.mpp = dw::readInt(q.value(i++));
    f.termin = czytaj_date(q.value(i++));
    f.forma_platnosci = dw::readInt(q.value(i++));
    f.opis_platnosci = dw::readText(q.value(i++));
    f.przelewem = dw::readInt(q.value(i++));
    f.rachunki = rachunki_z_tekstu(dw::readText(q.value(i++)));
    f.rachunki_faktora = rachunki_z_tekstu(dw::readText(q.value(i++)));
    f.rodzaj = dw::readText(q.value(i++));
    f.kor_numer = dw::readText(q.value(i++));
    f.kor_ksef = dw::readText(q.value(i++));
    f.naleznosc = dw::readMoney(q.value(i++));
    f.zaplacono = dw::readMoney(q.value(i++));
    f.korekty = dw::readMoney(q.value(i++));
    f.pozostalo = dw::readMoney(q.value(i++));
    f.stan = dw::readInt(q.value(i++));
    f.przelew_id = dw::readInt(q.value(i++));
    f.data_zaplaty = czytaj_date(q.value(i++));
    f.dataDodania = sqliteengine::dateTimeFromEngine(q.value(i++));
    f.dodal = dw::readText(q.value(i++));
}

// What is left and the state that follows, for an invoice not yet paid nor waiting for a transfer.
void rozlicz(TFakturaKsef& f)
{
    // f.korekty holds the sum of negative corrections, so adding it lowers what is left. Example:
    // due 1000, paid 200, corrections -300 gives 500. With corrections of -900 it gives -100,
    // which is stored as zero.
    const Money reszta = f.naleznosc - f.zaplacono + f.korekty;
    f.pozostalo = reszta.isNegative() ? Money() : reszta;
    // Only the two open states are recomputed; an invoice waiting for a transfer or already paid
    // keeps its state and gets only a new amount left.
    if (f.stan == TFakturaKsef::DoZaplaty || f.stan == TFakturaKsef::NieDoZaplaty)
        f.stan = f.przelewem && f.pozostalo > Money() ? TFakturaKsef::DoZaplaty : TFakturaKsef::NieDoZaplaty;
}

// The NIP of a filter's text, when it is one: ten digits, separators and a "PL" in front allowed.
QString nip_z_tekstu(const QString& tekst)
{
    // Example: "PL 123-456-78-90" gives "1234567890". Any character other than a digit, hyphen or
    // space gives an empty result. The length is not checked here; callers require ten digits.
    QString t = tekst.trimmed();
    if (t.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        t = t.mid(2);
    QString cyfry;
    for (const QChar c : std::as_const(t)) {
        if (c.isDigit())
            cyfry += c;
        else if (c != u'-' && c != u' ')
            return {};
    }
    return cyfry;
}

QString wzorzec_like(const QString& fragment)
{
    QString w = fragment;
    // The backslash is escaped first so that the backslashes added before % and _ are not doubled.
    // The pattern is then wrapped in % to match anywhere in the name.
    w.replace(u'\\', QLatin1String("\\\\")).replace(u'%', QLatin1String("\\%")).replace(u'_', QLatin1String("\\_"));
    return u'%' + w + u'%';
}

} // namespace

QString TdataWspolne::klucz_faktury_ksef(const QString& numerKsef, const QString& nipSprzedawcy, const QString& numer)
{
    // A NIP is ten digits and a KSeF number has no slash: the two forms never meet.
    return numerKsef.isEmpty() ? nipSprzedawcy + u'/' + numer : numerKsef;
}

QHash<QString, int> TdataWspolne::get_firmy_wedlug_nip()
{
    QHash<QString, int> wynik;
    const QString sql = QStringLiteral("SELECT ID1, mnip FROM my ORDER BY ID1");
    StatementCache::Loan q = m_ds.keptQuery(sql, {});
    if (!q.isActive())
        return wynik;
    while (q.next()) {
        const QString nip = nip_z_tekstu(dw::readText(q.value(1)));
        if (nip.size() == 10 && !wynik.contains(nip))
            wynik.insert(nip, dw::readInt(q.value(0)));
    }
    // A read that did not finish gives an empty map rather than a partial one.
    if (!m_ds.readComplete(q, sql))
        wynik.clear();
    return wynik;
}

// Does not open a transaction of its own; callers wrap it in one, so an early Blad leaves what was
// already written uncommitted.
ZapisFakturyKsef TdataWspolne::dodaj_fakture_ksef(TFakturaKsef& f)
{
    if (f.klucz.isEmpty())
        f.klucz = klucz_faktury_ksef(f.numer_ksef, f.sprzedawca_nip, f.numer);
    {
        // Matching on the key or on the seller's NIP and number catches the same invoice whether
        // or not it arrived with a KSeF number. On a match JuzJest is returned before anything is
        // written.
        static const QString sql = QStringLiteral("SELECT fk_klucz FROM tb_faktury_ksef WHERE fk_klucz = ? "
                                                  "OR (fk_sprzedawca_nip = ? AND fk_numer = ?)");
        StatementCache::Loan q = dw::queryForWrite(m_ds, sql, {f.klucz, f.sprzedawca_nip, f.numer});
        if (!q.hasStatement())
            return ZapisFakturyKsef::Blad;
        if (q.next())
            return ZapisFakturyKsef::JuzJest;
        if (!m_ds.readComplete(q, sql))
            return ZapisFakturyKsef::Blad;
    }
    // Corrections that came before it.
    f.korekty = Money();
    {
        // Corrections stored before this invoice point at it through fk_kor_numer. Only negative
        // amounts count (0 is bound for fk_brutto < ?), since a raising correction is an invoice
        // to pay of its own.
        static const QString sql = QStringLiteral("SELECT fk_brutto FROM tb_faktury_ksef WHERE fk_sprzedawca_nip = ? "
                                                  "AND fk_kor_numer = ? AND fk_brutto < ?");
        StatementCache::Loan q = dw::queryForWrite(m_ds, sql, {f.sprzedawca_nip, f.numer, 0});
        if (!q.hasStatement())
            return ZapisFakturyKsef::Blad;
        while (q.next())
            f.korekty += dw::readMoney(q.value(0));
        if (!m_ds.readComplete(q, sql))
            return ZapisFakturyKsef::Blad;
    }
    // A new invoice starts due and with no transfer, so rozlicz decides between due and not due
    // from the amount left and the transfer flag.
    f.stan = TFakturaKsef::DoZaplaty;
    f.przelew_id = 0;
    f.data_zaplaty = QDate();
    rozlicz(f);
    const dw::Stamp st = dw::stampNow(m_ds);
    f.dataDodania = st.now;
    f.dodal = st.login;

    // Built once. The values in v below must follow the Kolumny order exactly, with the compressed
    // XML last.
    static const QString insert = QStringLiteral("INSERT INTO tb_faktury_ksef (") + Kolumny
        + QStringLiteral(", fk_xml) VALUES (") + QStringList(KolumnaXml + 1, QStringLiteral("?")).join(u',') + u')';
    const dw::Values v{dw::bindText(f.klucz),
                       dw::bindText(f.numer_ksef),
                       dw::bindInt(f.my_id),
                       dw::bindText(f.nabywca_nip),
                       dw::bindText(f.sprzedawca_nip),
                       dw::bindText(f.sprzedawca_nazwa),
                       dw::bindText(f.sprzedawca_adres),
                       dw::bindText(f.numer),
                       data(f.data_wystawienia),
                       dw::bindText(f.waluta),
                       dw::bindMoney(f.brutto),
                       f.vat ? dw::bindMoney(*f.vat) : QVariant(),
                       dw::bindInt(f.mpp),
                       data(f.termin),
                       dw::bindInt(f.forma_platnosci),
                       dw::bindText(f.opis_platnosci),
                       dw::bindInt(f.przelewem),
                       dw::bindText(rachunki_tekst(f.rachunki)),
                       dw::bindText(rachunki_tekst(f.rachunki_faktora)),
                       dw::bindText(f.rodzaj),
                       dw::bindText(f.kor_numer),
                       dw::bindText(f.kor_ksef),
                       dw::bindMoney(f.naleznosc),
                       dw::bindMoney(f.zaplacono),
                       dw::bindMoney(f.korekty),
                       dw::bindMoney(f.pozostalo),
                       dw::bindInt(f.stan),
                       dw::bindInt(f.przelew_id),
                       data(f.data_zaplaty),
                       dw::bindDateTime(f.dataDodania),
                       dw::bindText(f.dodal),
                       QVariant(qCompress(f.xml))};
    // The XML is stored compressed with qCompress; get_faktura_ksef undoes this with qUncompress.
    if (!m_ds.execSQL(insert, v.constData(), v.size()))
        return ZapisFakturyKsef::Blad;

    // A correction that lowers an invoice already in the register lowers what that one has left.
    if (f.jestKorekta() && f.brutto.isNegative() && !f.kor_numer.isEmpty()) {
        static const QString sql = QStringLiteral("SELECT fk_klucz FROM tb_faktury_ksef WHERE fk_sprzedawca_nip = ? AND fk_numer = ?");
        // Keys are collected and the query loan is released before przelicz_fakture_ksef runs
        // statements of its own on the same connection.
        QStringList korygowane;
        {
            StatementCache::Loan q = dw::queryForWrite(m_ds, sql, {f.sprzedawca_nip, f.kor_numer});
            if (!q.hasStatement())
                return ZapisFakturyKsef::Blad;
            while (q.next())
                korygowane << dw::readText(q.value(0));
            if (!m_ds.readComplete(q, sql))
                return ZapisFakturyKsef::Blad;
        }
        for (const QString& k : std::as_const(korygowane))
            if (!przelicz_fakture_ksef(k))
                return ZapisFakturyKsef::Blad;
    }
    return ZapisFakturyKsef::Dodana;
}

ZapisFakturyKsef TdataWspolne::zapisz_fakture_ksef(TFakturaKsef& f)
{
    // dodaj_fakture_ksef writes in several steps, so they are committed together. JuzJest and Blad
    // leave tx uncommitted.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return ZapisFakturyKsef::Blad;
    const ZapisFakturyKsef w = dodaj_fakture_ksef(f);
    if (w == ZapisFakturyKsef::Dodana && !tx.commit())
        return ZapisFakturyKsef::Blad;
    return w;
}

QList<ZapisFakturyKsef> TdataWspolne::zapisz_faktury_ksef(QList<TFakturaKsef>& lista)
{
    // Every result starts as Blad, so invoices not reached after a break report a failure.
    QList<ZapisFakturyKsef> wyniki(lista.size(), ZapisFakturyKsef::Blad);
    Transaction tx(m_ds);
    if (!tx.isActive())
        return wyniki;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        // Each on a savepoint of its own: a failed statement spoils only its invoice.
        Transaction jedna(m_ds);
        // Once a savepoint cannot be opened, the loop stops and the remaining invoices keep Blad.
        if (!jedna.isActive())
            break;
        wyniki[i] = dodaj_fakture_ksef(lista[i]);
        if (wyniki[i] == ZapisFakturyKsef::Dodana && !jedna.commit())
            wyniki[i] = ZapisFakturyKsef::Blad;
    }
    // If the outer commit fails nothing was kept, so each Dodana becomes Blad. JuzJest results
    // stay as they are.
    if (!tx.commit()) {
        for (ZapisFakturyKsef& w : wyniki)
            if (w == ZapisFakturyKsef::Dodana)
                w = ZapisFakturyKsef::Blad;
    }
    return wyniki;
}

// A missing row and a failed read both return a default-constructed record.
TFakturaKsef TdataWspolne::get_faktura_ksef(const QString& klucz)
{
    static const QString sql = QStringLiteral("SELECT ") + Kolumny + QStringLiteral(", fk_xml FROM tb_faktury_ksef WHERE fk_klucz = ?");
    TFakturaKsef f;
    StatementCache::Loan q = m_ds.keptQuery(sql, {klucz});
    if (!q.isActive())
        return TFakturaKsef();
    if (q.next()) {
        czytaj(q, f);
        f.xml = qUncompress(q.value(KolumnaXml).toByteArray());
    }
    if (!m_ds.readComplete(q, sql))
        return TFakturaKsef();
    return f;
}

int TdataWspolne::get_faktury_ksef(QList<TFakturaKsef>& lista, const FiltrFakturKsef& filtr)
{
    lista.clear();
    QStringList warunki;
    QVariantList wartosci;
    // A firm id of 0 means every firm. Conditions and values are appended in pairs, so the
    // placeholders match their values in order.
    if (filtr.my_id != 0) {
        warunki << QStringLiteral("fk_my_id = ?");
        wartosci << filtr.my_id;
    }
    // stan is optional, so any state, including the one stored as 0, can be filtered on
    // explicitly.
    if (filtr.stan) {
        warunki << QStringLiteral("fk_stan = ?");
        wartosci << *filtr.stan;
    }
    if (filtr.terminOd.isValid()) {
        warunki << QStringLiteral("fk_termin >= ?");
        wartosci << data(filtr.terminOd);
    }
    if (filtr.terminDo.isValid()) {
        warunki << QStringLiteral("fk_termin <= ?");
        wartosci << data(filtr.terminDo);
    }
    // Text that reduces to ten digits searches by exact NIP; anything else, such as "PL123",
    // searches the seller's name case-insensitively for the trimmed text.
    if (!filtr.sprzedawca.trimmed().isEmpty()) {
        const QString nip = nip_z_tekstu(filtr.sprzedawca);
        if (nip.size() == 10) {
            warunki << QStringLiteral("fk_sprzedawca_nip = ?");
            wartosci << nip;
        } else {
            warunki << engine::likeNoCase(m_ds.engineKind(), QStringLiteral("fk_sprzedawca_nazwa"));
            wartosci << wzorzec_like(filtr.sprzedawca.trimmed());
        }
    }
    // Invoices without a due date come last. The key breaks ties so the order stays the same
    // between reads.
    const QString sql = QStringLiteral("SELECT ") + Kolumny + QStringLiteral(" FROM tb_faktury_ksef")
        + (warunki.isEmpty() ? QString() : QStringLiteral(" WHERE ") + warunki.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY CASE WHEN fk_termin IS NULL THEN 1 ELSE 0 END, fk_termin, fk_data_wystawienia, fk_klucz");
    StatementCache::Loan q = m_ds.keptQuery(sql, wartosci);
    if (!q.isActive())
        return 0;
    // A failed read leaves an empty list and returns 0, the same as no matches; otherwise the
    // count of rows read is returned.
    while (q.next())
        czytaj(q, lista.emplace_back());
    if (!m_ds.readComplete(q, sql)) {
        lista.clear();
        return 0;
    }
    return int(lista.size());
}

bool TdataWspolne::set_przelew_faktur_ksef(const QStringList& klucze, int nr_id)
{
    // All or nothing: each row is locked and must still be due. A missing row, another state, or a
    // key listed twice (already marked by its first pass) returns false without committing.
    const QString select = QStringLiteral("SELECT fk_stan FROM tb_faktury_ksef WHERE fk_klucz = ?") + engine::forUpdate(m_ds.engineKind());
    static const QString update = QStringLiteral("UPDATE tb_faktury_ksef SET fk_stan = ?, fk_przelew_id = ? WHERE fk_klucz = ?");
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    for (const QString& k : klucze) {
        {
            StatementCache::Loan q = dw::queryForWrite(m_ds, select, {k});
            if (!q.hasStatement() || !q.next() || dw::readInt(q.value(0)) != TFakturaKsef::DoZaplaty)
                return false;
        }
        if (!m_ds.execSQL(update, {TFakturaKsef::PrzelewPrzygotowany, nr_id, k}))
            return false;
    }
    return tx.commit();
}

bool TdataWspolne::set_faktura_ksef_zaplacona(const QString& klucz, const QDate& dzien)
{
    // The row is locked and must exist, but the state is not checked: any invoice becomes paid,
    // its transfer id is kept and its amount left is not changed.
    const QString select = QStringLiteral("SELECT fk_stan FROM tb_faktury_ksef WHERE fk_klucz = ?") + engine::forUpdate(m_ds.engineKind());
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    {
        StatementCache::Loan q = dw::queryForWrite(m_ds, select, {klucz});
        if (!q.hasStatement() || !q.next())
            return false;
    }
    return m_ds.execSQL(QStringLiteral("UPDATE tb_faktury_ksef SET fk_stan = ?, fk_data_zaplaty = ? WHERE fk_klucz = ?"),
                        {TFakturaKsef::Zaplacona, data(dzien), klucz})
        && tx.commit();
}

// Frees invoices of transfer nr_id that are still only prepared, setting their transfer id back to
// 0. Paid ones keep their transfer. The new state repeats the rule in rozlicz, using the amount
// left as stored.
bool TdataWspolne::zwolnij_faktury_ksef_przelewu(int nr_id)
{
    // What a correction left meanwhile decides between due and not due. The two states are
    // written into the text: the server cannot tell the type of a value bound inside CASE.
    static const QString sql = QStringLiteral("UPDATE tb_faktury_ksef SET fk_stan = CASE WHEN fk_przelewem = 1 AND "
                                              "fk_pozostalo > 0 THEN %1 ELSE %2 END, fk_przelew_id = ? "
                                              "WHERE fk_przelew_id = ? AND fk_stan = ?")
                                   .arg(TFakturaKsef::DoZaplaty)
                                   .arg(TFakturaKsef::NieDoZaplaty);
    return m_ds.execSQL(sql, {0, nr_id, TFakturaKsef::PrzelewPrzygotowany});
}

// Recomputes corrections, amount left and state from the register, under a lock on the invoice's
// row. A missing row returns false, which dodaj_fakture_ksef reports as Blad.
bool TdataWspolne::przelicz_fakture_ksef(const QString& klucz)
{
    const QString select = QStringLiteral("SELECT fk_sprzedawca_nip, fk_numer, fk_naleznosc, fk_zaplacono, fk_przelewem, fk_stan "
                                          "FROM tb_faktury_ksef WHERE fk_klucz = ?")
        + engine::forUpdate(m_ds.engineKind());
    // The same query as the one dodaj_fakture_ksef uses for corrections received earlier; the two
    // should select the same rows.
    static const QString korekty = QStringLiteral("SELECT fk_brutto FROM tb_faktury_ksef WHERE fk_sprzedawca_nip = ? "
                                                  "AND fk_kor_numer = ? AND fk_brutto < ?");
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    // f is a fresh record, so korekty is summed from its default value. stan is read so that
    // rozlicz keeps a prepared or paid state.
    TFakturaKsef f;
    {
        StatementCache::Loan q = dw::queryForWrite(m_ds, select, {klucz});
        if (!q.hasStatement() || !q.next())
            return false;
        f.sprzedawca_nip = dw::readText(q.value(0));
        f.numer = dw::readText(q.value(1));
        f.naleznosc = dw::readMoney(q.value(2));
        f.zaplacono = dw::readMoney(q.value(3));
        f.przelewem = dw::readInt(q.value(4));
        f.stan = dw::readInt(q.value(5));
    }
    {
        StatementCache::Loan q = dw::queryForWrite(m_ds, korekty, {f.sprzedawca_nip, f.numer, 0});
        if (!q.hasStatement())
            return false;
        while (q.next())
            f.korekty += dw::readMoney(q.value(0));
        if (!m_ds.readComplete(q, korekty))
            return false;
    }
    // Example: due 1000, nothing paid, a -300 correction arrives. The amount left becomes 700, and
    // the invoice stays due if paid by transfer. If a transfer is already prepared, the state is
    // kept and only the amount changes.
    rozlicz(f);
    return m_ds.execSQL(QStringLiteral("UPDATE tb_faktury_ksef SET fk_korekty = ?, fk_pozostalo = ?, fk_stan = ? WHERE fk_klucz = ?"),
                        {dw::bindMoney(f.korekty), dw::bindMoney(f.pozostalo), f.stan, klucz})
        && tx.commit();
}

// Saves new contractors with their accounts, then the transfers, and marks each transfer's
// invoices as prepared. Everything happens in one transaction, after every invoice has been
// checked under lock.
bool TdataWspolne::save_przelewy_z_faktur(QList<TPrzKth>& nowi, QList<QList<TRachBank>>& rachunkiNowych,
                                          QList<TPrzelew>& przelewy, const QList<int>& kontrahentPrzelewu,
                                          const QList<QStringList>& fakturyPrzelewu)
{
    const QString select = QStringLiteral("SELECT fk_stan, fk_numer FROM tb_faktury_ksef WHERE fk_klucz = ?")
        + engine::forUpdate(m_ds.engineKind());
    // A refusal of this layer's own, shown like a failed statement: the user learns why nothing was made.
    const auto odmowa = [&](const QString& powod) {
        m_ds.reportFailure(select, QSqlError(QString(), powod, QSqlError::UnknownError));
        return false;
    };
    // Each transfer needs an entry in both parallel lists. Accounts may be given for fewer new
    // contractors than there are. A negative contractor index is allowed and leaves the transfer's
    // own id_kontrah.
    if (kontrahentPrzelewu.size() != przelewy.size() || fakturyPrzelewu.size() != przelewy.size()
        || rachunkiNowych.size() > nowi.size())
        return odmowa(QStringLiteral("niezgodne listy przelewów, kontrahentów i faktur"));
    for (int k : kontrahentPrzelewu)
        if (k >= nowi.size())
            return odmowa(QStringLiteral("przelew wskazuje kontrahenta, którego nie ma na liście nowych"));

    // Copies to give back when anything fails: every record leaves with what it came in with.
    const QList<TPrzKth> nowiPrzed = nowi;
    const QList<QList<TRachBank>> rachunkiPrzed = rachunkiNowych;
    const QList<TPrzelew> przelewyPrzed = przelewy;
    const auto wycofaj = [&](Transaction& tx) {
        tx.rollback();
        nowi = nowiPrzed;
        rachunkiNowych = rachunkiPrzed;
        przelewy = przelewyPrzed;
        return false;
    };

    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    // The invoices first, under lock: one paid or taken meanwhile (another workstation, a
    // correction that left nothing) stops the whole run before anything is written.
    // What stops the run: empty when the invoice may be paid; a failed read was shown already.
    const auto sprawdz = [&](const QString& klucz, bool* blad) -> QString {
        StatementCache::Loan q = dw::queryForWrite(m_ds, select, {klucz});
        if (!q.hasStatement()) {
            *blad = true;
            return {};
        }
        if (!q.next()) {
            *blad = !m_ds.readComplete(q, select);
            return QStringLiteral("faktury %1 nie ma już w rejestrze").arg(klucz);
        }
        if (dw::readInt(q.value(0)) != TFakturaKsef::DoZaplaty)
            return QStringLiteral("faktura %1 nie czeka już na zapłatę (zapłacona, ma już przelew albo korekta nic "
                                  "nie zostawiła do zapłaty)")
                .arg(dw::readText(q.value(1)));
        return {};
    };
    // A key met a second time, within one transfer or across transfers, is refused before it would
    // be locked again.
    QSet<QString> widziane;
    for (const QStringList& faktury : fakturyPrzelewu) {
        for (const QString& klucz : faktury) {
            bool blad = false;
            const QString powod = widziane.contains(klucz) ? QStringLiteral("faktura %1 jest w dwóch przelewach").arg(klucz)
                                                           : sprawdz(klucz, &blad);
            widziane.insert(klucz);
            // A read failure has already been reported, so only the rollback follows; a refusal is
            // first reported through odmowa.
            if (blad)
                return wycofaj(tx);
            if (!powod.isEmpty()) {
                odmowa(powod);
                return wycofaj(tx);
            }
        }
    }

    // Each new contractor's accounts take the ID1 the save gave it, and the first account becomes
    // the default.
    for (qsizetype i = 0; i < nowi.size(); ++i) {
        if (!save_przkth_data(nowi[i]))
            return wycofaj(tx);
        if (i >= rachunkiNowych.size())
            continue;
        QList<TRachBank>& rachunki = rachunkiNowych[i];
        for (qsizetype j = 0; j < rachunki.size(); ++j) {
            rachunki[j].rach_kontrah_id = nowi[i].ID1;
            rachunki[j].rach_domyslny = j == 0 ? 1 : 0;
            if (!save_rachbank_data(rachunki[j], RachunkiKontrahentow))
                return wycofaj(tx);
        }
    }
    // An index into nowi turns into that contractor's new ID1; a negative index leaves id_kontrah
    // as given.
    for (qsizetype i = 0; i < przelewy.size(); ++i)
        if (kontrahentPrzelewu.at(i) >= 0)
            przelewy[i].id_kontrah = nowi.at(kontrahentPrzelewu.at(i)).ID1;
    if (!save_przelewy_data(przelewy))
        return wycofaj(tx);

    // Uses the nr_id that save_przelewy_data gave each transfer, so it runs after that save.
    static const QString update = QStringLiteral("UPDATE tb_faktury_ksef SET fk_stan = ?, fk_przelew_id = ? WHERE fk_klucz = ?");
    for (qsizetype i = 0; i < przelewy.size(); ++i)
        for (const QString& klucz : fakturyPrzelewu.at(i))
            if (!m_ds.execSQL(update, {TFakturaKsef::PrzelewPrzygotowany, przelewy.at(i).nr_id, klucz}))
                return wycofaj(tx);
    // A failed commit still goes through wycofaj, so the caller's lists come back unchanged.
    if (!tx.commit())
        return wycofaj(tx);
    return true;
}

// No row and a failed read both give an empty text.
QString TdataWspolne::get_punkt_ksef(int my_id)
{
    static const QString sql = QStringLiteral("SELECT kp_punkt FROM tb_ksef_pobieranie WHERE kp_my_id = ?");
    StatementCache::Loan q = m_ds.keptQuery(sql, {my_id});
    if (!q.isActive())
        return {};
    QString punkt;
    if (q.next())
        punkt = dw::readText(q.value(0));
    if (!m_ds.readComplete(q, sql))
        return {};
    return punkt;
}

// Updates the firm's row when it exists and inserts it otherwise, while the row is locked. Each
// write also stamps kp_ostatnio with the current time from stampNow.
bool TdataWspolne::set_punkt_ksef(int my_id, const QString& punkt)
{
    const QString select = QStringLiteral("SELECT kp_my_id FROM tb_ksef_pobieranie WHERE kp_my_id = ?") + engine::forUpdate(m_ds.engineKind());
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    bool jest = false;
    {
        StatementCache::Loan q = dw::queryForWrite(m_ds, select, {my_id});
        if (!q.hasStatement())
            return false;
        jest = q.next();
        // A found row ends the read early, so completeness is checked only when no row came back.
        if (!jest && !m_ds.readComplete(q, select))
            return false;
    }
    const QVariant teraz = dw::bindDateTime(dw::stampNow(m_ds).now);
    const bool ok = jest ? m_ds.execSQL(QStringLiteral("UPDATE tb_ksef_pobieranie SET kp_punkt = ?, kp_ostatnio = ? WHERE kp_my_id = ?"),
                                        {dw::bindText(punkt), teraz, my_id})
                         : m_ds.execSQL(QStringLiteral("INSERT INTO tb_ksef_pobieranie (kp_my_id, kp_punkt, kp_ostatnio) VALUES (?, ?, ?)"),
                                        {my_id, dw::bindText(punkt), teraz});
    return ok && tx.commit();
}
