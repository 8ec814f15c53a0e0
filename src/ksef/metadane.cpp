/*
 * Reads a KSeF package's metadata JSON into a list of entries plus two indexes into that list, one
 * by KSeF number and one by seller NIP with invoice number. czytaj_metadane_paczki checks each
 * entry in order, and the first bad one refuses the whole file. It then returns a package holding
 * only the message. When an entry repeats an earlier KSeF number it is skipped, so the first entry
 * counts. The lookups trim and simplify their arguments the same way the parser cleaned the
 * fields, so both sides compare alike.
 */
#include "metadane.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The separator keeps pairs apart, so ("12", "3") and ("1", "23") give different keys, and
// simplified() leaves no '\n' inside a number.
QString klucz_faktury(const QString& nip, const QString& numer)
{
    return nip + u'\n' + numer;
}

} // namespace

bool poprawny_numer_ksef(const QString& numer)
{
    // Static, so the pattern is compiled once. anchoredPattern makes the whole text match, not
    // just a part of it.
    static const QRegularExpression wzor(QRegularExpression::anchoredPattern(
        QStringLiteral("([1-9]((\\d[1-9])|([1-9]\\d))\\d{7}|M\\d{9}|[A-Z]{3}\\d{7})-(20[2-9][0-9]|2[1-9][0-9]{2}|[3-9][0-9]{3})"
                       "(0[1-9]|1[0-2])(0[1-9]|[1-2][0-9]|3[0-1])-([0-9A-F]{6})-?([0-9A-F]{6})-([0-9A-F]{2})")));
    return wzor.match(numer).hasMatch();
}

const MetadaneFakturyKSeF* MetadanePaczkiKSeF::wedlugPliku(const QString& plik) const
{
    QString nazwa = QFileInfo(plik).fileName();
    // The extension is matched in any case, so "A.XML" is looked up as "A". The number part itself
    // is matched exactly.
    if (!nazwa.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return nullptr;
    nazwa.chop(4);
    const auto i = m_wedlugNumeru.constFind(nazwa);
    // The pointer points into faktury and holds only while that list is left unchanged.
    return i == m_wedlugNumeru.cend() ? nullptr : &faktury.at(*i);
}

const MetadaneFakturyKSeF* MetadanePaczkiKSeF::wedlugFaktury(const QString& nipSprzedawcy, const QString& numerFaktury) const
{
    // Both parts are cleaned as in the parser, so " FV  1/24 " finds the entry stored as "FV
    // 1/24".
    const auto i = m_wedlugFaktury.constFind(klucz_faktury(nipSprzedawcy.trimmed(), numerFaktury.simplified()));
    return i == m_wedlugFaktury.cend() ? nullptr : &faktury.at(*i);
}

MetadanePaczkiKSeF czytaj_metadane_paczki(const QByteArray& json, const QString& nazwaPliku)
{
    MetadanePaczkiKSeF m;
    // Builds a fresh package, so nothing read before the error is returned. A non-empty blad makes
    // ok() false.
    auto odmowa = [&](const QString& tresc) {
        MetadanePaczkiKSeF b;
        b.blad = QStringLiteral("%1: %2").arg(nazwaPliku, tresc);
        return b;
    };
    QJsonParseError blad;
    const QJsonDocument d = QJsonDocument::fromJson(json, &blad);
    if (blad.error != QJsonParseError::NoError)
        return odmowa(QStringLiteral("to nie jest poprawny plik JSON (znak %1: %2)").arg(blad.offset).arg(blad.errorString()));
    // For a document that is not an object, object() is empty and lista is undefined, so both
    // cases get the same message.
    const QJsonValue lista = d.object().value(QLatin1String("invoices"));
    if (!d.isObject() || !lista.isArray())
        return odmowa(QStringLiteral("brak tablicy „invoices” - to nie są metadane paczki faktur KSeF"));
    const QJsonArray a = lista.toArray();
    m.faktury.reserve(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        // An entry that is not an object reads as empty and is refused at the ksefNumber check.
        const QJsonObject o = a.at(i).toObject();
        MetadaneFakturyKSeF f;
        f.numerKSeF = o.value(QLatin1String("ksefNumber")).toString().trimmed();
        f.numerFaktury = o.value(QLatin1String("invoiceNumber")).toString().simplified();
        // An issueDate that is missing or unreadable leaves a null date rather than refusing the
        // entry.
        f.dataWystawienia = QDate::fromString(o.value(QLatin1String("issueDate")).toString(), Qt::ISODate);
        const QJsonObject sprzedawca = o.value(QLatin1String("seller")).toObject();
        f.nipSprzedawcy = sprzedawca.value(QLatin1String("nip")).toString().trimmed();
        f.nazwaSprzedawcy = sprzedawca.value(QLatin1String("name")).toString().simplified();
        f.waluta = o.value(QLatin1String("currency")).toString().trimmed();
        f.kodSystemowy = o.value(QLatin1String("formCode")).toObject().value(QLatin1String("systemCode")).toString().trimmed();
        // Entries are counted from one in messages, so index 0 is "faktura nr 1".
        const QString ktora = QStringLiteral("faktura nr %1 w tablicy „invoices”").arg(i + 1);
        if (f.numerKSeF.isEmpty())
            return odmowa(QStringLiteral("%1 nie ma numeru KSeF (ksefNumber)").arg(ktora));
        if (!poprawny_numer_ksef(f.numerKSeF))
            return odmowa(QStringLiteral("%1 ma błędny numer KSeF „%2”").arg(ktora, f.numerKSeF));
        if (f.numerFaktury.isEmpty())
            return odmowa(QStringLiteral("%1 (%2) nie ma numeru faktury (invoiceNumber)").arg(ktora, f.numerKSeF));
        if (f.nipSprzedawcy.isEmpty())
            return odmowa(QStringLiteral("%1 (%2) nie ma NIP sprzedawcy (seller.nip)").arg(ktora, f.numerKSeF));
        // Overlapping packages repeat invoices; one package should not, but the first one counts.
        if (m.m_wedlugNumeru.contains(f.numerKSeF))
            continue;
        // The index is the size before the append at the end of the loop, so it points at this
        // entry.
        m.m_wedlugNumeru.insert(f.numerKSeF, m.faktury.size());
        const QString k = klucz_faktury(f.nipSprzedawcy, f.numerFaktury);
        // When the same seller and invoice number appear under two KSeF numbers, the earlier entry
        // is kept.
        if (!m.m_wedlugFaktury.contains(k))
            m.m_wedlugFaktury.insert(k, m.faktury.size());
        m.faktury.append(std::move(f));
    }
    return m;
}

MetadanePaczkiKSeF czytaj_plik_metadanych_paczki(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        MetadanePaczkiKSeF m;
        m.blad = QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(QFileInfo(sciezka).fileName(), f.errorString());
        return m;
    }
    // Only the file name, not the folder, goes into messages.
    return czytaj_metadane_paczki(f.readAll(), QFileInfo(sciezka).fileName());
}
