/*
 * Runs a fake KSeF HTTP API on a localhost TCP port for tests, and records what the client sent.
 * Each connection carries one request. czytaj buffers the bytes until the headers and the
 * Content-Length body are in, parses them into a Zadanie and logs it. It then either stays silent,
 * sends an injected reply, or passes the request to obsluz, which routes it to a handler. The
 * handlers share a set of state. Challenges issued by wyzwanie are spent by uwierzytelnienie. The
 * operations it creates are polled by status and redeemed by wykup. Access and refresh tokens then
 * gate metadane and faktura. A monotonic microsecond clock orders stored invoices and the
 * high-water mark.
 */
#include "fakeksef_support.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The throw-away keys, made once per test program: the token key and another one that the
// certificates the client must not pick carry (expired, not yet valid, for other use).
struct Klucz {
    EVP_PKEY* klucz = nullptr;
    QByteArray id; // publicKeyId: SHA-256 of the SubjectPublicKeyInfo DER, base64
};

// Makes a fresh 2048-bit RSA key and derives its id by hashing the DER SubjectPublicKeyInfo.
Klucz nowy_klucz()
{
    Klucz k;
    k.klucz = EVP_RSA_gen(2048);
    // A call with a null output pointer only returns the needed DER length, so the buffer can be
    // sized before the real encoding.
    const int n = i2d_PUBKEY(k.klucz, nullptr);
    QByteArray der(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    // i2d_PUBKEY moves the pointer it is given past the written bytes, so a copy is passed rather
    // than der.data() itself.
    i2d_PUBKEY(k.klucz, &p);
    k.id = QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64();
    return k;
}

const Klucz& klucz_tokena()
{
    // Function-local static: the key is generated on the first call only and shared by every fake
    // in the test program.
    static const Klucz k = nowy_klucz();
    return k;
}

const Klucz& klucz_inny()
{
    // A second, separate key, so its publicKeyId never equals the token key's id.
    static const Klucz k = nowy_klucz();
    return k;
}

// A self-signed certificate of the key, as the ministry's: subject CN = Ministerstwo Finansów.
QByteArray certyfikat(EVP_PKEY* klucz, const QDateTime& od, const QDateTime& doKiedy)
{
    // Shared across calls so every certificate issued in the program gets a new serial: 1, 2, 3,
    // and so on.
    static long numer = 1;
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
    // X.509 versions count from zero, so 2 marks a v3 certificate.
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), numer++);
    ASN1_TIME_set(X509_getm_notBefore(x.get()), time_t(od.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(x.get()), time_t(doKiedy.toSecsSinceEpoch()));
    X509_set_pubkey(x.get(), klucz);
    X509_NAME* nazwa = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(nazwa, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("PL"), -1, -1, 0);
    const QByteArray cn = QStringLiteral("Ministerstwo Finansów").toUtf8();
    X509_NAME_add_entry_by_txt(nazwa, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    // Issuer is set to the subject name and the certificate is signed with the key it carries,
    // which makes it self-signed.
    X509_set_issuer_name(x.get(), nazwa);
    X509_sign(x.get(), klucz, EVP_sha256());
    // Same two-pass DER encoding as for the public key: first query the length, then write through
    // a moving pointer copy.
    const int n = i2d_X509(x.get(), nullptr);
    QByteArray der(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(x.get(), &p);
    return der;
}

// RSA-OAEP, SHA-256 and MGF1-SHA-256, as KSeF decrypts the token; nullopt when it does not decrypt.
std::optional<QByteArray> odszyfruj(EVP_PKEY* klucz, const QByteArray& szyfrogram)
{
    // Both EVP_PKEY_decrypt calls share this one context. The first, with a null output, yields an
    // upper bound on the plaintext length. The second decrypts into a buffer of that size. A wrong
    // key or bad padding fails either setup or decryption and gives nullopt.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(klucz, nullptr), EVP_PKEY_CTX_free);
    const auto* we = reinterpret_cast<const unsigned char*>(szyfrogram.constData());
    size_t n = 0;
    if (EVP_PKEY_decrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0
        || EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) <= 0 || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) <= 0
        || EVP_PKEY_decrypt(ctx.get(), nullptr, &n, we, size_t(szyfrogram.size())) <= 0)
        return std::nullopt;
    QByteArray jawny(qsizetype(n), '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(jawny.data()), &n, we, size_t(szyfrogram.size())) <= 0)
        return std::nullopt;
    // The first call gave only an upper bound, so the buffer is cut to the length actually
    // decrypted.
    jawny.resize(qsizetype(n));
    return jawny;
}

// Dates as KSeF writes them, to the microsecond: "2026-05-19T10:15:00.123456+00:00".
QString data_us(qint64 us)
{
    // Whole seconds come from the millisecond value, and the six-digit fraction from us % 1000000.
    // For example, us = 1500000 gives 1970-01-01T00:00:01.500000+00:00.
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::UTC);
    return d.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.")) + QStringLiteral("%1").arg(us % 1000000, 6, 10, QLatin1Char('0'))
        + QStringLiteral("+00:00");
}

// Any ISO 8601 date-time the API accepts; -1 when not one. No offset means Warsaw time.
qint64 czytaj_us(const QString& t)
{
    // Anchored, so the whole string must match. Group 1 is the date-time, group 2 an optional 1–7
    // digit fraction, and group 3 an optional Z or ±hh:mm offset.
    static const QRegularExpression wzor(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})(?:\\.(\\d{1,7}))?(Z|[+-]\\d{2}:\\d{2})?")));
    const auto m = wzor.match(t);
    if (!m.hasMatch())
        return -1;
    QDateTime d = QDateTime::fromString(m.captured(1), Qt::ISODate);
    if (m.captured(3).isEmpty())
        d = QDateTime(d.date(), d.time(), QTimeZone(QByteArrayLiteral("Europe/Warsaw")));
    else if (m.captured(3) == u"Z")
        d = QDateTime(d.date(), d.time(), Qt::UTC);
    else {
        // The offset is turned into seconds: "+02:00" gives (2*60+0)*60 = 7200, and a leading '-'
        // negates it.
        const int s = (m.captured(3).mid(1, 2).toInt() * 60 + m.captured(3).mid(4, 2).toInt()) * 60;
        d = QDateTime(d.date(), d.time(), Qt::OffsetFromUTC, m.captured(3).startsWith(u'-') ? -s : s);
    }
    // Values that fit the pattern but are not real dates, such as month 13, leave the date-time
    // invalid and give -1.
    if (!d.isValid())
        return -1;
    // The fraction is padded on the right and cut to six digits. "5" becomes 500000 µs, a seventh
    // digit is dropped, and no fraction gives 0.
    const QString ulamek = (m.captured(2) + QStringLiteral("000000")).left(6);
    return d.toSecsSinceEpoch() * 1000000 + ulamek.toLongLong();
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray problem(int kod, const QString& tytul, const QString& opis)
{
    // Error body in application/problem+json form, carrying the HTTP status both in the status
    // line and in the JSON.
    return AtrapaKSeF::http(kod, json({{QStringLiteral("title"), tytul},
                                       {QStringLiteral("status"), kod},
                                       {QStringLiteral("detail"), opis},
                                       {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}}),
                            {}, "application/problem+json");
}


QByteArray walidacja(const QString& szczegol)
{
    // A validation failure as a single-detail exception, which wyjatek always sends with HTTP 400.
    return AtrapaKSeF::wyjatek(21405, QStringLiteral("Błąd walidacji danych wejściowych."), {szczegol});
}

} // namespace

// One parsed HTTP request, as built by czytaj and read by the handlers.
struct AtrapaKSeF::Zadanie {
    QByteArray metoda;
    QString sciezka; // after /v2, without the query
    QUrlQuery parametry;
    QHash<QByteArray, QByteArray> naglowki; // names in lower case
    QByteArray tresc;

    // Only the case-sensitive "Bearer " scheme is read. Any other or missing Authorization header
    // yields an empty string, which no token produced by nowyToken equals.
    QString bearer() const
    {
        const QByteArray a = naglowki.value("authorization");
        return a.startsWith("Bearer ") ? QString::fromLatin1(a.mid(7)).trimmed() : QString();
    }
};

AtrapaKSeF::AtrapaKSeF(QString nip, QString token) : m_nip(std::move(nip)), m_token(std::move(token))
{
    // The authorised NIP starts as the fake's own one, so the context check in uwierzytelnienie
    // passes unless a test changes it.
    nipUprawniony = m_nip;
    // listen is given no port, so the system picks a free one; adres reports it.
    m_serwer.listen(QHostAddress::LocalHost);
    connect(&m_serwer, &QTcpServer::newConnection, this, [this] {
        // A single newConnection signal may cover several pending sockets, so all of them are
        // drained.
        while (QTcpSocket* s = m_serwer.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { czytaj(s); });
            // Drops the socket's partial request buffer before the socket is scheduled for
            // deletion.
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_bufory.remove(s);
                s->deleteLater();
            });
        }
    });
}

AtrapaKSeF::~AtrapaKSeF()
{
    // The connections still open go before the members their slots use.
    for (QTcpSocket* s : m_serwer.findChildren<QTcpSocket*>()) {
        // Detaching first keeps the disconnected handler from running during delete and touching
        // m_bufory.
        s->disconnect(this);
        delete s;
    }
}

QString AtrapaKSeF::adres() const
{
    // Base URL including /v2, the prefix czytaj requires and strips.
    return QStringLiteral("http://127.0.0.1:%1/v2").arg(m_serwer.serverPort());
}

qint64 AtrapaKSeF::zegar()
{
    // Strictly increasing microsecond clock. If the wall clock reads 1000 ms, the first call gives
    // 1000123 and a second call in the same millisecond gives 1000124 through m_zegarUs + 1.
    m_zegarUs = qMax(QDateTime::currentMSecsSinceEpoch() * 1000 + 123, m_zegarUs + 1);
    return m_zegarUs;
}

QString AtrapaKSeF::nowyToken(const char* rodzaj)
{
    // Token text is "<rodzaj>.<32 hex digits>", and each one is also logged in wydaneTokeny.
    const QString t = QStringLiteral("%1.%2").arg(QLatin1StringView(rodzaj), QUuid::createUuid().toString(QUuid::Id128));
    wydaneTokeny << t;
    return t;
}

void AtrapaKSeF::dodaj(const QList<WygenerowanaFakturaFA3>& faktury, const QDateTime& kiedy)
{
    // With a valid time, all invoices in the batch share one storage time. Otherwise each takes
    // its own clock tick, so storage times rise in list order.
    const qint64 wspolny = kiedy.isValid() ? kiedy.toMSecsSinceEpoch() * 1000 + 456 : 0;
    for (const WygenerowanaFakturaFA3& g : faktury)
        m_faktury.append({g, wspolny ? wspolny : zegar()});
    if (wspolny)
        m_zegarUs = qMax(m_zegarUs, wspolny);
}

QByteArray AtrapaKSeF::brak_dostepu()
{
    // Counts every 401 so tests can check how often the client was refused.
    ++odmowDostepu;
    return problem(401, QStringLiteral("Unauthorized"), QStringLiteral("Wymagane jest uwierzytelnienie."));
}

QStringList AtrapaKSeF::numery() const
{
    // KSeF numbers in the order the invoices were added.
    QStringList l;
    for (const Faktura& f : m_faktury)
        l << f.g.numerKSeF;
    return l;
}

void AtrapaKSeF::wstrzyknij(const QString& poczatek, const QByteArray& odpowiedz, int ile, int pominac)
{
    // Queues a canned reply for requests whose "METHOD /path" key starts with poczatek. czytaj
    // sends it ile times after first letting pominac matching requests through to the real
    // handlers.
    m_wstrzykniecia.append({poczatek, odpowiedz, ile, pominac});
}

QByteArray AtrapaKSeF::http(int kod, const QByteArray& tresc, const QList<std::pair<QByteArray, QByteArray>>& naglowki,
                            const QByteArray& typ)
{
    // The reason phrase is always "X". Connection: close matches czytaj, which disconnects after
    // each reply.
    QByteArray h = "HTTP/1.1 " + QByteArray::number(kod) + " X\r\nContent-Type: " + typ + "\r\nContent-Length: "
        + QByteArray::number(tresc.size()) + "\r\nConnection: close\r\n";
    for (const auto& [nazwa, wartosc] : naglowki)
        h += nazwa + ": " + wartosc + "\r\n";
    return h + "\r\n" + tresc;
}

QByteArray AtrapaKSeF::wyjatek(int kod, const QString& opis, const QStringList& szczegoly)
{
    // Every exception reply holds exactly one exceptionDetailList entry and is sent with HTTP 400.
    const QJsonObject wpis{{QStringLiteral("exceptionCode"), kod},
                           {QStringLiteral("exceptionDescription"), opis},
                           {QStringLiteral("details"), QJsonArray::fromStringList(szczegoly)}};
    return http(400, json({{QStringLiteral("exception"),
                            QJsonObject{{QStringLiteral("exceptionDetailList"), QJsonArray{wpis}},
                                        {QStringLiteral("serviceCode"), QStringLiteral("00-atrapa")},
                                        {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}}}}));
}

void AtrapaKSeF::czytaj(QTcpSocket* s)
{
    // Each socket keeps its own buffer, because a request may arrive over several readyRead
    // signals.
    QByteArray& b = m_bufory[s];
    b += s->readAll();
    const qsizetype koniec = b.indexOf("\r\n\r\n");
    if (koniec < 0)
        return;
    Zadanie z;
    // Splitting on '\n' and trimming each line also removes the trailing '\r' of CRLF headers.
    const QList<QByteArray> wiersze = b.left(koniec).split('\n');
    const QList<QByteArray> pierwszy = wiersze.value(0).trimmed().split(' ');
    for (qsizetype i = 1; i < wiersze.size(); ++i) {
        const QByteArray w = wiersze.at(i).trimmed();
        const qsizetype dwukropek = w.indexOf(':');
        // Lines without a colon, or starting with one, are ignored.
        if (dwukropek > 0)
            z.naglowki.insert(w.left(dwukropek).trimmed().toLower(), w.mid(dwukropek + 1).trimmed());
    }
    // Without Content-Length the body is taken as empty and the request is handled as soon as the
    // headers end.
    const qsizetype dlugosc = z.naglowki.value("content-length", "0").toLongLong();
    if (b.size() < koniec + 4 + dlugosc)
        return; // the body is still coming
    z.tresc = b.mid(koniec + 4, dlugosc);
    // The raw request, headers and body together, is kept for tests before the buffer is cleared.
    surowe << b;
    b.clear();
    z.metoda = pierwszy.value(0);
    const QString cel = QString::fromLatin1(pierwszy.value(1));
    const qsizetype pytajnik = cel.indexOf(u'?');
    z.sciezka = pytajnik < 0 ? cel : cel.left(pytajnik);
    if (pytajnik >= 0)
        z.parametry.setQuery(cel.mid(pytajnik + 1));
    // Paths outside /v2/ get a 404 and are not logged in zadania.
    if (!z.sciezka.startsWith(QLatin1StringView("/v2/"))) {
        s->write(http(404, "{}"));
        s->disconnectFromHost();
        return;
    }
    // Drops "/v2" but keeps the leading slash: "/v2/auth/challenge" becomes "/auth/challenge".
    z.sciezka = z.sciezka.mid(3);
    const QString klucz = QString::fromLatin1(z.metoda) + u' ' + z.sciezka;
    // The log entry is the method and path plus the original query string, e.g. "POST
    // /invoices/query/metadata?pageSize=10&...".
    zadania << klucz + (pytajnik < 0 ? QString() : cel.mid(pytajnik));
    // A silenced prefix gets no reply and no disconnect, so the client waits with an open socket.
    // The request is still logged.
    for (const QString& m : std::as_const(m_milczy))
        if (klucz.startsWith(m))
            return;
    QByteArray odpowiedz;
    // Only the first entry with a matching prefix and replies left counts. While its pominac is
    // above zero, it decrements and leaves odpowiedz empty, so the real handler answers. With ile
    // = 1 and pominac = 2, the first two matching requests are real, the third gets the canned
    // reply and later ones are real again.
    for (Wstrzykniecie& w : m_wstrzykniecia) {
        if (!klucz.startsWith(w.poczatek) || w.ile <= 0)
            continue;
        if (w.pominac > 0) {
            --w.pominac;
            break;
        }
        --w.ile;
        odpowiedz = w.odpowiedz;
        break;
    }
    // An injected reply that is itself empty also falls through to the real handler.
    if (odpowiedz.isEmpty())
        odpowiedz = obsluz(z);
    s->write(odpowiedz);
    s->disconnectFromHost();
}

QByteArray AtrapaKSeF::obsluz(const Zadanie& z)
{
    const QString& p = z.sciezka;
    // Exact POST /auth/... routes are checked before the general GET /auth/ prefix, which treats
    // the rest of the path as an operation reference number. Invoice numbers in the path are
    // percent-decoded.
    if (z.metoda == "GET" && p == u"/security/public-key-certificates")
        return certyfikaty();
    if (z.metoda == "POST" && p == u"/auth/challenge")
        return wyzwanie();
    if (z.metoda == "POST" && p == u"/auth/ksef-token")
        return uwierzytelnienie(z);
    if (z.metoda == "POST" && p == u"/auth/token/redeem")
        return wykup(z);
    if (z.metoda == "POST" && p == u"/auth/token/refresh")
        return odswiezenie(z);
    if (z.metoda == "GET" && p.startsWith(QLatin1StringView("/auth/")))
        return status(z, p.mid(6));
    if (z.metoda == "POST" && p == u"/invoices/query/metadata")
        return metadane(z);
    if (z.metoda == "GET" && p.startsWith(QLatin1StringView("/invoices/ksef/")))
        return faktura(z, QUrl::fromPercentEncoding(p.mid(15).toLatin1()));
    return http(404, "{}");
}

QByteArray AtrapaKSeF::certyfikaty() const
{
    const QDateTime teraz = QDateTime::currentDateTimeUtc();
    // Each call signs new certificates with new serials. certificateId is the base64 SHA-256 of
    // the certificate DER, and publicKeyId is the key's id.
    auto wpis = [](const Klucz& k, const QDateTime& od, const QDateTime& doKiedy, const char* uzycie) {
        const QByteArray der = certyfikat(k.klucz, od, doKiedy);
        return QJsonObject{{QStringLiteral("certificate"), QString::fromLatin1(der.toBase64())},
                           {QStringLiteral("certificateId"),
                            QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64())},
                           {QStringLiteral("publicKeyId"), QString::fromLatin1(k.id)},
                           {QStringLiteral("validFrom"), od.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("validTo"), doKiedy.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("usage"), QJsonArray{QLatin1StringView(uzycie)}}};
    };
    // Only the third is the one to take: the first has expired, the second is not valid yet, the
    // last encrypts something else.
    const QJsonArray lista{
        wpis(klucz_inny(), teraz.addYears(-3), teraz.addYears(-1), "KsefTokenEncryption"),
        wpis(klucz_inny(), teraz.addDays(30), teraz.addYears(3), "KsefTokenEncryption"),
        wpis(klucz_tokena(), teraz.addDays(-10), teraz.addYears(2), "KsefTokenEncryption"),
        wpis(klucz_inny(), teraz.addDays(-5), teraz.addYears(2), "SymmetricKeyEncryption"),
    };
    return http(200, QJsonDocument(lista).toJson(QJsonDocument::Compact));
}

QByteArray AtrapaKSeF::wyzwanie()
{
    const QDateTime teraz = QDateTime::currentDateTimeUtc();
    // Reference is "yyyyMMdd-CR-" plus 23 upper-case hex digits. Its issue time in ms is kept so
    // uwierzytelnienie can compare it with the timestamp inside the encrypted token.
    const QString challenge = teraz.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-CR-")
        + QUuid::createUuid().toString(QUuid::Id128).left(23).toUpper();
    m_wyzwania.insert(challenge, teraz.toMSecsSinceEpoch());
    return http(200, json({{QStringLiteral("challenge"), challenge},
                           {QStringLiteral("timestamp"), teraz.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("timestampMs"), teraz.toMSecsSinceEpoch()},
                           {QStringLiteral("clientIp"), QStringLiteral("127.0.0.1")}}));
}

QByteArray AtrapaKSeF::uwierzytelnienie(const Zadanie& z)
{
    // Required fields are checked first, then the challenge, then the key id. A bad body gives a
    // 21405 validation error.
    const QJsonObject o = QJsonDocument::fromJson(z.tresc).object();
    const QString challenge = o.value(QLatin1StringView("challenge")).toString();
    const QJsonObject kontekst = o.value(QLatin1StringView("contextIdentifier")).toObject();
    const QString zaszyfrowany = o.value(QLatin1StringView("encryptedToken")).toString();
    if (challenge.isEmpty() || zaszyfrowany.isEmpty() || kontekst.value(QLatin1StringView("type")).toString() != u"Nip")
        return walidacja(QStringLiteral("Brak wymaganych pól."));
    if (!m_wyzwania.contains(challenge))
        return wyjatek(21111, QStringLiteral("Nieprawidłowe wyzwanie autoryzacyjne."));
    // take spends the challenge here, before the key id check, so a challenge works for one
    // attempt even when that attempt is rejected.
    const qint64 znacznik = m_wyzwania.take(challenge);
    const QString idKlucza = o.value(QLatin1StringView("publicKeyId")).toString();
    if (idKlucza.toLatin1() != klucz_tokena().id)
        return wyjatek(21470, QStringLiteral("Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz."),
                       {QStringLiteral("Klucz o identyfikatorze %1 nie jest wspierany.").arg(idKlucza)});

    // Token, time, revocation and permission failures still create an operation and return 202.
    // The failure shows only through status, after statusowWToku in-progress polls.
    Operacja op;
    op.wToku = statusowWToku;
    const auto jawny = odszyfruj(klucz_tokena().klucz, QByteArray::fromBase64(zaszyfrowany.toLatin1()));
    // A KSeF token holds '|' itself: the timestamp is what follows the last one.
    const QString t = jawny ? QString::fromUtf8(*jawny) : QString();
    // The decrypted plaintext is exposed to tests, or an empty string when decryption failed.
    odszyfrowany = t;
    // "T|x|42" gives token "T|x" and time "42". With no '|' at all, the token part is empty and
    // the whole text is taken as the time.
    const QString token = t.section(u'|', 0, -2);
    const QString czas = t.section(u'|', -1);
    // Checks run in this order, and the first failure decides: wrong token or undecryptable text,
    // time not equal to the challenge's ms, revoked token (all 450), then a context NIP other than
    // nipUprawniony (415).
    if (!jawny || token != m_token)
        op = {{}, 450, QStringLiteral("Nieprawidłowy token"), statusowWToku, false};
    else if (czas != QString::number(znacznik))
        op = {{}, 450, QStringLiteral("Nieprawidłowy czas tokena"), statusowWToku, false};
    else if (tokenUniewazniony)
        op = {{}, 450, QStringLiteral("Token unieważniony"), statusowWToku, false};
    else if (kontekst.value(QLatin1StringView("value")).toString() != nipUprawniony)
        op = {{}, 415, QStringLiteral("Brak przypisanych uprawnień"), statusowWToku, false};
    // Every operation, failed or not, gets its own bearer token, which status and wykup use to
    // find it. validUntil is only reported and never enforced.
    op.tokenOperacji = nowyToken("operacja");
    const QString numer = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-AU-")
        + QUuid::createUuid().toString(QUuid::Id128).left(23).toUpper();
    m_operacje.insert(numer, op);
    return http(202, json({{QStringLiteral("referenceNumber"), numer},
                           {QStringLiteral("authenticationToken"),
                            QJsonObject{{QStringLiteral("token"), op.tokenOperacji},
                                        {QStringLiteral("validUntil"), QDateTime::currentDateTimeUtc().addSecs(600).toString(Qt::ISODateWithMs)}}}}));
}

QByteArray AtrapaKSeF::status(const Zadanie& z, const QString& numer)
{
    auto i = m_operacje.find(numer);
    // The bearer must be the token of this very operation. Another operation's token gets 401 just
    // like an unknown reference.
    if (i == m_operacje.end() || i->tokenOperacji != z.bearer())
        return brak_dostepu();
    QJsonObject stan;
    // Each poll uses up one in-progress step. With statusowWToku = 2, polls report 100, 100, then
    // the final code on every later call.
    if (i->wToku > 0) {
        --i->wToku;
        stan = {{QStringLiteral("code"), 100}, {QStringLiteral("description"), QStringLiteral("Uwierzytelnianie w toku")}};
    } else if (i->kod == 200) {
        stan = {{QStringLiteral("code"), 200}, {QStringLiteral("description"), QStringLiteral("Uwierzytelnianie zakończone sukcesem")}};
    } else {
        stan = {{QStringLiteral("code"), i->kod},
                {QStringLiteral("description"),
                 i->kod == 450 ? QStringLiteral("Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu")
                               : QStringLiteral("Uwierzytelnianie zakończone niepowodzeniem")},
                {QStringLiteral("details"), QJsonArray{i->szczegol}}};
    }
    return http(200, json({{QStringLiteral("startDate"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                           {QStringLiteral("authenticationMethod"), QStringLiteral("Token")},
                           {QStringLiteral("authenticationMethodInfo"),
                            QJsonObject{{QStringLiteral("category"), QStringLiteral("Token")},
                                        {QStringLiteral("code"), QStringLiteral("token")},
                                        {QStringLiteral("displayName"), QStringLiteral("Token KSeF")}}},
                           {QStringLiteral("status"), stan}}));
}

QByteArray AtrapaKSeF::wykup(const Zadanie& z)
{
    // The operation is found by bearer alone, without a reference number.
    auto i = std::find_if(m_operacje.begin(), m_operacje.end(), [&](const Operacja& o) { return o.tokenOperacji == z.bearer(); });
    if (i == m_operacje.end())
        return brak_dostepu();
    const QString odmowa = QStringLiteral("Brak autoryzacji.");
    if (i->wykupiona)
        return wyjatek(21301, odmowa, {QStringLiteral("Tokeny dla operacji uwierzytelniania zostały już pobrane.")});
    // Redeeming before polling has run down wToku is refused without using up a step, so the
    // client must keep polling status first.
    if (i->kod != 200 || i->wToku > 0)
        return wyjatek(21301, odmowa, {QStringLiteral("Status uwierzytelniania nie pozwala na pobranie tokenów.")});
    if (tokenUniewazniony)
        return wyjatek(21301, odmowa, {QStringLiteral("Token KSeF został unieważniony.")});
    // Marked before the tokens are made, so a second redeem of the same operation gets the
    // "already taken" 21301.
    i->wykupiona = true;
    const QString dostep = nowyToken("dostep");
    const QString odswiezanie = nowyToken("odswiezanie");
    // Tokens pile up: earlier access and refresh tokens stay valid until m_dostep is cleared.
    m_dostep << dostep;
    m_odswiezanie << odswiezanie;
    const QDateTime teraz = QDateTime::currentDateTimeUtc();
    return http(200, json({{QStringLiteral("accessToken"),
                            QJsonObject{{QStringLiteral("token"), dostep}, {QStringLiteral("validUntil"), teraz.addSecs(waznoscDostepuS).toString(Qt::ISODateWithMs)}}},
                           {QStringLiteral("refreshToken"),
                            QJsonObject{{QStringLiteral("token"), odswiezanie},
                                        {QStringLiteral("validUntil"), teraz.addDays(7).toString(Qt::ISODateWithMs)}}}}));
}

QByteArray AtrapaKSeF::odswiezenie(const Zadanie& z)
{
    // A refresh token can be reused any number of times and is never rotated. Each use adds a new
    // access token and bumps odswiezen.
    if (!m_odswiezanie.contains(z.bearer()))
        return brak_dostepu();
    if (tokenUniewazniony)
        return wyjatek(21301, QStringLiteral("Brak autoryzacji."), {QStringLiteral("Token KSeF został unieważniony.")});
    ++odswiezen;
    const QString dostep = nowyToken("dostep");
    m_dostep << dostep;
    return http(200, json({{QStringLiteral("accessToken"),
                            QJsonObject{{QStringLiteral("token"), dostep},
                                        {QStringLiteral("validUntil"), QDateTime::currentDateTimeUtc().addSecs(waznoscDostepuS).toString(Qt::ISODateWithMs)}}}}));
}

QByteArray AtrapaKSeF::metadane(const Zadanie& z)
{
    if (!m_dostep.contains(z.bearer()))
        return brak_dostepu();
    const QJsonObject filtr = QJsonDocument::fromJson(z.tresc).object();
    // The filter is logged before any validation, so rejected queries also appear in filtry.
    filtry << filtr;
    bool ok1 = false, ok2 = false;
    const int rozmiar = z.parametry.queryItemValue(QStringLiteral("pageSize")).toInt(&ok1);
    const int strona = z.parametry.queryItemValue(QStringLiteral("pageOffset")).toInt(&ok2);
    // Missing or non-numeric pageSize or pageOffset fail toInt. pageSize must be in 10..250 and
    // pageOffset at least 0.
    if (!ok1 || !ok2 || rozmiar < 10 || rozmiar > 250 || strona < 0)
        return walidacja(QStringLiteral("Nieprawidłowe parametry stronicowania."));
    if (z.parametry.queryItemValue(QStringLiteral("sortOrder")) != u"Asc")
        return walidacja(QStringLiteral("Atrapa sortuje tylko rosnąco."));
    // The fake keeps only invoices the company received.
    if (filtr.value(QLatin1StringView("subjectType")).toString() != u"Subject2")
        return walidacja(QStringLiteral("Atrapa zna tylko faktury otrzymane (Subject2)."));
    const QJsonObject zakres = filtr.value(QLatin1StringView("dateRange")).toObject();
    if (zakres.value(QLatin1StringView("dateType")).toString() != u"PermanentStorage")
        return walidacja(QStringLiteral("Nieprawidłowy typ daty."));
    const qint64 od = czytaj_us(zakres.value(QLatin1StringView("from")).toString());
    const bool jestDo = zakres.contains(QLatin1StringView("to"));
    // Without "to", the upper bound is a fresh clock tick, which also moves the clock forward.
    const qint64 doKiedy = jestDo ? czytaj_us(zakres.value(QLatin1StringView("to")).toString()) : zegar();
    if (od < 0 || doKiedy < 0)
        return walidacja(QStringLiteral("Nieprawidłowy format daty."));
    const QDateTime odD = QDateTime::fromMSecsSinceEpoch(od / 1000, Qt::UTC);
    // The span is measured in calendar months from "from", at millisecond precision.
    if (QDateTime::fromMSecsSinceEpoch(doKiedy / 1000, Qt::UTC) > odD.addMonths(3))
        return walidacja(QStringLiteral("Zakres dat przekracza dozwolone 3 miesiące."));
    // A fresh tick is later than the storage time of every invoice added so far, because dodaj
    // raises the clock past shared times.
    const qint64 hwm = zegar();
    const bool doHwm = zakres.value(QLatin1StringView("restrictToPermanentStorageHwmDate")).toBool();
    if (doHwm && od > hwm)
        return wyjatek(21183, QStringLiteral("Zakres filtrowania wykracza poza dostępny zakres danych."),
                       {QStringLiteral("Parametr dateRange.from jest późniejszy niż PermanentStorageHwmDate przy włączonym "
                                       "restrictToPermanentStorageHwmDate.")});
    // The restrict flag both rejects a "from" after the mark and caps the upper bound at it.
    const qint64 gora = doHwm ? qMin(doKiedy, hwm) : doKiedy;
    QList<const Faktura*> pasujace;
    // Both ends are inclusive.
    for (const Faktura& f : m_faktury)
        if (f.zapisUs >= od && f.zapisUs <= gora)
            pasujace << &f;
    // Stable, so invoices with equal storage times keep the order they were added.
    std::stable_sort(pasujace.begin(), pasujace.end(), [](const Faktura* a, const Faktura* b) { return a->zapisUs < b->zapisUs; });
    // Only the first limitTechniczny matches can be paged; the rest are cut off.
    const bool obciete = pasujace.size() > limitTechniczny;
    const qsizetype dostepne = qMin<qsizetype>(pasujace.size(), limitTechniczny);
    const qsizetype poczatek = qsizetype(strona) * rozmiar;
    QJsonArray faktury;
    // Page slice: with pageSize 10, limitTechniczny 20 and 25 matches, offset 1 returns items
    // 10–19. It reports hasMore and isTruncated as true, because 20 reaches the cut-off while
    // matches remain beyond it.
    for (qsizetype i = poczatek; i < qMin<qsizetype>(dostepne, poczatek + rozmiar); ++i) {
        QJsonObject m = pasujace.at(i)->g.metadane;
        m.insert(QStringLiteral("permanentStorageDate"), data_us(pasujace.at(i)->zapisUs));
        faktury.append(m);
    }
    const bool dalej = poczatek + rozmiar < dostepne;
    // The reported mark is the lesser of "to" and the fresh tick when "to" is given, otherwise the
    // tick. It is kept in ostatnieHwm for tests.
    ostatnieHwm = data_us(jestDo ? qMin(doKiedy, hwm) : hwm);
    return http(200, json({{QStringLiteral("hasMore"), dalej || (obciete && poczatek + rozmiar >= dostepne)},
                           {QStringLiteral("isTruncated"), obciete && poczatek + rozmiar >= dostepne},
                           {QStringLiteral("permanentStorageHwmDate"), ostatnieHwm},
                           {QStringLiteral("invoices"), faktury}}));
}

// Needs an access token. The invoice is found by KSeF number with a linear search and returned as
// XML with a base64 SHA-256 of the body in x-ms-meta-hash.
QByteArray AtrapaKSeF::faktura(const Zadanie& z, const QString& numer)
{
    if (!m_dostep.contains(z.bearer()))
        return brak_dostepu();
    for (const Faktura& f : std::as_const(m_faktury)) {
        if (f.g.numerKSeF != numer)
            continue;
        // Only successful downloads are counted. When the count equals m_wygasPo, every access
        // token is dropped: that download still succeeds, but later calls get 401 until the client
        // refreshes or redeems again.
        if (++pobranFaktur == m_wygasPo)
            m_dostep.clear();
        return http(200, f.g.xml,
                    {{"x-ms-meta-hash", QCryptographicHash::hash(f.g.xml, QCryptographicHash::Sha256).toBase64()}},
                    "application/xml");
    }
    // An unknown number gives a 400 exception, not a 404.
    return wyjatek(21164, QStringLiteral("Faktura o podanym identyfikatorze nie istnieje."),
                   {QStringLiteral("Faktura o numerze KSeF %1 nie została znaleziona.").arg(numer)});
}
