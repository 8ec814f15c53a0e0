// The reader walks the document once. Each element the invoice's payment needs is a node of a
// small tree that mirrors the schema's nesting (parent + name), so a NIP is the seller's only
// under Podmiot1/DaneIdentyfikacyjne and a FormaPlatnosci counts only directly under Platnosc,
// not under ZaplataCzesciowa. Anything else is skipped whole, which also keeps it fast.
#include "faktura.h"

#include "domain/mpp.h"
#include "domain/texthelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <bitset>
#include <vector>

// Gives the schema code for each invoice kind. rodzaj_faktury_z_kodu finds a kind by comparing
// against these strings, so each code must stay unique. The empty result after the switch is
// reached only for a value outside the seven enumerators.
QString kod_rodzaju_faktury(RodzajFakturyFA3 rodzaj)
{
    switch (rodzaj) {
    case RodzajFakturyFA3::VAT: return QStringLiteral("VAT");
    case RodzajFakturyFA3::KOR: return QStringLiteral("KOR");
    case RodzajFakturyFA3::ZAL: return QStringLiteral("ZAL");
    case RodzajFakturyFA3::ROZ: return QStringLiteral("ROZ");
    case RodzajFakturyFA3::UPR: return QStringLiteral("UPR");
    case RodzajFakturyFA3::KOR_ZAL: return QStringLiteral("KOR_ZAL");
    case RodzajFakturyFA3::KOR_ROZ: return QStringLiteral("KOR_ROZ");
    }
    return {};
}

std::optional<RodzajFakturyFA3> rodzaj_faktury_z_kodu(QStringView kod)
{
    // Linear search over the seven kinds with an exact, case-sensitive comparison and no trimming,
    // so the caller trims first. For example, "KOR_ZAL" yields KOR_ZAL, while "kor" or " KOR"
    // yields nullopt.
    for (auto r : {RodzajFakturyFA3::VAT, RodzajFakturyFA3::KOR, RodzajFakturyFA3::ZAL, RodzajFakturyFA3::ROZ,
                   RodzajFakturyFA3::UPR, RodzajFakturyFA3::KOR_ZAL, RodzajFakturyFA3::KOR_ROZ})
        if (kod == kod_rodzaju_faktury(r))
            return r;
    return std::nullopt;
}

bool jest_korekta(RodzajFakturyFA3 rodzaj)
{
    // True only for the three correction kinds: KOR, KOR_ZAL and KOR_ROZ.
    return rodzaj == RodzajFakturyFA3::KOR || rodzaj == RodzajFakturyFA3::KOR_ZAL || rodzaj == RodzajFakturyFA3::KOR_ROZ;
}

namespace {

using Stan = WynikOdczytuFA3::Stan;

// The nodes read. Order does not matter; names and nesting follow schemat_FA(3)_v1-0E.xsd.
enum W : quint8 {
    // Faktura is its own parent. That self-reference is what stops the upward walk in sciezka.
    Faktura,
    Podmiot1, P1Dane, P1Nip, P1Nazwa, P1Adres, P1Kraj, P1L1, P1L2,
    Podmiot2, P2Dane, P2Nip,
    Fa, KodWaluty, P_1, P_2,
    P_14_1, P_14_2, P_14_3, P_14_4, P_14_5, P_14_1W, P_14_2W, P_14_3W, P_14_4W,
    P_15, Adnotacje, P_18A, Rodzaj, Przyczyna,
    Kor, KorData, KorNr, KorZnacznikKSeF, KorKSeF, KorKSeFN,
    Rozliczenie, DoZaplaty,
    Platnosc, Zaplacono, DataZaplaty, ZnacznikCz, ZapCz, ZapCzKwota, ZapCzData,
    TerminPl, Termin, TerminOpis, TOIlosc, TOJednostka, TOZdarzenie,
    Forma, PlatnoscInna, OpisPlatnosci,
    Rb, RbNr, RbSwift, RbBank, Rf, RfNr, RfSwift, RfBank,
    Skonto, SkWarunki, SkWysokosc, Link, IpKsef,
    // Counts the enumerators before it. It sizes the seen-node bitset and is checked against the
    // table length.
    LiczbaWezlow
};

// One node of the tree: rodzic is its parent, and nazwa is its local name in the FA(3) namespace.
// A leaf (lisc) has its text read in one go. A non-leaf is pushed on the stack and checked by
// koniec when it closes.
struct Wezel {
    W id;
    W rodzic;
    const char16_t* nazwa;
    bool lisc;
    const char* opis; // for a missing element's message, where one can be missing
};

// wezel(id) indexes this array by the enum value, so each row must sit at the position of its id.
// The same name can appear under different parents, such as NIP under both DaneIdentyfikacyjne
// nodes, because dziecko matches on parent and name together.
constexpr Wezel Wezly[] = {
    {Faktura, Faktura, u"Faktura", false, nullptr},
    {Podmiot1, Faktura, u"Podmiot1", false, "dane sprzedawcy"},
    {P1Dane, Podmiot1, u"DaneIdentyfikacyjne", false, "dane identyfikacyjne sprzedawcy"},
    {P1Nip, P1Dane, u"NIP", true, "NIP sprzedawcy"},
    {P1Nazwa, P1Dane, u"Nazwa", true, "nazwa sprzedawcy"},
    {P1Adres, Podmiot1, u"Adres", false, nullptr},
    {P1Kraj, P1Adres, u"KodKraju", true, nullptr},
    {P1L1, P1Adres, u"AdresL1", true, nullptr},
    {P1L2, P1Adres, u"AdresL2", true, nullptr},
    {Podmiot2, Faktura, u"Podmiot2", false, "dane nabywcy"},
    {P2Dane, Podmiot2, u"DaneIdentyfikacyjne", false, nullptr},
    {P2Nip, P2Dane, u"NIP", true, nullptr},
    {Fa, Faktura, u"Fa", false, "dane faktury"},
    {KodWaluty, Fa, u"KodWaluty", true, "kod waluty"},
    {P_1, Fa, u"P_1", true, "data wystawienia"},
    {P_2, Fa, u"P_2", true, "numer faktury"},
    {P_14_1, Fa, u"P_14_1", true, nullptr},
    {P_14_2, Fa, u"P_14_2", true, nullptr},
    {P_14_3, Fa, u"P_14_3", true, nullptr},
    {P_14_4, Fa, u"P_14_4", true, nullptr},
    {P_14_5, Fa, u"P_14_5", true, nullptr},
    {P_14_1W, Fa, u"P_14_1W", true, nullptr},
    {P_14_2W, Fa, u"P_14_2W", true, nullptr},
    {P_14_3W, Fa, u"P_14_3W", true, nullptr},
    {P_14_4W, Fa, u"P_14_4W", true, nullptr},
    {P_15, Fa, u"P_15", true, "kwota należności ogółem"},
    {Adnotacje, Fa, u"Adnotacje", false, "adnotacje"},
    {P_18A, Adnotacje, u"P_18A", true, "znacznik mechanizmu podzielonej płatności"},
    {Rodzaj, Fa, u"RodzajFaktury", true, "rodzaj faktury"},
    {Przyczyna, Fa, u"PrzyczynaKorekty", true, nullptr},
    {Kor, Fa, u"DaneFaKorygowanej", false, nullptr},
    {KorData, Kor, u"DataWystFaKorygowanej", true, "data wystawienia faktury korygowanej"},
    {KorNr, Kor, u"NrFaKorygowanej", true, "numer faktury korygowanej"},
    {KorZnacznikKSeF, Kor, u"NrKSeF", true, nullptr},
    {KorKSeF, Kor, u"NrKSeFFaKorygowanej", true, "numer KSeF faktury korygowanej"},
    {KorKSeFN, Kor, u"NrKSeFN", true, nullptr},
    {Rozliczenie, Fa, u"Rozliczenie", false, nullptr},
    {DoZaplaty, Rozliczenie, u"DoZaplaty", true, nullptr},
    {Platnosc, Fa, u"Platnosc", false, nullptr},
    {Zaplacono, Platnosc, u"Zaplacono", true, nullptr},
    {DataZaplaty, Platnosc, u"DataZaplaty", true, nullptr},
    {ZnacznikCz, Platnosc, u"ZnacznikZaplatyCzesciowej", true, nullptr},
    {ZapCz, Platnosc, u"ZaplataCzesciowa", false, nullptr},
    {ZapCzKwota, ZapCz, u"KwotaZaplatyCzesciowej", true, "kwota zapłaty częściowej"},
    {ZapCzData, ZapCz, u"DataZaplatyCzesciowej", true, "data zapłaty częściowej"},
    {TerminPl, Platnosc, u"TerminPlatnosci", false, nullptr},
    {Termin, TerminPl, u"Termin", true, nullptr},
    {TerminOpis, TerminPl, u"TerminOpis", false, nullptr},
    {TOIlosc, TerminOpis, u"Ilosc", true, nullptr},
    {TOJednostka, TerminOpis, u"Jednostka", true, nullptr},
    {TOZdarzenie, TerminOpis, u"ZdarzeniePoczatkowe", true, nullptr},
    {Forma, Platnosc, u"FormaPlatnosci", true, nullptr},
    {PlatnoscInna, Platnosc, u"PlatnoscInna", true, nullptr},
    {OpisPlatnosci, Platnosc, u"OpisPlatnosci", true, nullptr},
    {Rb, Platnosc, u"RachunekBankowy", false, nullptr},
    {RbNr, Rb, u"NrRB", true, "numer rachunku"},
    {RbSwift, Rb, u"SWIFT", true, nullptr},
    {RbBank, Rb, u"NazwaBanku", true, nullptr},
    {Rf, Platnosc, u"RachunekBankowyFaktora", false, nullptr},
    {RfNr, Rf, u"NrRB", true, "numer rachunku faktora"},
    {RfSwift, Rf, u"SWIFT", true, nullptr},
    {RfBank, Rf, u"NazwaBanku", true, nullptr},
    {Skonto, Platnosc, u"Skonto", false, nullptr},
    {SkWarunki, Skonto, u"WarunkiSkonta", true, nullptr},
    {SkWysokosc, Skonto, u"WysokoscSkonta", true, nullptr},
    {Link, Platnosc, u"LinkDoPlatnosci", true, nullptr},
    {IpKsef, Platnosc, u"IPKSeF", true, nullptr},
};

// Checks only that there is one row per enumerator, not that the rows follow the enum order.
static_assert(std::size(Wezly) == LiczbaWezlow);

constexpr const Wezel& wezel(W id)
{
    return Wezly[id];
}

// "Fa/Platnosc/RachunekBankowy/NrRB": the path below Faktura, as messages name an element.
QString sciezka(W id)
{
    // Walks parent links up to Faktura and prepends each name. For RbNr: NrRB, then
    // RachunekBankowy, Platnosc and Fa, giving "Fa/Platnosc/RachunekBankowy/NrRB". Faktura itself
    // yields an empty string.
    QStringList czesci;
    for (W w = id; w != Faktura; w = wezel(w).rodzic)
        czesci.prepend(QString::fromUtf16(wezel(w).nazwa));
    return czesci.join(u'/');
}

// The parts that may come many times; each starts afresh.
bool powtarzalny(W w)
{
    // These five nodes bypass the duplicate check in tresc, and poczatek clears what was seen
    // below them each time one opens.
    return w == ZapCz || w == TerminPl || w == Rb || w == Rf || w == Kor;
}

std::optional<W> dziecko(W rodzic, QStringView nazwa)
{
    // Linear scan over all rows. The Faktura row is excluded because its parent is itself, so a
    // nested element named Faktura directly under the root would otherwise match the root node.
    for (const Wezel& w : Wezly)
        if (w.rodzic == rodzic && w.id != Faktura && nazwa == QStringView(w.nazwa))
            return w.id;
    return std::nullopt;
}

// TKwotowy: -?digits(.d{1,2})? (blanks around allowed, as xsd:decimal collapses them). More than
// 14 whole digits would not fit Money; no invoice comes near.
std::optional<Money> kwota(QStringView t)
{
    // Trace for " -12.5 ": trimmed to "-12.5" with minus set, calosc "12", ulamek "5". raw becomes
    // 12 * Scale, plus 5 * (Scale / 10), then it is negated. A leading '+' is not a digit and is
    // rejected.
    t = t.trimmed();
    bool minus = false;
    if (t.startsWith(u'-')) {
        minus = true;
        t = t.mid(1);
    }
    const qsizetype kropka = t.indexOf(u'.');
    const QStringView calosc = kropka < 0 ? t : t.left(kropka);
    const QStringView ulamek = kropka < 0 ? QStringView() : t.mid(kropka + 1);
    // Rejected cases: an empty whole part (".5" or a lone "-"), a dot with nothing after it
    // ("12."), three or more decimals, and more than 14 whole digits.
    if (calosc.isEmpty() || calosc.size() > 14 || (kropka >= 0 && (ulamek.isEmpty() || ulamek.size() > 2)))
        return std::nullopt;
    qint64 raw = 0;
    for (QChar c : calosc) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        raw = raw * 10 + (c.unicode() - u'0');
    }
    // The whole part is scaled first. Each fraction digit then adds at a tenfold smaller weight:
    // Scale/10 for the first digit, Scale/100 for the second.
    raw *= Money::Scale;
    qint64 waga = Money::Scale / 10;
    for (QChar c : ulamek) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        raw += (c.unicode() - u'0') * waga;
        waga /= 10;
    }
    // "-0" and "-0.00" give raw 0, so no negative zero arises.
    return Money::fromRaw(minus ? -raw : raw);
}

// TData: yyyy-MM-dd.
QDate data(QStringView t)
{
    t = t.trimmed();
    // The length must be exactly ten characters before ISO parsing. A value with a time or zone
    // suffix, or with unpadded month or day, is therefore an invalid QDate, which callers turn
    // into an error.
    return t.size() == 10 ? QDate::fromString(t.toString(), Qt::ISODate) : QDate();
}

// A single pass over one document. korzen checks the root, and tresc walks the known nodes while
// tracking open nodes in m_stos and seen nodes in m_widziane. Leaves fill m_f directly or fill the
// buffers of the current repeated part, which koniec appends when the part closes. sumy runs last.
// The first failure is stored in m_wynik and ends the read.
class Czytnik {
public:
    // Holds a reference to the reader, so the reader must outlive this object. m_plik is only used
    // to prefix messages.
    Czytnik(QXmlStreamReader& r, const QString& plik) : m_r(r), m_plik(plik) {}

    WynikOdczytuFA3 czytaj()
    {
        // On any failure, odmowa has already set stan and the message, so m_wynik is returned as
        // it stands and the invoice is left empty.
        if (!korzen() || !tresc())
            return std::move(m_wynik);
        // Only comments and blanks may follow the root; anything else is not XML.
        while (!m_r.atEnd())
            m_r.readNext();
        if (m_r.hasError()) {
            bladXml();
            return std::move(m_wynik);
        }
        // VAT totals need every P_14 element read, so they are computed only after the whole
        // document. Stan::Wczytano is set only on this path.
        sumy();
        m_wynik.stan = Stan::Wczytano;
        m_wynik.faktura = std::move(m_f);
        return std::move(m_wynik);
    }

private:
    bool odmowa(Stan stan, const QString& element, qint64 wiersz, const QString& tresc)
    {
        // Records the first failure and returns false, so callers can write return odmowa(...). A
        // line of 0 means no line is known, and the message then omits it.
        m_wynik.stan = stan;
        m_wynik.element = element;
        m_wynik.wiersz = wiersz;
        m_wynik.blad = wiersz > 0 ? QStringLiteral("%1, wiersz %2: %3").arg(m_plik, QString::number(wiersz), tresc)
                                  : QStringLiteral("%1: %2").arg(m_plik, tresc);
        return false;
    }

    bool odmowa(Stan stan, W element, qint64 wiersz, const QString& tresc)
    {
        return odmowa(stan, sciezka(element), wiersz, tresc);
    }

    bool bladXml()
    {
        // A premature end is told apart by m_poczatek. Before any start element, the file is empty
        // or not XML. After one, the document was cut off.
        if (m_r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (!m_poczatek)
                return odmowa(Stan::NieXml, QString(), 0, QStringLiteral("plik jest pusty albo nie zawiera dokumentu XML"));
            return odmowa(Stan::NieXml, QString(), m_r.lineNumber(),
                          QStringLiteral("plik się urywa - dokument XML jest niekompletny"));
        }
        return odmowa(Stan::NieXml, QString(), m_r.lineNumber(),
                      QStringLiteral("to nie jest poprawny dokument XML (kolumna %1: %2)")
                          .arg(QString::number(m_r.columnNumber()), m_r.errorString()));
    }

    // The root says what the document is; only FA(3) is read on.
    bool korzen()
    {
        // Skips the prolog (declaration, comments, blanks) up to the first start element.
        // Namespace URIs are meaningful here only because czytaj turned namespace processing on.
        while (!m_r.atEnd()) {
            if (m_r.readNext() != QXmlStreamReader::StartElement)
                continue;
            m_poczatek = true;
            const QString ns = m_r.namespaceUri().toString();
            const QString nazwa = m_r.name().toString();
            const qint64 wiersz = m_r.lineNumber();
            // Success leaves the reader positioned on the root start element, which is where tresc
            // continues.
            if (nazwa == u"Faktura" && ns == QStringView(NamespaceFA3))
                return true;
            // Every message names the root element, which is what is wrong.
            if (ns == QStringView(NamespaceFA2))
                return odmowa(Stan::InnyDokument, nazwa, wiersz,
                              QStringLiteral("element główny %1: to faktura w formacie FA(2) (przestrzeń nazw %2), "
                                             "a program czyta tylko faktury ustrukturyzowane FA(3)")
                                  .arg(nazwa, ns));
            // A root named Faktura in a foreign namespace gets the most specific message
            // available: none when the namespace is empty, otherwise the form code read from the
            // header. When that code is absent or is "FA (3)", the generic namespace message is
            // used.
            if (nazwa == u"Faktura") {
                const QString fa3 = QString::fromUtf16(NamespaceFA3);
                if (ns.isEmpty())
                    return odmowa(Stan::InnyDokument, nazwa, wiersz,
                                  QStringLiteral("element główny Faktura nie ma przestrzeni nazw, a faktura "
                                                 "ustrukturyzowana FA(3) ma przestrzeń %1")
                                      .arg(fa3));
                // Reads ahead into the document. This is harmless because every branch after it
                // returns a refusal.
                const QString kod = kodSystemowy();
                if (!kod.isEmpty() && kod != u"FA (3)")
                    return odmowa(Stan::InnyDokument, nazwa, wiersz,
                                  QStringLiteral("element główny Faktura: to faktura w formacie „%1” (przestrzeń nazw %2), "
                                                 "a program czyta tylko faktury ustrukturyzowane FA(3)")
                                      .arg(kod, ns));
                return odmowa(Stan::InnyDokument, nazwa, wiersz,
                              QStringLiteral("element główny Faktura ma przestrzeń nazw %1 - to nie jest faktura "
                                             "ustrukturyzowana FA(3), której przestrzeń to %2")
                                  .arg(ns, fa3));
            }
            // UBL is recognised by the namespace prefix together with the ":ubl:schema:xsd:" part,
            // not by the element name.
            if (ns.startsWith(u"urn:oasis:names:") && ns.contains(u":ubl:schema:xsd:"))
                return odmowa(Stan::InnyDokument, nazwa, wiersz,
                              QStringLiteral("element główny %1: to dokument UBL (np. faktura w formacie PEF), a nie "
                                             "faktura ustrukturyzowana FA(3)")
                                  .arg(nazwa));
            if (nazwa == u"AuthTokenRequest")
                return odmowa(Stan::InnyDokument, nazwa, wiersz,
                              QStringLiteral("element główny AuthTokenRequest: to żądanie uwierzytelnienia w KSeF, a nie faktura"));
            return odmowa(Stan::InnyDokument, nazwa, wiersz,
                          QStringLiteral("to nie faktura FA(3), lecz dokument XML o elemencie głównym %1%2")
                              .arg(nazwa, ns.isEmpty() ? QString() : QStringLiteral(" (przestrzeń nazw %1)").arg(ns)));
        }
        // Reached when the stream ends or fails before any start element.
        return bladXml();
    }

    // Naglowek/KodFormularza@kodSystemowy of another version of the invoice ("FA (2)", ...).
    QString kodSystemowy()
    {
        // The root counts as depth 1, so Naglowek is at 2 and KodFormularza at 3. The loop stops
        // when the root closes or a start element takes the depth to 4. The name alone is matched,
        // without checking the parent, so any KodFormularza within the first three levels is
        // taken.
        int glebokosc = 1;
        while (glebokosc > 0 && glebokosc <= 3 && !m_r.atEnd()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::EndElement)
                --glebokosc;
            if (t != QXmlStreamReader::StartElement)
                continue;
            ++glebokosc;
            if (m_r.name() == u"KodFormularza")
                return m_r.attributes().value(QLatin1String("kodSystemowy")).toString().simplified();
        }
        return {};
    }

    // Below the root: the nodes of the tree, everything else skipped.
    bool tresc()
    {
        // The stack starts with the root, whose start tag korzen already consumed. The loop ends
        // when the root's end tag pops it, after koniec(Faktura) has checked the required parts.
        m_stos.push_back(Faktura);
        m_widziane.set(Faktura);
        while (!m_stos.empty()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::Invalid)
                return bladXml();
            if (t == QXmlStreamReader::EndElement) {
                const W w = m_stos.back();
                m_stos.pop_back();
                if (!koniec(w))
                    return false;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            std::optional<W> w;
            // Elements outside the FA(3) namespace are never matched, even with a known local
            // name, and are skipped whole.
            if (m_r.namespaceUri() == QStringView(NamespaceFA3))
                w = dziecko(m_stos.back(), m_r.name());
            if (!w) {
                // skipCurrentElement consumes up to the matching end tag. Because of this, every
                // EndElement seen by this loop belongs to the node on top of m_stos.
                m_r.skipCurrentElement();
                if (m_r.hasError())
                    return bladXml();
                continue;
            }
            const qint64 wiersz = m_r.lineNumber();
            // A second occurrence of a non-repeatable node fails. For example, two P_15 elements
            // under Fa are refused, while a second RachunekBankowy is accepted.
            if (m_widziane.test(*w) && !powtarzalny(*w))
                return odmowa(Stan::Niekompletna, *w, wiersz,
                              QStringLiteral("element %1 występuje więcej niż raz").arg(sciezka(*w)));
            m_widziane.set(*w);
            // A non-leaf first resets its part's state (only for repeated parts) and is then
            // pushed. Its end tag later triggers koniec.
            if (!wezel(*w).lisc) {
                poczatek(*w);
                m_stos.push_back(*w);
                continue;
            }
            // Reads through the leaf's end tag, so leaves are never pushed. With
            // ErrorOnUnexpectedElement, a leaf holding child elements, such as <P_15><x/></P_15>,
            // is reported as a bad value rather than a generic XML error.
            const QString tekst = m_r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_r.hasError()) {
                if (m_r.error() == QXmlStreamReader::UnexpectedElementError)
                    return odmowa(Stan::BlednaWartosc, *w, wiersz,
                                  QStringLiteral("element %1 powinien zawierać tekst, a zawiera inne elementy")
                                      .arg(sciezka(*w)));
                return bladXml();
            }
            if (!lisc(*w, tekst, wiersz))
                return false;
        }
        return true;
    }

    // A repeated part starts afresh: its elements may come again in the next one.
    void poczatek(W w)
    {
        // Clears seen flags for children and grandchildren of the part. Two levels cover
        // TerminPlatnosci → TerminOpis → Ilosc. Each occurrence therefore gets its own duplicate
        // and required checks: a second RachunekBankowy without NrRB fails even if the first had
        // one. All part buffers are cleared whatever part opens.
        if (!powtarzalny(w))
            return;
        for (const Wezel& d : Wezly)
            if (d.rodzic == w || wezel(d.rodzic).rodzic == w)
                m_widziane.reset(d.id);
        m_rachunek = {};
        m_zaplata = {};
        m_termin = {};
        m_korygowana = {};
        m_opisTerminu.clear();
    }

    bool brak(std::initializer_list<W> wymagane)
    {
        // Reports only the first missing element, in list order. The line is the current one, at
        // the parent's end tag, not where the element should have been. The description is added
        // only when the table row has one.
        for (W w : wymagane)
            if (!m_widziane.test(w))
                return odmowa(Stan::Niekompletna, w, m_r.lineNumber(),
                              wezel(w).opis ? QStringLiteral("brak elementu %1 (%2)").arg(sciezka(w), QString::fromUtf8(wezel(w).opis))
                                            : QStringLiteral("brak elementu %1").arg(sciezka(w)));
        return true;
    }

    bool koniec(W w)
    {
        // Called at each known non-leaf end tag. It enforces required children and moves a
        // finished repeated part from its buffer into the invoice lists.
        switch (w) {
        case Faktura: return brak({Podmiot1, Podmiot2, Fa});
        case Podmiot1: return brak({P1Dane});
        case P1Dane: return brak({P1Nip, P1Nazwa});
        case Fa: return brak({KodWaluty, P_1, P_2, P_15, Adnotacje, Rodzaj});
        case Adnotacje: return brak({P_18A});
        case Kor:
            if (!brak({KorData, KorNr}))
                return false;
            // A corrected invoice needs either NrKSeFFaKorygowanej or NrKSeFN. When both are
            // absent, the message names NrKSeFFaKorygowanej as missing.
            if (!m_widziane.test(KorKSeF) && !m_widziane.test(KorKSeFN))
                return brak({KorKSeF});
            m_f.korygowane.append(m_korygowana);
            return true;
        case ZapCz:
            if (!brak({ZapCzKwota, ZapCzData}))
                return false;
            m_f.zaplatyCzesciowe.append(m_zaplata);
            return true;
        case TerminOpis:
            // TerminOpis closes before its parent TerminPlatnosci, so the joined text, such as "14
            // dni ...", is ready when TerminPl is appended.
            m_termin.opis = m_opisTerminu.join(u' ');
            return true;
        case TerminPl:
            // A payment term with neither a valid date nor a description is dropped.
            if (m_termin.termin.isValid() || !m_termin.opis.isEmpty())
                m_f.terminy.append(m_termin);
            return true;
        case Rb:
        case Rf:
            // RachunekBankowy and RachunekBankowyFaktora share one buffer, and the closing node
            // decides which list receives it.
            if (!brak({w == Rb ? RbNr : RfNr}))
                return false;
            (w == Rb ? m_f.rachunki : m_f.rachunkiFaktora).append(m_rachunek);
            return true;
        default: return true;
        }
    }

    bool zlaWartosc(W w, qint64 wiersz, const QString& tekst, const QString& oczekiwane)
    {
        // oczekiwane completes the sentence after "a powinien", and the offending text is quoted
        // trimmed.
        return odmowa(Stan::BlednaWartosc, w, wiersz,
                      QStringLiteral("element %1 zawiera „%2”, a powinien %3").arg(sciezka(w), tekst.trimmed(), oczekiwane));
    }

    bool czytajKwote(W w, const QString& t, qint64 wiersz, Money& do_)
    {
        // On failure, do_ keeps its previous value.
        const auto k = kwota(t);
        if (!k)
            return zlaWartosc(w, wiersz, t, QStringLiteral("kwotę z kropką dziesiętną i najwyżej dwoma miejscami po niej"));
        do_ = *k;
        return true;
    }

    bool czytajDate(W w, const QString& t, qint64 wiersz, QDate& do_)
    {
        // do_ is assigned even when the date is invalid, and the error follows.
        do_ = data(t);
        return do_.isValid() || zlaWartosc(w, wiersz, t, QStringLiteral("datę w postaci RRRR-MM-DD"));
    }

    // TWybor1 and TWybor1_2: "1", or "1" and "2".
    bool czytajZnacznik(W w, const QString& t, qint64 wiersz, int najwyzej, int& do_)
    {
        // With najwyzej 1, only "1" passes. With 2, "1" or "2" passes. Surrounding blanks are
        // ignored, so " 2 " yields 2.
        const QString s = t.trimmed();
        if (s == u"1" || (najwyzej == 2 && s == u"2")) {
            do_ = s.toInt();
            return true;
        }
        return zlaWartosc(w, wiersz, t, najwyzej == 2 ? QStringLiteral("mieć wartość 1 albo 2") : QStringLiteral("mieć wartość 1"));
    }

    bool czytajNip(W w, const QString& t, qint64 wiersz, QString& do_)
    {
        // An empty string from blad_nip means the number is accepted. Only the digits of the text
        // are then stored.
        const QString b = blad_nip(t);
        if (!b.isEmpty())
            return odmowa(Stan::BlednaWartosc, w, wiersz,
                          QStringLiteral("błędny NIP „%1” w elemencie %2: %3").arg(t.trimmed(), sciezka(w), b));
        do_ = tylko_cyfry(t);
        return true;
    }

    bool lisc(W w, const QString& t, qint64 wiersz)
    {
        int znacznik = 0;
        switch (w) {
        // Each leaf writes into the invoice or into the buffer of the open repeated part. Leaves
        // without a case, and those that only validate, fall through to success.
        case P1Nip: return czytajNip(w, t, wiersz, m_f.sprzedawcaNip);
        case P1Nazwa: m_f.sprzedawcaNazwa = t.simplified(); return true;
        case P1Kraj: m_f.sprzedawcaKraj = t.trimmed(); return true;
        case P1L1:
        case P1L2:
            // AdresL2 follows AdresL1 in the schema.
            m_f.sprzedawcaAdres.append(t.simplified());
            return true;
        case P2Nip: return czytajNip(w, t, wiersz, m_f.nabywcaNip);
        case KodWaluty: {
            const QString k = t.trimmed();
            // Exactly three ASCII capital letters are required after trimming. "pln", "PL" and
            // "ZŁO" are all refused.
            if (k.size() != 3 || !std::all_of(k.begin(), k.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
                return zlaWartosc(w, wiersz, t, QStringLiteral("zawierać trzyliterowy kod waluty (np. PLN)"));
            m_f.kodWaluty = k;
            return true;
        }
        case P_1: return czytajDate(w, t, wiersz, m_f.dataWystawienia);
        // After whitespace is collapsed, a number made only of blanks counts as empty and is
        // refused.
        case P_2: m_f.numer = t.simplified(); return !m_f.numer.isEmpty() || zlaWartosc(w, wiersz, t, QStringLiteral("zawierać numer faktury"));
        case P_14_1: case P_14_2: case P_14_3: case P_14_4: case P_14_5:
            // The index relies on P_14_1…P_14_5 being consecutive in W, so P_14_1 → 0 and P_14_5 →
            // 4. The W variants likewise map to 0…3.
            return czytajKwote(w, t, wiersz, m_vat[w - P_14_1]);
        case P_14_1W: case P_14_2W: case P_14_3W: case P_14_4W:
            return czytajKwote(w, t, wiersz, m_vatW[w - P_14_1W]);
        case P_15: return czytajKwote(w, t, wiersz, m_f.kwotaNaleznosci);
        case P_18A:
            if (!czytajZnacznik(w, t, wiersz, 2, znacznik))
                return false;
            // A value of 1 sets the split-payment flag, and 2 clears it.
            m_f.mpp = znacznik == 1;
            return true;
        case Rodzaj: {
            const auto r = rodzaj_faktury_z_kodu(QStringView(t).trimmed());
            if (!r)
                return zlaWartosc(w, wiersz, t, QStringLiteral("zawierać jeden z rodzajów VAT, KOR, ZAL, ROZ, UPR, KOR_ZAL, KOR_ROZ"));
            m_f.rodzaj = *r;
            return true;
        }
        case Przyczyna: m_f.przyczynaKorekty = t.simplified(); return true;
        case KorData: return czytajDate(w, t, wiersz, m_korygowana.dataWystawienia);
        case KorNr: m_korygowana.numer = t.simplified(); return true;
        case KorZnacznikKSeF:
        // Only the value is checked here. Presence is recorded in m_widziane, which koniec(Kor)
        // consults.
        case KorKSeFN: return czytajZnacznik(w, t, wiersz, 1, znacznik);
        case KorKSeF: m_korygowana.numerKSeF = t.trimmed(); return true;
        case DoZaplaty: {
            Money m;
            // Parsed into a local value, so m_f.doZaplaty is assigned only when the amount is
            // valid.
            if (!czytajKwote(w, t, wiersz, m))
                return false;
            m_f.doZaplaty = m;
            return true;
        }
        case Zaplacono:
            if (!czytajZnacznik(w, t, wiersz, 1, znacznik))
                return false;
            // Only "1" is accepted, and its presence sets the flag.
            m_f.zaplacono = true;
            return true;
        case DataZaplaty: return czytajDate(w, t, wiersz, m_f.dataZaplaty);
        case ZnacznikCz: return czytajZnacznik(w, t, wiersz, 2, m_f.znacznikZaplatyCzesciowej);
        case ZapCzKwota: return czytajKwote(w, t, wiersz, m_zaplata.kwota);
        case ZapCzData: return czytajDate(w, t, wiersz, m_zaplata.data);
        case Termin: return czytajDate(w, t, wiersz, m_termin.termin);
        case TOIlosc:
        case TOJednostka:
        case TOZdarzenie: m_opisTerminu.append(t.simplified()); return true;
        case Forma: {
            const QString s = t.trimmed();
            // Only a single character from '1' to '7' passes. "8" gives 8 and "10" gives 0, and
            // both are refused.
            const int n = s.size() == 1 ? s.at(0).unicode() - u'0' : 0;
            if (n < 1 || n > 7)
                return zlaWartosc(w, wiersz, t, QStringLiteral("zawierać kod formy płatności od 1 do 7"));
            m_f.formaPlatnosci = FormaPlatnosciFA3(n);
            return true;
        }
        case PlatnoscInna: return czytajZnacznik(w, t, wiersz, 1, znacznik);
        case OpisPlatnosci: m_f.innaFormaPlatnosci = t.simplified(); return true;
        case RbNr:
        // The account number, SWIFT and bank name go into the shared account buffer, which koniec
        // files under the right list.
        case RfNr: m_rachunek.nrRB = t.trimmed(); return true;
        case RbSwift:
        case RfSwift: m_rachunek.swift = t.trimmed(); return true;
        case RbBank:
        case RfBank: m_rachunek.nazwaBanku = t.simplified(); return true;
        case SkWarunki: m_f.warunkiSkonta = t.simplified(); return true;
        case SkWysokosc: m_f.wysokoscSkonta = t.simplified(); return true;
        case Link: m_f.linkDoPlatnosci = t.trimmed(); return true;
        case IpKsef: m_f.ipksef = t.trimmed(); return true;
        default: return true;
        }
    }

    // The VAT totals, once every rate is read.
    void sumy()
    {
        // kwotaVatWWalucie is always the sum of P_14_1…P_14_5. For PLN the same sum is the VAT in
        // złoty. Otherwise kwotaVat is set only when every nonzero P_14_1…P_14_4 has its P_14_xW.
        // Example in EUR: P_14_1 23.00 with P_14_1W 100.00 gives 100.00. Adding P_14_2 8.00
        // without P_14_2W leaves kwotaVat unset.
        Money waluta;
        for (int i = 0; i < 5; ++i)
            waluta += m_vat[i];
        m_f.kwotaVatWWalucie = waluta;
        if (m_f.kodWaluty == u"PLN") {
            m_f.kwotaVat = waluta;
            return;
        }
        Money zl;
        // P_14_5 has no złoty counterpart in the tree, so a nonzero P_14_5 always leaves the złoty
        // VAT unknown.
        bool znana = m_vat[4].isZero();
        for (int i = 0; i < 4; ++i) {
            if (m_widziane.test(W(P_14_1W + i)))
                zl += m_vatW[i];
            else if (!m_vat[i].isZero())
                znana = false;
        }
        if (znana)
            m_f.kwotaVat = zl;
    }

    QXmlStreamReader& m_r;
    const QString m_plik;
    WynikOdczytuFA3 m_wynik;
    // Set at the first start element, which lets bladXml tell an empty file from a truncated one.
    bool m_poczatek = false;
    // Holds only known nodes, never skipped elements.
    std::vector<W> m_stos;
    std::bitset<LiczbaWezlow> m_widziane;

    FakturaFA3 m_f;
    // Indexed 0…4 for P_14_1…P_14_5. m_vatW is indexed 0…3 for P_14_1W…P_14_4W.
    Money m_vat[5];
    Money m_vatW[4];
    RachunekFA3 m_rachunek;
    ZaplataCzesciowaFA3 m_zaplata;
    TerminPlatnosciFA3 m_termin;
    QStringList m_opisTerminu;
    FakturaKorygowanaFA3 m_korygowana;
};

// What a file that is plainly not XML is, from its first bytes: users pick the PDF printout of an
// invoice, the package's JSON or the package itself.
QString rozpoznaj_nie_xml(const QByteArray& poczatek)
{
    // Leading whitespace is dropped before matching the signatures. An empty result means the data
    // should be read as XML.
    const QByteArray p = poczatek.trimmed();
    if (p.startsWith("%PDF"))
        return QStringLiteral("to plik PDF (np. wydruk faktury), a nie faktura ustrukturyzowana XML");
    if (p.startsWith("PK\x03\x04"))
        return QStringLiteral("to archiwum ZIP (np. cała paczka faktur z KSeF) - najpierw trzeba je rozpakować");
    if (p.startsWith('{') || p.startsWith('['))
        return QStringLiteral("to plik JSON (np. _metadata.json z paczki KSeF), a nie faktura XML");
    return {};
}

WynikOdczytuFA3 czytaj(QXmlStreamReader& r, const QByteArray& poczatek, const QString& nazwaPliku)
{
    // Recognised non-XML files are refused before the XML reader is used.
    if (const QString co = rozpoznaj_nie_xml(poczatek); !co.isEmpty()) {
        WynikOdczytuFA3 w;
        w.stan = Stan::NieXml;
        w.blad = QStringLiteral("%1: %2").arg(nazwaPliku, co);
        return w;
    }
    // Must be set before reading, because korzen and tresc compare namespace URIs.
    r.setNamespaceProcessing(true);
    return Czytnik(r, nazwaPliku).czytaj();
}

} // namespace

WynikOdczytuFA3 czytaj_fakture_fa3(const QByteArray& xml, const QString& nazwaPliku)
{
    QXmlStreamReader r(xml);
    // The first 16 bytes are enough for every signature that rozpoznaj_nie_xml checks.
    return czytaj(r, xml.left(16), nazwaPliku);
}

WynikOdczytuFA3 czytaj_fakture_fa3(QIODevice* urzadzenie, const QString& nazwaPliku)
{
    QXmlStreamReader r(urzadzenie);
    // peek does not consume, so the reader still starts at the device's first byte.
    return czytaj(r, urzadzenie->peek(16), nazwaPliku);
}

WynikOdczytuFA3 czytaj_plik_faktury_fa3(const QString& sciezka)
{
    // Messages name only the file, not its full path.
    const QString nazwa = QFileInfo(sciezka).fileName();
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        WynikOdczytuFA3 w;
        w.stan = Stan::NieXml;
        w.blad = QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(nazwa, f.errorString());
        return w;
    }
    return czytaj_fakture_fa3(&f, nazwa);
}
