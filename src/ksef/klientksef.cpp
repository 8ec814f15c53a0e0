// One run is a chain of calls, one in flight at a time: the public keys, the challenge, the
// encrypted token, the status until the sign-in ends, the redeemed tokens, then for each window of
// permanent-storage dates (under three months, as KSeF allows) its metadata pages and its new
// invoices. Every call
// goes through wywolaj/odebrano, which wait out 429s, refresh the access token once on a 401 and
// turn every other failure into one Polish message. The point kept for the next run is derived
// from how far the sorted list has been handed over, so a failure at any step loses nothing.
#include "ksef/klientksef.h"

#include "domain/mpp.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>

namespace {

// KSeF's query window may span at most three months; a little less keeps clear of month lengths
// and of the Warsaw/UTC difference the service also measures in.
constexpr int DniOkna = 88;
// A 429 answered again and again is a limit, not a hiccup.
constexpr int MaksPonowien429 = 5;
// Retry-After missing or unreadable.
constexpr int DomyslneCzekanieS = 10;
// An access token this close to its end is refreshed before a call.
constexpr int ZapasWaznosciS = 30;

// An ISO 8601 date-time as KSeF writes it. The fraction is cut (never rounded) to milliseconds, so
// a date compared here is never later than the true one; without an offset it is Warsaw time, as
// the service reads such dates.
QDateTime czytaj_date(const QString& tekst)
{
    // Capture 1 is the date, 2 to 4 are hour, minute and second, 5 is the fraction's digits and 6
    // is the zone. The pattern is compiled once for all calls and must match the whole trimmed
    // text.
    static const QRegularExpression wzor(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d{4}-\\d{2}-\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:[.,](\\d+))?(Z|z|[+-]\\d{2}:?\\d{2})?")));
    const QRegularExpressionMatch m = wzor.match(tekst.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate dzien = QDate::fromString(m.captured(1), Qt::ISODate);
    // The fraction is padded or cut to three digits: ".5" gives 500 ms, ".123456" gives 123 ms,
    // and no fraction gives 0.
    QString ms = m.captured(5).left(3);
    while (ms.size() < 3)
        ms += u'0';
    const QTime czas(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), ms.toInt());
    // Out-of-range values, such as month 13 or hour 25, fail here rather than in the pattern,
    // which checks only digit counts.
    if (!dzien.isValid() || !czas.isValid())
        return {};
    const QString strefa = m.captured(6);
    QDateTime d;
    if (strefa.isEmpty())
        d = QDateTime(dzien, czas, QTimeZone(QByteArrayLiteral("Europe/Warsaw")));
    else if (strefa.compare(u"Z", Qt::CaseInsensitive) == 0)
        d = QDateTime(dzien, czas, Qt::UTC);
    else {
        // The offset may be written with or without a colon: "+01:00" and "+0100" both give 3600
        // s, negated when the zone starts with '-'.
        QString hhmm = strefa.mid(1);
        hhmm.remove(u':');
        const int przesuniecie = (hhmm.left(2).toInt() * 60 + hhmm.mid(2).toInt()) * 60;
        d = QDateTime(dzien, czas, Qt::OffsetFromUTC, strefa.startsWith(u'-') ? -przesuniecie : przesuniecie);
    }
    // Every result is in UTC, so comparisons between dates read here do not depend on the zone
    // each was written in.
    return d.isValid() ? d.toUTC() : QDateTime();
}

// When an access token is refreshed before use; null (so only a 401 tells) when by our clock that
// is already due, as a clock ahead of KSeF's would make it for every token, refresh after refresh.
QDateTime waznosc(const QString& validUntil)
{
    const QDateTime d = czytaj_date(validUntil);
    // A validUntil ten minutes ahead is kept. One ZapasWaznosciS (30 s) or less ahead, or one that
    // cannot be read, gives null.
    return d.isValid() && QDateTime::currentDateTimeUtc().secsTo(d) > ZapasWaznosciS ? d : QDateTime();
}

QString zapisz_date(const QDateTime& d)
{
    // Milliseconds in UTC with a trailing Z, which czytaj_date reads back as the same instant;
    // both window bounds and points are written this way.
    return d.toUTC().toString(Qt::ISODateWithMs);
}

// A field of an answer by its path ("accessToken.token"); undefined when any step is missing.
QJsonValue pole(const QJsonObject& o, QStringView sciezka)
{
    // Starts from the object itself. Every dotted step must land on an object, so for "a.b" where
    // a is a string the result is undefined.
    QJsonValue v = o;
    for (const QStringView czesc : sciezka.split(u'.')) {
        if (!v.isObject())
            return QJsonValue(QJsonValue::Undefined);
        v = v.toObject().value(czesc);
    }
    return v;
}

QString tekst_pola(const QJsonObject& o, QStringView sciezka)
{
    const QJsonValue v = pole(o, sciezka);
    // A number, null or missing value gives an empty text, which callers treat as a missing field.
    return v.isString() ? v.toString().trimmed() : QString();
}

// Only a JSON number counts; an amount written as text gives nullopt, the same as a missing one.
std::optional<Money> kwota(const QJsonObject& o, QLatin1StringView nazwa)
{
    const QJsonValue v = o.value(nazwa);
    if (!v.isDouble())
        return std::nullopt;
    return Money::fromDouble(v.toDouble());
}

// What a refusal's body says, in whichever of the API's forms it came: ExceptionResponse,
// problem details (with "errors" for 400), or the 429 status object.
struct BladUslugi {
    // The first non-zero code found in the body; 0 when it gave none.
    int kod = 0;
    QString opis;
    QStringList szczegoly;
    QString powod; // reasonCode of a 403
    // powod alone does not make the object non-empty.
    bool pusty() const { return kod == 0 && opis.isEmpty() && szczegoly.isEmpty(); }
    // For kod 123, opis "Błąd walidacji." and one detail "x", the result is "kod 123 – Błąd
    // walidacji (x)"; missing parts are left out along with their separators.
    QString tekst() const
    {
        QString t = kod ? QStringLiteral("kod %1").arg(kod) : QString();
        // Messages put their own full stop after it.
        QString o = opis;
        while (o.endsWith(u'.'))
            o.chop(1);
        if (!o.isEmpty())
            t += (t.isEmpty() ? QString() : QStringLiteral(" – ")) + o;
        if (!szczegoly.isEmpty())
            t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + u'(' + szczegoly.join(QStringLiteral("; ")) + u')';
        return t;
    }
};

QStringList lista_tekstow(const QJsonValue& v)
{
    QStringList l;
    for (const QJsonValue& e : v.toArray())
        if (e.isString() && !e.toString().trimmed().isEmpty())
            l << e.toString().trimmed();
    return l;
}

// A body that is not a JSON object (empty, HTML, an array) gives an empty BladUslugi, so messages
// fall back to the HTTP status alone.
BladUslugi czytaj_blad(const QByteArray& tresc)
{
    BladUslugi b;
    const QJsonObject o = QJsonDocument::fromJson(tresc).object();
    if (o.isEmpty())
        return b;
    // Used for both the exception list and the errors array: the first non-zero code wins, a
    // description already contained in the text is not added again, and the details of every entry
    // are collected.
    auto wpisy = [&](const QJsonArray& a, QLatin1StringView kod, QLatin1StringView opis) {
        for (const QJsonValue& v : a) {
            const QJsonObject e = v.toObject();
            if (!b.kod)
                b.kod = e.value(kod).toInt();
            const QString o1 = e.value(opis).toString().trimmed();
            if (!o1.isEmpty() && !b.opis.contains(o1))
                b.opis += (b.opis.isEmpty() ? QString() : QStringLiteral(" ")) + o1;
            b.szczegoly += lista_tekstow(e.value(QLatin1StringView("details")));
        }
    };
    // The forms are tried in order: an "exception" object, then a "status" object, then problem
    // details; only the first one found is read.
    if (const QJsonValue w = o.value(QLatin1StringView("exception")); w.isObject()) {
        wpisy(w.toObject().value(QLatin1StringView("exceptionDetailList")).toArray(), QLatin1StringView("exceptionCode"),
              QLatin1StringView("exceptionDescription"));
    } else if (const QJsonValue s = o.value(QLatin1StringView("status")); s.isObject()) {
        const QJsonObject so = s.toObject();
        b.kod = so.value(QLatin1StringView("code")).toInt();
        b.opis = so.value(QLatin1StringView("description")).toString().trimmed();
        b.szczegoly = lista_tekstow(so.value(QLatin1StringView("details")));
    } else {
        wpisy(o.value(QLatin1StringView("errors")).toArray(), QLatin1StringView("code"), QLatin1StringView("description"));
        // In problem details, "detail" is preferred over "title" for the description, and the
        // top-level status fills the code only when no error entry gave one.
        const QString detail = o.value(QLatin1StringView("detail")).toString().trimmed();
        if (!b.kod)
            b.kod = o.value(QLatin1StringView("status")).toInt();
        if (b.opis.isEmpty())
            b.opis = detail.isEmpty() ? o.value(QLatin1StringView("title")).toString().trimmed() : detail;
        // reasonCode is read only from the problem-details form.
        b.powod = o.value(QLatin1StringView("reasonCode")).toString().trimmed();
    }
    return b;
}

// "token|timestampMs" under the certificate's RSA key: RSA-OAEP with SHA-256 and MGF1-SHA-256.
QByteArray zaszyfruj_oaep(const QByteArray& certyfikatDer, const QByteArray& jawny, QString* blad)
{
    const auto* p = reinterpret_cast<const unsigned char*>(certyfikatDer.constData());
    // d2i_X509 advances p, which is a separate pointer, so the array itself is untouched.
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, long(certyfikatDer.size())), X509_free);
    if (!cert) {
        *blad = QStringLiteral("pole „certificate” nie jest certyfikatem X.509");
        return {};
    }
    // The get0 call borrows the key from cert, so it is not freed here and is used only while cert
    // lives.
    EVP_PKEY* klucz = X509_get0_pubkey(cert.get());
    if (!klucz || EVP_PKEY_get_base_id(klucz) != EVP_PKEY_RSA) {
        *blad = QStringLiteral("certyfikat do szyfrowania tokena nie zawiera klucza RSA");
        return {};
    }
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(klucz, nullptr), EVP_PKEY_CTX_free);
    const auto* we = reinterpret_cast<const unsigned char*>(jawny.constData());
    size_t dlugosc = 0;
    // The first EVP_PKEY_encrypt, with a null output, only reports the buffer size needed: the RSA
    // modulus length, for example 256 bytes for a 2048-bit key.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0
        || EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) <= 0
        || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) <= 0
        || EVP_PKEY_encrypt(ctx.get(), nullptr, &dlugosc, we, size_t(jawny.size())) <= 0) {
        *blad = QStringLiteral("nie można zaszyfrować tokena kluczem z certyfikatu (RSA-OAEP)");
        return {};
    }
    QByteArray szyfrogram(qsizetype(dlugosc), '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(szyfrogram.data()), &dlugosc, we, size_t(jawny.size()))
        <= 0) {
        *blad = QStringLiteral("nie można zaszyfrować tokena kluczem z certyfikatu (RSA-OAEP)");
        return {};
    }
    // The second call sets dlugosc to the number of bytes actually written, which can be fewer
    // than the size reserved.
    szyfrogram.resize(qsizetype(dlugosc));
    return szyfrogram;
}

// A listed invoice: its metadata and the permanent-storage date as KSeF wrote it.
struct Pozycja {
    FakturaPobranaKSeF f;
    QString dataTekst;
    QDateTime data;
    bool wczesniej = false; // handed over by an earlier run
};

// One entry of the metadata list; the missing or bad field's name in *blad when it is unusable.
std::optional<Pozycja> czytaj_pozycje(const QJsonObject& o, QString* blad)
{
    Pozycja p;
    MetadaneFakturyKSeF& m = p.f.metadane;
    m.numerKSeF = tekst_pola(o, u"ksefNumber");
    m.numerFaktury = tekst_pola(o, u"invoiceNumber").simplified();
    m.nipSprzedawcy = tekst_pola(o, u"seller.nip");
    p.dataTekst = tekst_pola(o, u"permanentStorageDate");
    p.f.skrot = tekst_pola(o, u"invoiceHash");
    if (m.numerKSeF.isEmpty())
        return *blad = QStringLiteral("brak pola „ksefNumber”"), std::nullopt;
    if (!poprawny_numer_ksef(m.numerKSeF))
        return *blad = QStringLiteral("pole „ksefNumber” ma nieprawidłową wartość „%1”").arg(m.numerKSeF), std::nullopt;
    // From here on each message names the invoice, since its KSeF number is now known to be valid.
    const QString ktora = QStringLiteral(" (faktura %1)").arg(m.numerKSeF);
    if (m.numerFaktury.isEmpty())
        return *blad = QStringLiteral("brak pola „invoiceNumber”") + ktora, std::nullopt;
    if (m.nipSprzedawcy.isEmpty())
        return *blad = QStringLiteral("brak pola „seller.nip”") + ktora, std::nullopt;
    if (p.dataTekst.isEmpty())
        return *blad = QStringLiteral("brak pola „permanentStorageDate”") + ktora, std::nullopt;
    p.data = czytaj_date(p.dataTekst);
    if (!p.data.isValid())
        return *blad = QStringLiteral("pole „permanentStorageDate” ma nieprawidłową wartość „%1”").arg(p.dataTekst) + ktora,
               std::nullopt;
    if (p.f.skrot.isEmpty())
        return *blad = QStringLiteral("brak pola „invoiceHash”") + ktora, std::nullopt;
    // The hash must decode as strict base64 to exactly 32 bytes, the size of SHA-256;
    // pobierz_nastepna later checks the downloaded XML against it.
    if (QByteArray::fromBase64Encoding(p.f.skrot.toLatin1(), QByteArray::AbortOnBase64DecodingErrors).decoded.size() != 32)
        return *blad = QStringLiteral("pole „invoiceHash” nie jest skrótem SHA-256 w base64") + ktora, std::nullopt;
    m.dataWystawienia = QDate::fromString(tekst_pola(o, u"issueDate"), Qt::ISODate);
    m.nazwaSprzedawcy = tekst_pola(o, u"seller.name").simplified();
    m.waluta = tekst_pola(o, u"currency");
    m.kodSystemowy = tekst_pola(o, u"formCode.systemCode");
    p.f.nipNabywcy = tekst_pola(o, u"buyer.identifier.value");
    p.f.dataPrzyjecia = czytaj_date(tekst_pola(o, u"acquisitionDate"));
    // The receiver gets the permanent-storage instant here as well, already parsed.
    p.f.dataZapisu = p.data;
    p.f.kwotaBrutto = kwota(o, QLatin1StringView("grossAmount"));
    p.f.kwotaNetto = kwota(o, QLatin1StringView("netAmount"));
    p.f.kwotaVat = kwota(o, QLatin1StringView("vatAmount"));
    p.f.rodzaj = tekst_pola(o, u"invoiceType");
    p.f.zalacznik = o.value(QLatin1StringView("hasAttachment")).toBool();
    return p;
}

} // namespace

// An enum value not listed gives an empty base; if no address of its own is set either, pobierz
// refuses the empty address.
QString adres_ksef(SrodowiskoKSeF srodowisko)
{
    switch (srodowisko) {
    case SrodowiskoKSeF::Produkcyjne: return QStringLiteral("https://api.ksef.mf.gov.pl/v2");
    case SrodowiskoKSeF::Demo: return QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2");
    case SrodowiskoKSeF::Testowe: return QStringLiteral("https://api-test.ksef.mf.gov.pl/v2");
    }
    return {};
}

std::optional<SrodowiskoKSeF> srodowisko_ksef(const QString& nazwa)
{
    // Letter case and surrounding spaces are ignored; several Polish and short forms map to each
    // environment.
    const QString n = nazwa.trimmed().toLower();
    if (n == u"produkcyjne" || n == u"prod" || n == u"produkcja")
        return SrodowiskoKSeF::Produkcyjne;
    if (n == u"demo" || n == u"przedprodukcyjne")
        return SrodowiskoKSeF::Demo;
    if (n == u"testowe" || n == u"test")
        return SrodowiskoKSeF::Testowe;
    return std::nullopt;
}

PunktPobieraniaKSeF PunktPobieraniaKSeF::od_chwili(const QDateTime& chwila)
{
    PunktPobieraniaKSeF p;
    // An invalid moment leaves od empty.
    if (chwila.isValid())
        p.od = zapisz_date(chwila);
    return p;
}

QDateTime PunktPobieraniaKSeF::data() const
{
    return czytaj_date(od);
}

QString PunktPobieraniaKSeF::doTekstu() const
{
    // Compact JSON with "od" and, only when not empty, "pobrane"; zTekstu accepts both forms.
    QJsonObject o{{QStringLiteral("od"), od}};
    if (!pobrane.isEmpty())
        o.insert(QStringLiteral("pobrane"), QJsonArray::fromStringList(pobrane));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Anything malformed makes the whole text fail: something that is not an object, an od the point
// rejects, a "pobrane" that is not an array, or any entry that is not a valid KSeF number.
std::optional<PunktPobieraniaKSeF> PunktPobieraniaKSeF::zTekstu(const QString& tekst)
{
    const QJsonDocument d = QJsonDocument::fromJson(tekst.trimmed().toUtf8());
    if (!d.isObject())
        return std::nullopt;
    PunktPobieraniaKSeF p;
    p.od = d.object().value(QLatin1StringView("od")).toString();
    const QJsonValue lista = d.object().value(QLatin1StringView("pobrane"));
    if (!p.poprawny() || !(lista.isUndefined() || lista.isArray()))
        return std::nullopt;
    for (const QJsonValue& v : lista.toArray()) {
        if (!v.isString() || !poprawny_numer_ksef(v.toString()))
            return std::nullopt;
        p.pobrane << v.toString();
    }
    return p;
}

// One HTTP call and what follows it. gotowe gets the body of a 2xx answer, and odmowa may take
// over a refusal first. The same shared instance is sent again after a 429 wait or a token
// refresh, so its counters and flags carry across resends.
struct KlientKSeF::Wywolanie {
    enum class Klucz { Brak, Operacyjny, Dostepowy, Odswiezajacy };
    QByteArray metoda = "GET";
    QString sciezka;
    QUrlQuery parametry;
    QByteArray tresc;
    Klucz klucz = Klucz::Brak;
    QString co;                          // the call in messages: "pobranie listy faktur"
    QByteArray akceptuj = "application/json";
    std::function<void(const QByteArray&)> gotowe;
    // A refusal the step deals with itself; true when it did.
    std::function<bool(int http, const BladUslugi&)> odmowa;
    // The 429 answers this call has had; after MaksPonowien429 of them the run ends.
    int proby429 = 0;
    // Set once a refresh was tried for this call, before sending or after a 401, so a further 401
    // ends the run instead of refreshing again.
    bool odswiezono = false;
    // Set by the overall time limit just before it aborts the reply, so odebrano reports a timeout
    // rather than a network failure.
    bool przekroczono = false;
};

namespace {

// What one run knows; a new run starts from a fresh one.
struct DanePrzebiegu {
    PolaczenieKSeF p;
    QString baza;
    PunktPobieraniaKSeF start;

    // Signing in.
    QByteArray certyfikat;
    QString idKlucza;
    // Allows one re-read of the keys per run, after the sign-in is refused because the key
    // changed.
    bool ponowionoKlucz = false;
    QString tokenOperacji, numerOperacji;
    // Started when the run begins; polling the sign-in status measures against
    // maksUwierzytelnianieMs from here.
    QElapsedTimer odStartu;
    QString dostep, odswiezanie;
    // Null when the access token's end is unknown or already too close; only a 401 then leads to a
    // refresh.
    QDateTime dostepDo;

    // Listing.
    QString oknoOd, oknoDo;
    // False whenever oknoOd has changed, so strona works out oknoDo again for the new window.
    bool oknoUstalone = false;
    int strona = 0;       // pageOffset within the window
    int ktoraStrona = 0;  // pages asked in all, for messages
    QList<Pozycja> lista;     // the windows listed whole, in date order
    QList<Pozycja> wOknie;    // the window being listed
    // The KSeF numbers listed so far in every window, so an entry that comes back when a window is
    // restarted at a date already listed is taken only once.
    QSet<QString> widziane;
    bool wylistowano = false; // a window at least
    bool dalszeOkna = false;  // windows after the ones listed
    QString koniec;           // where the listed windows end: the next start once all is handed over

    // Downloading.
    qsizetype nastepna = 0;   // the next entry to download
    qsizetype rozliczone = 0; // entries [0, rozliczone) are handed over (now or before)
    int doPobrania = 0, pobrane = 0, pominiete = 0;
    // True only while the faktura signal is being emitted, that is, while the receiver holds the
    // invoice.
    bool wreczanie = false;
    // A refusal the receiver gave during that emission; wrecz acts on it once the emission
    // returns.
    QString odmowaOdbiorcy;
};

} // namespace

// Adds the Qt objects that last across runs to the data of one run.
struct KlientKSeF::Przebieg : DanePrzebiegu {
    QNetworkAccessManager* siec = nullptr;
    QTimer czekanie;        // a Retry-After or the pause between status checks
    QTimer limitCalosci;    // bounds one call beyond the transfer timeout's silence
    std::function<void()> poCzekaniu;
    QNetworkReply* odp = nullptr;
    std::shared_ptr<Wywolanie> wBiegu;
    quint64 numer = 0;      // of the run; callbacks of an ended run see a newer one and stop
    bool trwa = false;
};

// The timers and the network manager are set up once and reused by every run.
KlientKSeF::KlientKSeF(QObject* parent) : QObject(parent), m_p(std::make_unique<Przebieg>())
{
    m_p->siec = new QNetworkAccessManager(this);
    m_p->czekanie.setSingleShot(true);
    m_p->limitCalosci.setSingleShot(true);
    // The continuation is taken out of poCzekaniu before it runs, so a continuation that schedules
    // another wait is not wiped out afterwards.
    connect(&m_p->czekanie, &QTimer::timeout, this, [this] {
        if (auto dalej = std::exchange(m_p->poCzekaniu, {}))
            dalej();
    });
    // Aborting makes the reply finish, and odebrano then finds przekroczono set.
    connect(&m_p->limitCalosci, &QTimer::timeout, this, [this] {
        if (m_p->odp && m_p->wBiegu) {
            m_p->wBiegu->przekroczono = true;
            m_p->odp->abort();
        }
    });
}

// The reply is disconnected before the abort, so the finished signal the abort raises reaches no
// slot of an object being destroyed.
KlientKSeF::~KlientKSeF()
{
    if (m_p->odp) {
        m_p->odp->disconnect(this);
        m_p->odp->abort();
    }
}

bool KlientKSeF::trwa() const
{
    return m_p->trwa;
}

// Returns false only when a run is already going. Every other outcome, including a settings error
// found at once, is reported through zakonczone after a return of true.
bool KlientKSeF::pobierz(const PolaczenieKSeF& polaczenie, const PunktPobieraniaKSeF& punkt)
{
    if (m_p->trwa)
        return false;
    Przebieg& s = *m_p;
    // Only the DanePrzebiegu part is reset; the timers, the network manager and the run number
    // stay.
    static_cast<DanePrzebiegu&>(s) = DanePrzebiegu();
    s.czekanie.stop();
    s.limitCalosci.stop();
    s.poCzekaniu = {};
    s.wBiegu.reset();
    s.p = polaczenie;
    s.p.token = s.p.token.trimmed();
    s.p.nip.remove(u'-').remove(u' ');
    s.start = punkt;
    // A new run number makes every callback of an earlier run, such as a late finished signal, see
    // a mismatch and stop.
    ++s.numer;
    // trwa is set before the checks below, because zakoncz ignores a run that has ended and would
    // not report them otherwise.
    s.trwa = true;

    using B = WynikPobieraniaKSeF::Blad;
    if (const QString b = blad_nip(s.p.nip); !b.isEmpty()) {
        zakoncz(B::Ustawienia, QStringLiteral("NIP firmy do KSeF: %1").arg(b));
        return true;
    }
    if (s.p.token.isEmpty()) {
        zakoncz(B::Ustawienia, QStringLiteral("Brak tokena KSeF dla NIP %1 - wygeneruj go w KSeF i zapisz w programie.").arg(s.p.nip));
        return true;
    }
    // An address of its own overrides the environment's. Trailing slashes are removed, since every
    // call's path starts with '/'.
    s.baza = (s.p.adres.trimmed().isEmpty() ? adres_ksef(s.p.srodowisko) : s.p.adres.trimmed());
    while (s.baza.endsWith(u'/'))
        s.baza.chop(1);
    const QUrl url(s.baza);
    // http is accepted as well as https; anything without a host is refused.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        zakoncz(B::Ustawienia, QStringLiteral("Błędny adres usługi KSeF: %1").arg(s.baza));
        return true;
    }
    if (!s.start.poprawny()) {
        zakoncz(B::Ustawienia, QStringLiteral("Brak daty, od której pobierać faktury z KSeF (lub jest błędna: „%1”).").arg(s.start.od));
        return true;
    }
    // The page size is kept within 10 to 250: 5 becomes 10 and 1000 becomes 250.
    s.p.rozmiarStrony = std::clamp(s.p.rozmiarStrony, 10, 250);
    s.odStartu.start();
    powiedz(QStringLiteral("Łączenie z KSeF (%1)…").arg(url.host()));
    // A total of -1 means that none is known yet.
    emit postep(0, -1);
    klucze();
    return true;
}

// When the receiver cancels while it holds an invoice, that invoice counts as handed over, so the
// saved point moves past it.
void KlientKSeF::anuluj()
{
    if (!m_p->trwa)
        return;
    // The invoice in the caller's hands was handed over.
    if (m_p->wreczanie)
        przyjeta(m_p->nastepna);
    zakoncz(WynikPobieraniaKSeF::Blad::Anulowano, QStringLiteral("Pobieranie faktur z KSeF anulowano."));
}

// During an emission the refusal is only recorded; wrecz ends the run once the slot returns, and
// the invoice then does not count as accepted.
void KlientKSeF::przerwij(const QString& powod)
{
    if (!m_p->trwa)
        return;
    const QString t = powod.trimmed().isEmpty() ? QStringLiteral("odbiorca nie przyjął faktury") : powod.trimmed();
    if (m_p->wreczanie)
        m_p->odmowaOdbiorcy = t;
    else
        zakoncz(WynikPobieraniaKSeF::Blad::Odbiorca, t);
}

// The point for the next run. od is the storage date up to which everything listed was handed
// over, and pobrane names the entries at or after that instant that were already handed over, so
// the next run skips them.
PunktPobieraniaKSeF KlientKSeF::punkt() const
{
    const Przebieg& s = *m_p;
    // Until a window is listed whole nothing is known past the start.
    if (!s.wylistowano)
        return s.start;
    // Entries from earlier runs that follow the prefix count as handed over too: rozliczone 3,
    // with entries 3 and 4 marked wczesniej, becomes 5.
    qsizetype rozliczone = s.rozliczone;
    while (rozliczone < s.lista.size() && s.lista.at(rozliczone).wczesniej)
        ++rozliczone;
    PunktPobieraniaKSeF p;
    // With everything handed over, the next run starts at the end of what was listed; with part of
    // it, at the last handed-over entry's date; with nothing, the old point comes back unchanged.
    if (rozliczone == s.lista.size())
        p.od = s.koniec;
    else if (rozliczone > 0)
        p.od = s.lista.at(rozliczone - 1).dataTekst;
    else
        return s.start;
    const QDateTime od = p.data();
    // Entries at the chosen instant or later will be listed again next run, so those already
    // handed over are named; two handed-over entries sharing the instant od both go into pobrane.
    for (qsizetype i = 0; i < s.lista.size(); ++i) {
        const Pozycja& e = s.lista.at(i);
        if ((i < rozliczone || e.wczesniej) && e.data >= od)
            p.pobrane << e.f.metadane.numerKSeF;
    }
    // Still at the start: what was handed over there still is, listed again or not.
    if (p.od == s.start.od)
        for (const QString& n : s.start.pobrane)
            if (!p.pobrane.contains(n))
                p.pobrane << n;
    return p;
}

// Each secret of four or more characters is replaced wherever it occurs; shorter ones, including
// cleared ones, are left as they are.
QString KlientKSeF::ukryj(QString tekst) const
{
    // Nothing the client writes holds a secret; this also keeps out one a service's answer echoes.
    for (const QString& sekret : {m_p->p.token, m_p->tokenOperacji, m_p->dostep, m_p->odswiezanie})
        if (sekret.size() >= 4)
            tekst.replace(sekret, QStringLiteral("•••"));
    return tekst;
}

void KlientKSeF::powiedz(const QString& opis)
{
    emit stan(ukryj(opis));
}

// The result is built before any state is cleared, since punkt and the counters read that state. A
// second call after the run has ended does nothing.
void KlientKSeF::zakoncz(WynikPobieraniaKSeF::Blad blad, const QString& komunikat, int kod)
{
    Przebieg& s = *m_p;
    if (!s.trwa)
        return;
    WynikPobieraniaKSeF w;
    w.blad = blad;
    w.komunikat = ukryj(komunikat);
    w.kodUslugi = kod;
    w.punkt = punkt();
    w.pobrane = s.pobrane;
    w.pominiete = s.pominiete;
    s.trwa = false;
    // The new run number also makes the reply lambda of the aborted call stop.
    ++s.numer;
    s.czekanie.stop();
    s.limitCalosci.stop();
    s.poCzekaniu = {};
    // The reply is disconnected before the abort, so its finished signal does not enter odebrano
    // again; deleteLater is used because it may be the sender now on the stack.
    if (QNetworkReply* odp = std::exchange(s.odp, nullptr)) {
        odp->disconnect(this);
        odp->abort();
        odp->deleteLater();
    }
    s.wBiegu.reset();
    // The secrets live no longer than the run.
    s.p.token.clear();
    s.tokenOperacji.clear();
    s.dostep.clear();
    s.odswiezanie.clear();
    // Told from the event loop: the caller may be inside one of our signals, or not ready yet.
    QMetaObject::invokeMethod(this, [this, w] { emit zakonczone(w); }, Qt::QueuedConnection);
}

// Sends one call and records it in odp and wBiegu. Only one call can be in flight, since odp holds
// a single reply.
void KlientKSeF::wywolaj(std::shared_ptr<Wywolanie> w)
{
    Przebieg& s = *m_p;
    // A slot of ours may have cancelled the run on the way here.
    if (!s.trwa)
        return;
    using K = Wywolanie::Klucz;
    // An access token past its time is refreshed before the call rather than after its 401.
    if (w->klucz == K::Dostepowy && !w->odswiezono && s.dostepDo.isValid()
        && QDateTime::currentDateTimeUtc().secsTo(s.dostepDo) <= ZapasWaznosciS) {
        w->odswiezono = true;
        odswiez_i([this, w] { wywolaj(w); });
        return;
    }
    // The path is appended to the base, so "/auth/challenge" under a base ending in "/v2" gives
    // ".../v2/auth/challenge"; parametry becomes the query string.
    QUrl url(s.baza + w->sciezka);
    if (!w->parametry.isEmpty())
        url.setQuery(w->parametry);
    QNetworkRequest r(url);
    // The transfer timeout ends a call after limitMs of silence; limitCalosci, started below, also
    // bounds a call that keeps trickling data.
    r.setTransferTimeout(s.p.limitMs);
    // An API call never moves; following a redirect could carry the Authorization header elsewhere.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setRawHeader("Accept", w->akceptuj);
    r.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Blankor"));
    QString klucz;
    switch (w->klucz) {
    case K::Brak: break;
    case K::Operacyjny: klucz = s.tokenOperacji; break;
    case K::Dostepowy: klucz = s.dostep; break;
    case K::Odswiezajacy: klucz = s.odswiezanie; break;
    }
    if (!klucz.isEmpty())
        r.setRawHeader("Authorization", "Bearer " + klucz.toLatin1());
    // Reset on each send, because the same Wywolanie is sent again after a 429 wait or a refresh.
    w->przekroczono = false;
    s.wBiegu = w;
    // Only POST carries a body; any other method is sent as GET.
    if (w->metoda == "POST") {
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        s.odp = s.siec->post(r, w->tresc);
    } else {
        s.odp = s.siec->get(r);
    }
    const quint64 numer = s.numer;
    // The run number captured here lets the reply of an ended or restarted run be dropped.
    connect(s.odp, &QNetworkReply::finished, this, [this, w, numer] {
        if (numer == m_p->numer && m_p->trwa)
            odebrano(w);
    });
    // The overall limit is four transfer timeouts plus one second: a limitMs of 30 000 gives 121
    // s.
    s.limitCalosci.start(s.p.limitMs * 4 + 1000);
}

// Sorts the reply in this order: no HTTP status (a transport failure), 2xx, 429, a first 401 on
// the access token, the step's own odmowa, and then the fixed refusals by status.
void KlientKSeF::odebrano(std::shared_ptr<Wywolanie> w)
{
    Przebieg& s = *m_p;
    using B = WynikPobieraniaKSeF::Blad;
    s.limitCalosci.stop();
    QNetworkReply* odp = std::exchange(s.odp, nullptr);
    s.wBiegu.reset();
    // A reply already taken by zakoncz leaves nothing to do.
    if (!odp)
        return;
    odp->deleteLater();
    // The body is read only while the reply is still open; an aborted reply gives an empty one.
    const QByteArray tresc = odp->isOpen() ? odp->readAll() : QByteArray();
    const QVariant status = odp->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString gdzie = QUrl(s.baza).host();
    if (!status.isValid()) {
        const QNetworkReply::NetworkError e = odp->error();
        // Our own cancellation disconnects first, so a cancelled reply here ran out of time.
        if (w->przekroczono || e == QNetworkReply::TimeoutError || e == QNetworkReply::OperationCanceledError)
            return zakoncz(B::CzasOczekiwania, QStringLiteral("KSeF nie odpowiedział w ciągu %1 s (przekroczony czas oczekiwania) - %2.")
                                                  .arg((s.p.limitMs + 999) / 1000)
                                                  .arg(w->co));
        if (e == QNetworkReply::SslHandshakeFailedError)
            return zakoncz(B::Siec, QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia z KSeF (%1): %2").arg(gdzie, odp->errorString()));
        return zakoncz(B::Siec, QStringLiteral("Brak połączenia z KSeF (%1): %2").arg(gdzie, odp->errorString()));
    }
    const int http = status.toInt();
    if (http >= 200 && http < 300)
        return w->gotowe(tresc);

    if (http == 429) {
        const QByteArray naglowek = odp->rawHeader("Retry-After").trimmed();
        bool liczba = false;
        // Retry-After may be a number of seconds or a date. A date gives the seconds left until
        // it, and a missing or unreadable header gives DomyslneCzekanieS.
        int sekundy = naglowek.toInt(&liczba);
        if (!liczba) {
            const QDateTime kiedy = QDateTime::fromString(QString::fromLatin1(naglowek), Qt::RFC2822Date);
            sekundy = kiedy.isValid() ? int(QDateTime::currentDateTimeUtc().secsTo(kiedy)) : DomyslneCzekanieS;
        }
        // A date already past gives 0, so the call is retried at once.
        sekundy = qMax(0, sekundy);
        if (sekundy > s.p.maksCzekanieS)
            return zakoncz(B::Limit,
                           QStringLiteral("Przekroczono limit zapytań KSeF (%1). KSeF pozwala ponowić za %2 s - dłużej, niż program czeka (%3 s). "
                                          "Spróbuj ponownie później.")
                               .arg(w->co)
                               .arg(sekundy)
                               .arg(s.p.maksCzekanieS),
                           429);
        // The sixth 429 on one call ends the run: five retries are allowed.
        if (++w->proby429 > MaksPonowien429)
            return zakoncz(B::Limit,
                           QStringLiteral("Przekroczono limit zapytań KSeF (%1) - KSeF odmawia mimo %2 ponowień. Spróbuj ponownie później.")
                               .arg(w->co)
                               .arg(MaksPonowien429),
                           429);
        return ponow_po_limicie(w, sekundy);
    }
    using K = Wywolanie::Klucz;
    // A call carrying the access token gets one refresh and a resend after a 401; a refresh
    // already made before sending, in wywolaj, counts as that one.
    if (http == 401 && w->klucz == K::Dostepowy && !w->odswiezono) {
        w->odswiezono = true;
        powiedz(QStringLiteral("Odświeżanie tokena dostępowego KSeF…"));
        return odswiez_i([this, w] { wywolaj(w); });
    }

    const BladUslugi b = czytaj_blad(tresc);
    // The step's own handler runs before the fixed messages, so it can turn a refusal it knows
    // into a retry or a normal end.
    if (w->odmowa && w->odmowa(http, b))
        return;
    const QString opis = b.pusty() ? QString() : QStringLiteral(": ") + b.tekst();
    if (http == 401) {
        if (w->klucz == K::Dostepowy)
            return zakoncz(B::Token,
                           QStringLiteral("KSeF nie przyjął uwierzytelnienia (HTTP 401) przy: %1, także po odświeżeniu tokena dostępowego%2. "
                                          "Jeśli token KSeF unieważniono, wygeneruj nowy.")
                               .arg(w->co, opis),
                           b.kod ? b.kod : 401);
        return zakoncz(B::Token, QStringLiteral("KSeF nie przyjął uwierzytelnienia (HTTP 401) przy: %1%2.").arg(w->co, opis),
                       b.kod ? b.kod : 401);
    }
    if (http == 403)
        return zakoncz(B::Uprawnienia,
                       QStringLiteral("Brak uprawnień w KSeF dla NIP %1 (%2)%3%4. Token KSeF musi mieć uprawnienie do odczytu faktur (InvoiceRead).")
                           .arg(s.p.nip, w->co, opis, b.powod.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(b.powod)),
                       403);
    // The sign-in's own refusals name a revoked or wrong token ("Token KSeF został unieważniony").
    if (http == 400 && (b.kod == 21301 || b.kod == 21304) && w->klucz != K::Dostepowy)
        return zakoncz(B::Token,
                       QStringLiteral("KSeF odmówił autoryzacji (%1)%2. Sprawdź, czy token KSeF nie został unieważniony.").arg(w->co, opis),
                       b.kod);
    if (http >= 500)
        return zakoncz(B::Usluga, QStringLiteral("Błąd serwera KSeF (HTTP %1) - %2%3. Spróbuj ponownie później.").arg(http).arg(w->co, opis),
                       b.kod ? b.kod : http);
    // A 4xx code not handled above, such as 409, falls to the general message below.
    if (http == 400 || http == 404 || http == 410)
        return zakoncz(B::Usluga, QStringLiteral("KSeF odrzucił zapytanie (%1)%2.").arg(w->co, opis.isEmpty() ? QStringLiteral(" (HTTP %1)").arg(http) : opis),
                       b.kod ? b.kod : http);
    return zakoncz(B::Usluga, QStringLiteral("Nieoczekiwana odpowiedź KSeF (HTTP %1) - %2%3.").arg(http).arg(w->co, opis),
                   b.kod ? b.kod : http);
}

// The same Wywolanie is sent again, so proby429 keeps counting across waits.
void KlientKSeF::ponow_po_limicie(std::shared_ptr<Wywolanie> w, int sekundy)
{
    m_p->poCzekaniu = [this, w] { wywolaj(w); };
    m_p->czekanie.start(sekundy * 1000);
    // Said after the wait is set, so an Anuluj while hearing it stops the wait.
    powiedz(QStringLiteral("Limit zapytań KSeF - ponowienie za %1 s (%2)…").arg(sekundy).arg(w->co));
}

// Runs a refresh call and then dalej. The refresh goes through wywolaj and odebrano like any other
// call, so it waits out 429s too, and its own failure, including a 401 on the refresh token, ends
// the run.
void KlientKSeF::odswiez_i(std::function<void()> dalej)
{
    auto w = std::make_shared<Wywolanie>();
    w->metoda = "POST";
    w->sciezka = QStringLiteral("/auth/token/refresh");
    w->klucz = Wywolanie::Klucz::Odswiezajacy;
    w->co = QStringLiteral("odświeżenie tokena dostępowego");
    w->gotowe = [this, w, dalej](const QByteArray& tresc) {
        const QJsonObject o = QJsonDocument::fromJson(tresc).object();
        const QString token = tekst_pola(o, u"accessToken.token");
        if (token.isEmpty())
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                           QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): brak pola „accessToken.token”.").arg(w->co));
        m_p->dostep = token;
        // A validUntil that cannot be read, or is too close, leaves dostepDo null, which turns the
        // early refresh off until the next 401.
        m_p->dostepDo = waznosc(tekst_pola(o, u"accessToken.validUntil"));
        dalej();
    };
    wywolaj(w);
}

void KlientKSeF::klucze()
{
    auto w = std::make_shared<Wywolanie>();
    w->sciezka = QStringLiteral("/security/public-key-certificates");
    w->co = QStringLiteral("pobranie klucza publicznego KSeF");
    w->gotowe = [this, w](const QByteArray& tresc) {
        using B = WynikPobieraniaKSeF::Blad;
        const auto zla = [&](const QString& problem) {
            zakoncz(B::Odpowiedz, QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): %2.").arg(w->co, problem));
        };
        const QJsonDocument d = QJsonDocument::fromJson(tresc);
        if (!d.isArray())
            return zla(QStringLiteral("oczekiwano listy certyfikatów"));
        const QDateTime teraz = QDateTime::currentDateTimeUtc();
        QJsonObject wybrany;
        QDateTime wybranyOd;
        for (const QJsonValue& v : d.array()) {
            const QJsonObject c = v.toObject();
            // Only certificates whose usage list includes KsefTokenEncryption are considered.
            if (!lista_tekstow(c.value(QLatin1StringView("usage"))).contains(QLatin1StringView("KsefTokenEncryption")))
                continue;
            const QDateTime od = czytaj_date(tekst_pola(c, u"validFrom"));
            const QDateTime doKiedy = czytaj_date(tekst_pola(c, u"validTo"));
            // A certificate without its dates is taken as valid; the service knows its keys.
            if ((od.isValid() && od > teraz) || (doKiedy.isValid() && doKiedy < teraz))
                continue;
            // Several valid ones while a key rotates: the latest validFrom.
            if (wybrany.isEmpty() || (od.isValid() && (!wybranyOd.isValid() || od > wybranyOd))) {
                // A certificate without validFrom is taken only while nothing has been chosen; one
                // with a date replaces a chosen one without a date, or one with an earlier date.
                wybrany = c;
                wybranyOd = od;
            }
        }
        if (wybrany.isEmpty())
            return zla(QStringLiteral("brak ważnego certyfikatu do szyfrowania tokena KSeF (usage „KsefTokenEncryption”)"));
        const auto der = QByteArray::fromBase64Encoding(tekst_pola(wybrany, u"certificate").toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        // A failed base64 decode makes der false; an empty decoded certificate is refused as well.
        if (!der || der.decoded.isEmpty())
            return zla(QStringLiteral("pole „certificate” nie jest certyfikatem w base64"));
        m_p->certyfikat = der.decoded;
        // publicKeyId may be empty; uwierzytelnij then leaves it out of the request.
        m_p->idKlucza = tekst_pola(wybrany, u"publicKeyId");
        // Both the first pass and the re-read after a key change continue with a fresh challenge.
        wyzwanie();
    };
    wywolaj(w);
}

void KlientKSeF::wyzwanie()
{
    auto w = std::make_shared<Wywolanie>();
    w->metoda = "POST";
    w->sciezka = QStringLiteral("/auth/challenge");
    w->co = QStringLiteral("pobranie wyzwania uwierzytelniania");
    w->gotowe = [this, w](const QByteArray& tresc) {
        const QJsonObject o = QJsonDocument::fromJson(tresc).object();
        const QString challenge = tekst_pola(o, u"challenge");
        const QJsonValue ms = o.value(QLatin1StringView("timestampMs"));
        // The numeric timestampMs is preferred, with the timestamp text as a fallback; either way
        // a value of 0 or less is refused below.
        qint64 timestampMs = ms.isDouble() ? ms.toInteger() : 0;
        if (!ms.isDouble()) {
            // The same moment as the "timestamp" text, when the number is missing.
            const QDateTime t = czytaj_date(tekst_pola(o, u"timestamp"));
            timestampMs = t.isValid() ? t.toMSecsSinceEpoch() : 0;
        }
        QString problem;
        if (challenge.isEmpty())
            problem = QStringLiteral("brak pola „challenge”");
        else if (timestampMs <= 0)
            problem = QStringLiteral("brak pola „timestampMs”");
        if (!problem.isEmpty())
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz, QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): %2.").arg(w->co, problem));
        // What is encrypted with the token is the challenge's timestamp, not the local clock.
        uwierzytelnij(challenge, timestampMs);
    };
    wywolaj(w);
}

void KlientKSeF::uwierzytelnij(const QString& challenge, qint64 timestampMs)
{
    Przebieg& s = *m_p;
    // Token "abc" with timestampMs 1700000000000 gives the plaintext "abc|1700000000000".
    QByteArray jawny = s.p.token.toUtf8() + '|' + QByteArray::number(timestampMs);
    QString blad;
    const QByteArray szyfrogram = zaszyfruj_oaep(s.certyfikat, jawny, &blad);
    // The plaintext holding the token is wiped right after encryption; only the ciphertext is
    // sent.
    OPENSSL_cleanse(jawny.data(), size_t(jawny.size()));
    if (szyfrogram.isEmpty())
        return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                       QStringLiteral("Nieprawidłowa odpowiedź KSeF (pobranie klucza publicznego KSeF): %1.").arg(blad));
    // The context is the company's NIP, from which pobierz has already removed dashes and spaces.
    QJsonObject zadanie{
        {QStringLiteral("challenge"), challenge},
        {QStringLiteral("contextIdentifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")}, {QStringLiteral("value"), s.p.nip}}},
        {QStringLiteral("encryptedToken"), QString::fromLatin1(szyfrogram.toBase64())},
    };
    if (!s.idKlucza.isEmpty())
        zadanie.insert(QStringLiteral("publicKeyId"), s.idKlucza);

    auto w = std::make_shared<Wywolanie>();
    w->metoda = "POST";
    w->sciezka = QStringLiteral("/auth/ksef-token");
    w->tresc = QJsonDocument(zadanie).toJson(QJsonDocument::Compact);
    w->co = QStringLiteral("uwierzytelnienie tokenem KSeF");
    powiedz(QStringLiteral("Logowanie do KSeF tokenem (NIP %1)…").arg(s.p.nip));
    // A key rotated since the list was read: read it again and start over, once.
    w->odmowa = [this](int http, const BladUslugi& b) {
        // Taken over only for a 400 with code 21470, and only once per run; any other refusal goes
        // to the general handling in odebrano.
        if (http != 400 || b.kod != 21470 || m_p->ponowionoKlucz)
            return false;
        m_p->ponowionoKlucz = true;
        klucze();
        return true;
    };
    w->gotowe = [this, w](const QByteArray& tresc) {
        const QJsonObject o = QJsonDocument::fromJson(tresc).object();
        m_p->numerOperacji = tekst_pola(o, u"referenceNumber");
        m_p->tokenOperacji = tekst_pola(o, u"authenticationToken.token");
        const QString brak = m_p->numerOperacji.isEmpty()    ? QStringLiteral("referenceNumber")
                             : m_p->tokenOperacji.isEmpty() ? QStringLiteral("authenticationToken.token")
                                                              : QString();
        if (!brak.isEmpty())
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                           QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): brak pola „%2”.").arg(w->co, brak));
        sprawdz_status();
    };
    wywolaj(w);
}

// Polls the sign-in state with the operation token. Status 100 waits odstepStatusuMs and asks
// again, 200 goes on to redeem the tokens, and every other code ends the run with a message chosen
// by that code.
void KlientKSeF::sprawdz_status()
{
    auto w = std::make_shared<Wywolanie>();
    w->sciezka = QStringLiteral("/auth/") + QString::fromLatin1(QUrl::toPercentEncoding(m_p->numerOperacji));
    w->klucz = Wywolanie::Klucz::Operacyjny;
    w->co = QStringLiteral("sprawdzenie stanu uwierzytelniania");
    w->gotowe = [this, w](const QByteArray& tresc) {
        using B = WynikPobieraniaKSeF::Blad;
        Przebieg& s = *m_p;
        const QJsonObject o = QJsonDocument::fromJson(tresc).object();
        const QJsonValue kodPola = pole(o, u"status.code");
        if (!kodPola.isDouble())
            return zakoncz(B::Odpowiedz, QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): brak pola „status.code”.").arg(w->co));
        const int kod = kodPola.toInt();
        if (kod == 100) {
            // The limit counts from the start of the run, so the time spent on the keys and the
            // challenge counts against it too.
            if (s.odStartu.elapsed() > s.p.maksUwierzytelnianieMs)
                return zakoncz(B::CzasOczekiwania,
                               QStringLiteral("KSeF nie zakończył uwierzytelniania w ciągu %1 s (przekroczony czas oczekiwania). Spróbuj ponownie później.")
                                   .arg((s.p.maksUwierzytelnianieMs + 999) / 1000));
            // Polling waits on czekanie, the same timer as a 429 wait; only one continuation can
            // be pending at a time.
            s.poCzekaniu = [this] { sprawdz_status(); };
            s.czekanie.start(s.p.odstepStatusuMs);
            return;
        }
        if (kod == 200)
            return wykup();
        BladUslugi b;
        b.kod = kod;
        b.opis = tekst_pola(o, u"status.description");
        b.szczegoly = lista_tekstow(pole(o, u"status.details"));
        const QString opis = b.tekst();
        switch (kod) {
        case 450:
        case 425:
            return zakoncz(B::Token,
                           QStringLiteral("KSeF odrzucił token dla NIP %1 - jest błędny, unieważniony lub nieaktywny (%2). "
                                          "Wygeneruj nowy token KSeF i zapisz go w programie.")
                               .arg(s.p.nip, opis),
                           kod);
        case 415:
            return zakoncz(B::Uprawnienia,
                           QStringLiteral("Token KSeF nie daje żadnych uprawnień do NIP %1 (%2).").arg(s.p.nip, opis), kod);
        default:
            return zakoncz(B::Usluga, QStringLiteral("Uwierzytelnianie w KSeF nie powiodło się (%1).").arg(opis), kod);
        }
    };
    wywolaj(w);
}

void KlientKSeF::wykup()
{
    auto w = std::make_shared<Wywolanie>();
    w->metoda = "POST";
    w->sciezka = QStringLiteral("/auth/token/redeem");
    w->klucz = Wywolanie::Klucz::Operacyjny;
    w->co = QStringLiteral("pobranie tokenów dostępowych");
    w->gotowe = [this, w](const QByteArray& tresc) {
        const QJsonObject o = QJsonDocument::fromJson(tresc).object();
        Przebieg& s = *m_p;
        s.dostep = tekst_pola(o, u"accessToken.token");
        s.odswiezanie = tekst_pola(o, u"refreshToken.token");
        s.dostepDo = waznosc(tekst_pola(o, u"accessToken.validUntil"));
        const QString brak = s.dostep.isEmpty() ? QStringLiteral("accessToken.token")
                             : s.odswiezanie.isEmpty() ? QStringLiteral("refreshToken.token")
                                                       : QString();
        if (!brak.isEmpty())
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                           QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): brak pola „%2”.").arg(w->co, brak));
        // The operation's token is spent.
        s.tokenOperacji.clear();
        // Listing begins only once both the access and the refresh token are held.
        listuj();
    };
    wywolaj(w);
}

void KlientKSeF::listuj()
{
    Przebieg& s = *m_p;
    // The first window starts at the saved point's date, with its page offset at 0.
    s.oknoOd = s.start.od;
    s.oknoUstalone = false;
    s.strona = 0;
    powiedz(QStringLiteral("Pobieranie listy faktur otrzymanych z KSeF…"));
    strona();
}

void KlientKSeF::strona()
{
    Przebieg& s = *m_p;
    using B = WynikPobieraniaKSeF::Blad;
    if (!s.oknoUstalone) {
        // A start older than the allowed span goes in adjacent windows; the last one stays open.
        const QDateTime od = czytaj_date(s.oknoOd);
        // With DniOkna 88, a start 200 days back gets a window ending 88 days after it, and more
        // windows follow; a start 50 days back gets an open window with no "to".
        const QDateTime granica = QDateTime::currentDateTimeUtc().addDays(-DniOkna);
        s.oknoDo = od < granica ? zapisz_date(od.addDays(DniOkna)) : QString();
        s.oknoUstalone = true;
    }
    // Asks by permanent-storage date and only up to KSeF's mark, which okno_wylistowane then uses
    // as the end of an open window.
    QJsonObject zakres{
        {QStringLiteral("dateType"), QStringLiteral("PermanentStorage")},
        {QStringLiteral("from"), s.oknoOd},
        {QStringLiteral("restrictToPermanentStorageHwmDate"), true},
    };
    if (!s.oknoDo.isEmpty())
        zakres.insert(QStringLiteral("to"), s.oknoDo);
    const QJsonObject filtr{{QStringLiteral("subjectType"), QStringLiteral("Subject2")}, {QStringLiteral("dateRange"), zakres}};

    auto w = std::make_shared<Wywolanie>();
    w->metoda = "POST";
    w->sciezka = QStringLiteral("/invoices/query/metadata");
    // Ascending order makes a page's last entry the latest one listed so far, which a restart
    // after truncation relies on.
    w->parametry.addQueryItem(QStringLiteral("sortOrder"), QStringLiteral("Asc"));
    w->parametry.addQueryItem(QStringLiteral("pageOffset"), QString::number(s.strona));
    w->parametry.addQueryItem(QStringLiteral("pageSize"), QString::number(s.p.rozmiarStrony));
    w->tresc = QJsonDocument(filtr).toJson(QJsonDocument::Compact);
    w->klucz = Wywolanie::Klucz::Dostepowy;
    // ktoraStrona counts every page of every window and every restart, so messages number the
    // pages across the whole run.
    ++s.ktoraStrona;
    w->co = QStringLiteral("pobranie listy faktur, strona %1").arg(s.ktoraStrona);
    if (s.ktoraStrona > 1)
        powiedz(QStringLiteral("Pobieranie listy faktur otrzymanych z KSeF (strona %1)…").arg(s.ktoraStrona));

    // A start past what KSeF has stored for good: nothing new yet.
    w->odmowa = [this](int http, const BladUslugi& b) {
        if (http != 400 || b.kod != 21183)
            return false;
        okno_wylistowane(QString());
        return true;
    };
    w->gotowe = [this, w](const QByteArray& tresc) {
        Przebieg& s = *m_p;
        const auto zla = [&](const QString& problem) {
            zakoncz(B::Odpowiedz, QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): %2.").arg(w->co, problem));
        };
        QJsonParseError bladJson;
        const QJsonDocument d = QJsonDocument::fromJson(tresc, &bladJson);
        if (bladJson.error != QJsonParseError::NoError || !d.isObject())
            return zla(QStringLiteral("to nie jest obiekt JSON"));
        const QJsonObject o = d.object();
        // Both flags must be booleans, even on a page that completes the listing.
        for (const char* nazwa : {"hasMore", "isTruncated"})
            if (!o.value(QLatin1StringView(nazwa)).isBool())
                return zla(QStringLiteral("brak pola „%1”").arg(QLatin1StringView(nazwa)));
        if (!o.value(QLatin1StringView("invoices")).isArray())
            return zla(QStringLiteral("brak pola „invoices”"));
        const QString hwm = tekst_pola(o, u"permanentStorageHwmDate");
        // An empty mark is allowed, but one that is present must be readable.
        if (!hwm.isEmpty() && !czytaj_date(hwm).isValid())
            return zla(QStringLiteral("pole „permanentStorageHwmDate” ma nieprawidłową wartość „%1”").arg(hwm));
        const QJsonArray faktury = o.value(QLatin1StringView("invoices")).toArray();
        QString ostatnia;
        for (qsizetype i = 0; i < faktury.size(); ++i) {
            QString problem;
            std::optional<Pozycja> p = czytaj_pozycje(faktury.at(i).toObject(), &problem);
            if (!p)
                return zla(QStringLiteral("pozycja %1 listy „invoices”: %2").arg(i + 1).arg(problem));
            // ostatnia follows page order and includes entries skipped as already seen, so a
            // restart moves on from the true last date.
            ostatnia = p->dataTekst;
            // A window restarted at its last date lists that date's invoices again.
            if (s.widziane.contains(p->f.metadane.numerKSeF))
                continue;
            s.widziane.insert(p->f.metadane.numerKSeF);
            s.wOknie.append(std::move(*p));
        }
        // hasMore without truncation asks for the next page of the same window. With truncation,
        // the window starts again at ostatnia from page 0, so a listing cut off at instant T
        // continues with from = T.
        if (o.value(QLatin1StringView("hasMore")).toBool()) {
            if (o.value(QLatin1StringView("isTruncated")).toBool()) {
                // The query's technical limit: go on from the last date listed, from its first page.
                if (ostatnia.isEmpty())
                    return zla(QStringLiteral("lista obcięta (isTruncated), a pusta"));
                // Restarting where it started would list the same again.
                if (czytaj_date(ostatnia) <= czytaj_date(s.oknoOd))
                    return zla(QStringLiteral("lista obcięta (isTruncated) w obrębie jednej chwili „%1”").arg(ostatnia));
                s.oknoOd = ostatnia;
                s.strona = 0;
            } else {
                ++s.strona;
            }
            return strona();
        }
        // Only the mark given with the last page of the window is used.
        okno_wylistowane(hwm);
    };
    wywolaj(w);
}

// Closes a fully listed window: its entries are sorted, those handed over before are marked, the
// window is added to lista, the point's end is moved, and downloading goes on.
void KlientKSeF::okno_wylistowane(const QString& hwm)
{
    Przebieg& s = *m_p;
    // Handed over in date order, so a failure leaves a prefix done and the point is its end.
    std::stable_sort(s.wOknie.begin(), s.wOknie.end(), [](const Pozycja& a, const Pozycja& b) { return a.data < b.data; });
    // The numbers handed over at the start point; entries among them are marked and counted in
    // pominiete, not in doPobrania.
    const QSet<QString> wczesniej(s.start.pobrane.cbegin(), s.start.pobrane.cend());
    int nowe = 0;
    for (Pozycja& p : s.wOknie) {
        p.wczesniej = wczesniej.contains(p.f.metadane.numerKSeF);
        ++(p.wczesniej ? s.pominiete : nowe);
    }
    s.doPobrania += nowe;
    // The window joins lista after the earlier ones; since windows follow each other in time,
    // lista stays in date order as a whole.
    s.lista.append(std::move(s.wOknie));
    s.wOknie.clear();
    s.wylistowano = true;
    // A closed window ends at its "to" (KSeF's mark is the same, or later); the open one at the mark.
    const QDateTime h = czytaj_date(hwm);
    // More windows follow only after a closed window, and only when KSeF's mark is missing or
    // reaches that window's end; a mark before oknoDo means nothing later is stored yet, so
    // listing stops there.
    s.dalszeOkna = !s.oknoDo.isEmpty() && (!h.isValid() || h >= czytaj_date(s.oknoDo));
    if (s.dalszeOkna) {
        s.koniec = s.oknoDo;
        s.oknoOd = s.oknoDo;
        s.oknoUstalone = false;
        s.strona = 0;
    } else if (h.isValid()) {
        s.koniec = hwm;
    } else if (!s.lista.isEmpty() && s.lista.last().data >= czytaj_date(s.oknoOd)) {
        s.koniec = s.lista.last().dataTekst;
    } else {
        s.koniec = s.oknoOd;
    }
    // Each window's invoices are fetched before the next window is listed, so a long way back
    // gains ground even when the limits stop it.
    if (nowe > 0 || !s.dalszeOkna) {
        powiedz(s.doPobrania ? QStringLiteral("Nowych faktur w KSeF: %1.").arg(s.doPobrania)
                             : QStringLiteral("Brak nowych faktur w KSeF."));
        emit postep(s.pobrane, s.doPobrania);
        // A slot connected to postep may have ended the run.
        if (!s.trwa)
            return;
    }
    pobierz_nastepna();
}

void KlientKSeF::pobierz_nastepna()
{
    Przebieg& s = *m_p;
    // Entries from earlier runs are passed over and count as handed over at once, moving
    // rozliczone with them.
    while (s.nastepna < s.lista.size() && s.lista.at(s.nastepna).wczesniej) {
        ++s.nastepna;
        s.rozliczone = s.nastepna;
    }
    if (s.nastepna == s.lista.size()) {
        // Everything listed so far has been handed over: the next window is listed, and its
        // entries are added to lista.
        if (s.dalszeOkna)
            return strona();
        // The normal end passes Brak with an empty message.
        return zakoncz(WynikPobieraniaKSeF::Blad::Brak, QString());
    }
    const Pozycja& p = s.lista.at(s.nastepna);
    const QString numer = p.f.metadane.numerKSeF;
    auto w = std::make_shared<Wywolanie>();
    w->sciezka = QStringLiteral("/invoices/ksef/") + QString::fromLatin1(QUrl::toPercentEncoding(numer));
    w->akceptuj = "application/xml";
    w->klucz = Wywolanie::Klucz::Dostepowy;
    w->co = QStringLiteral("pobranie faktury %1").arg(numer);
    powiedz(QStringLiteral("Pobieranie faktury %1 (%2 z %3)…").arg(numer).arg(s.pobrane + 1).arg(s.doPobrania));
    w->gotowe = [this, w](const QByteArray& tresc) {
        Przebieg& s = *m_p;
        // This is a copy, so the entry in lista never holds the XML; lista keeps only what the
        // point and the skipping need.
        FakturaPobranaKSeF f = s.lista.at(s.nastepna).f;
        // The SHA-256 of exactly the bytes received, in base64, compared as text with invoiceHash
        // from the list.
        const QByteArray skrot = QCryptographicHash::hash(tresc, QCryptographicHash::Sha256).toBase64();
        if (tresc.isEmpty())
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                           QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): pusta treść faktury.").arg(w->co));
        if (QString::fromLatin1(skrot) != f.skrot)
            return zakoncz(WynikPobieraniaKSeF::Blad::Odpowiedz,
                           QStringLiteral("Nieprawidłowa odpowiedź KSeF (%1): treść faktury nie zgadza się ze skrótem „invoiceHash” z listy faktur.")
                               .arg(w->co));
        f.xml = tresc;
        wrecz(std::move(f));
    };
    wywolaj(w);
}

// Hands one invoice to the receiver through the faktura signal. Afterwards the run may have been
// cancelled, refused by the receiver, or it goes on to the next entry.
void KlientKSeF::wrecz(FakturaPobranaKSeF f)
{
    Przebieg& s = *m_p;
    const quint64 numer = s.numer;
    s.wreczanie = true;
    s.odmowaOdbiorcy.clear();
    emit faktura(f);
    if (numer != m_p->numer || !m_p->trwa)
        return; // cancelled from the slot: anuluj() settled it
    s.wreczanie = false;
    // After a refusal the invoice does not count as handed over, so the point stops before it and
    // the next run fetches it again.
    if (!s.odmowaOdbiorcy.isEmpty())
        return zakoncz(WynikPobieraniaKSeF::Blad::Odbiorca,
                       QStringLiteral("Faktura %1 nie została przyjęta: %2").arg(f.metadane.numerKSeF, s.odmowaOdbiorcy));
    przyjeta(s.nastepna);
    emit postep(s.pobrane, s.doPobrania);
    // A slot connected to postep may have ended the run.
    if (numer != m_p->numer || !m_p->trwa)
        return;
    ++s.nastepna;
    pobierz_nastepna();
}

// Marks the entry at ktora, and with it every entry before it, as handed over; it is called only
// for the entry being handed over now.
void KlientKSeF::przyjeta(qsizetype ktora)
{
    Przebieg& s = *m_p;
    s.wreczanie = false;
    s.rozliczone = ktora + 1;
    ++s.pobrane;
}

// A blocking form of the client: it runs the client in a local event loop until zakonczone
// arrives. When odbierz returns false, the run stops with odbierz's reason through przerwij.
WynikPobieraniaKSeF pobierz_faktury_ksef(const PolaczenieKSeF& polaczenie, const PunktPobieraniaKSeF& punkt,
                                         const std::function<bool(const FakturaPobranaKSeF&, QString* blad)>& odbierz,
                                         const std::function<void(const QString&)>& stan)
{
    KlientKSeF klient;
    WynikPobieraniaKSeF wynik;
    QEventLoop petla;
    QObject::connect(&klient, &KlientKSeF::faktura, &petla, [&](const FakturaPobranaKSeF& f) {
        QString blad;
        // Without a receiver, every invoice counts as accepted.
        if (odbierz && !odbierz(f, &blad))
            klient.przerwij(blad);
    });
    if (stan)
        QObject::connect(&klient, &KlientKSeF::stan, &petla, [&](const QString& s) { stan(s); });
    QObject::connect(&klient, &KlientKSeF::zakonczone, &petla, [&](const WynikPobieraniaKSeF& w) {
        wynik = w;
        petla.quit();
    });
    klient.pobierz(polaczenie, punkt);
    // User input is held back while it waits, but timers and network events are processed;
    // zakonczone is queued, so it arrives inside this loop even when pobierz ends the run at once.
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    return wynik;
}
