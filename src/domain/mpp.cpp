/*
 * Builds the texts that a split-payment (MPP) transfer needs and checks its fields. These are the
 * title in /VAT/…/IDC/…/INV/…/TXT/ form, its cut into fixed-width pieces, a NIP check and the
 * pipe-separated content of the payment QR code. The checks return an empty string when all is
 * well; otherwise they return the Polish message of the first check that fails.
 */
#include "domain/mpp.h"

#include "domain/nrb.h"
#include "domain/records.h"
#include "domain/texthelpers.h"

namespace {

// "123-456-32-18" becomes "1234563218".
QString bez_odstepow(const QString& t)
{
    QString out;
    out.reserve(t.size());
    for (const QChar c : t)
        if (c != u' ' && c != u'-')
            out += c;
    return out;
}

// A field of the code: no separator inside it, trimmed, at most n characters.
QString pole_kodu(const QString& t, int n)
{
    // simplified collapses runs of whitespace, and '|' is replaced because it parts the QR fields.
    // The second trim drops a blank that the cut leaves at the end.
    QString s = t.simplified();
    s.replace(u'|', u' ');
    return s.left(n).trimmed();
}

} // namespace

QString tytul_mpp(const TPrzelew& p)
{
    const QString tekst = (p.tytulem.trimmed() + u' ' + p.tytulemcd.trimmed()).trimmed();
    // VAT 23,00, NIP "123-456-32-18", invoice "FV 1" and title "Zapłata" give
    // "/VAT/23,00/IDC/1234563218/INV/FV 1/TXT/Zapłata".
    return QStringLiteral("/VAT/") + p.mpp_kwota_vat.toString(2, u',') + QStringLiteral("/IDC/")
        + bez_odstepow(p.mpp_nip) + QStringLiteral("/INV/") + p.mpp_nr_faktury.trimmed() + QStringLiteral("/TXT/")
        + tekst;
}

QStringList kawalki_tytulu(const QString& tekst, int ile, int szerokosc)
{
    QStringList out;
    // Stops at ile pieces or at the end of the text; 100 characters, width 35 and ile 4 give
    // pieces of 35, 35 and 30. An empty text gives no pieces.
    for (int i = 0; i < ile && i * szerokosc < tekst.size(); ++i)
        out << tekst.mid(i * szerokosc, szerokosc);
    return out;
}

QString blad_nip(const QString& nip)
{
    const QString n = bez_odstepow(nip);
    if (n.isEmpty())
        return QStringLiteral("Brak numeru NIP");
    for (const QChar c : n)
        if (!c.isDigit() || c.unicode() > 127)
            return QStringLiteral("NIP może zawierać tylko cyfry");
    if (n.size() != 10)
        return QStringLiteral("NIP ma 10 cyfr, podano %1").arg(n.size());
    // The check digit worked out from the first nine digits must equal the tenth.
    if (cyfra_kontrolna_nip(QStringView(n).left(9)) != n.at(9).digitValue())
        return QStringLiteral("Błędna cyfra kontrolna NIP");
    return {};
}

QString blad_mpp(const TPrzelew& p)
{
    // The checks run in this order, and only the first failure is reported.
    if (!p.mpp)
        return {};
    if (!mpp_w_zlotych(p))
        return QStringLiteral("Podzielona płatność dotyczy tylko przelewów w złotych (PLN), a wybrano walutę %1.")
            .arg(p.waluta.trimmed());
    if (p.mpp_kwota_vat < Money())
        return QStringLiteral("Kwota VAT nie może być ujemna.");
    if (!mpp_z_kwota_vat(p))
        return QStringLiteral("Podaj kwotę VAT - w podzielonej płatności musi być większa od zera.");
    if (p.mpp_kwota_vat > p.kwota_money)
        return QStringLiteral("Kwota VAT (%1) nie może być większa od kwoty przelewu (%2).")
            .arg(p.mpp_kwota_vat.toString(2, u','), p.kwota_money.toString(2, u','));
    if (const QString b = blad_nip(p.mpp_nip); !b.isEmpty())
        return QStringLiteral("NIP sprzedawcy: %1.").arg(b);
    if (p.mpp_nr_faktury.trimmed().isEmpty())
        return QStringLiteral("Podaj numer faktury.");
    return {};
}

bool mpp_w_zlotych(const TPrzelew& p)
{
    const QString w = p.waluta.trimmed();
    return w.isEmpty() || w.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0;
}

bool mpp_z_kwota_vat(const TPrzelew& p)
{
    // Goes by grosze, so 0,005 rounds half to even to 0 and counts as no VAT.
    return p.mpp_kwota_vat.grosze() > 0;
}

QString tresc_kodu_qr(const TPrzelew& p)
{
    // Any 26-digit number goes in (the account field's own mark warns about a wrong one); a
    // foreign or broken number gives no code.
    QString konto = bez_odstepow(p.dost_konto).toUpper();
    if (konto.startsWith(QLatin1String("PL")))
        konto.remove(0, 2);
    if (konto.size() != 26 || tylko_cyfry(konto) != konto)
        return {};
    QString nip;
    // The NIP field is filled only for an MPP transfer whose NIP passes blad_nip; otherwise it
    // stays empty.
    if (p.mpp && blad_nip(p.mpp_nip).isEmpty())
        nip = bez_odstepow(p.mpp_nip);
    const qint64 grosze = p.kwota_money.grosze();
    // The amount is written as six digits of grosze, so 123,45 gives "012345". When drukuj_kwote
    // is off, or the grosze fall outside 0..999999, it is "000000".
    const QString kwota = p.drukuj_kwote && grosze >= 0 && grosze <= 999999
        ? QStringLiteral("%1").arg(grosze, 6, 10, QLatin1Char('0'))
        : QStringLiteral("000000");
    // The fields are NIP, country, account, amount, name of at most 20 characters and title of at
    // most 32, followed by three empty fields.
    return nip + u'|' + QStringLiteral("PL") + u'|' + konto + u'|' + kwota + u'|' + pole_kodu(p.dost_nazwa, 20) + u'|'
        + pole_kodu(p.tytulem, 32) + QStringLiteral("|||");
}
