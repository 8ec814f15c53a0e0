/*
 * Asks the ministry's service over HTTP whether an account is assigned to a NIP on a date.
 * SprawdzenieOnline keeps at most one reply in m_odp: zacznij drops any earlier one, checks the
 * inputs, sends a GET and arms a timer; zakoncz turns the finished reply into an OdpowiedzOnline
 * and emits gotowe. Rejected inputs are emitted queued too, so gotowe is only ever emitted from
 * the event loop. sprawdz_online wraps one question in a local event loop for callers that wait.
 */
#include "bialalista/sprawdzenieonline.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Keeps only ASCII digits, so "123-456-32-18" gives "1234563218" and spaces or "PL" drop out.
QString cyfry(const QString& t)
{
    QString out;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

// Only the error text is set; stan stays as OdpowiedzOnline's default.
OdpowiedzOnline brak(const QString& blad)
{
    OdpowiedzOnline o;
    o.blad = blad;
    return o;
}

} // namespace

SprawdzenieOnline::SprawdzenieOnline(QObject* parent) : QObject(parent), m_siec(new QNetworkAccessManager(this)) {}

SprawdzenieOnline::~SprawdzenieOnline()
{
    // Disconnected before the abort, so the finished signal the abort may raise does not reach
    // zakoncz of an object being destroyed.
    if (m_odp) {
        m_odp->disconnect(this);
        m_odp->abort();
    }
}

void SprawdzenieOnline::zacznij(const QString& adres, const QString& nip, const QString& rachunek, QDate data,
                                int limitMs)
{
    // The old reply is disconnected before the abort, so only the newest question gets an answer
    // through gotowe.
    if (m_odp) {
        m_odp->disconnect(this);
        m_odp->abort();
        m_odp->deleteLater();
        m_odp = nullptr;
    }
    const auto odmowa = [this](const QString& blad) {
        // Told from the event loop, as a real answer is: the caller may not be ready yet.
        QMetaObject::invokeMethod(this, [this, blad] { emit gotowe(brak(blad)); }, Qt::QueuedConnection);
    };
    const QString n = cyfry(nip);
    const QString r = cyfry(rachunek);
    if (n.size() != 10)
        return odmowa(QStringLiteral("NIP musi mieć 10 cyfr"));
    if (r.size() != 26)
        return odmowa(QStringLiteral("Numer rachunku musi mieć 26 cyfr"));
    QString baza = adres.trimmed();
    while (baza.endsWith(u'/'))
        baza.chop(1);
    const QUrl url(QStringLiteral("%1/api/check/nip/%2/bank-account/%3?date=%4")
                       .arg(baza, n, r, (data.isValid() ? data : QDate::currentDate()).toString(Qt::ISODate)));
    // A typed address without http or https, such as a bare host name, is refused here before any
    // traffic.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return odmowa(QStringLiteral("Błędny adres usługi: %1").arg(adres));

    QNetworkRequest zapytanie(url);
    zapytanie.setTransferTimeout(limitMs);
    zapytanie.setRawHeader("Accept", "application/json");
    // m_limitMs is kept for the timeout message; m_przekroczono is reset for each question.
    m_limitMs = limitMs;
    m_przekroczono = false;
    m_odp = m_siec->get(zapytanie);
    connect(m_odp, &QNetworkReply::finished, this, &SprawdzenieOnline::zakoncz);
    // The transfer timeout counts only silence; this bounds the whole wait.
    QNetworkReply* odp = m_odp;
    // The reply is the timer's context, so the timer dies with a deleted reply; the m_odp check
    // ignores a reply already replaced. With 5000 ms the whole wait ends by about 6000 ms.
    QTimer::singleShot(limitMs + 1000, odp, [this, odp] {
        if (odp == m_odp && !odp->isFinished()) {
            m_przekroczono = true;
            odp->abort();
        }
    });
}

void SprawdzenieOnline::zakoncz()
{
    // m_odp is cleared first so zacznij and the destructor leave this reply alone; deleteLater
    // defers the deletion, so readAll and error below still work.
    QNetworkReply* odp = m_odp;
    m_odp = nullptr;
    odp->deleteLater();
    const QByteArray tresc = odp->readAll();
    const QJsonObject json = QJsonDocument::fromJson(tresc).object();
    const QNetworkReply::NetworkError blad = odp->error();
    if (blad != QNetworkReply::NoError) {
        // Nothing else aborts a question still asked: a cancelled one ran out of time.
        if (m_przekroczono || blad == QNetworkReply::OperationCanceledError || blad == QNetworkReply::TimeoutError)
            return emit gotowe(brak(QStringLiteral("usługa nie odpowiedziała w ciągu %1 s (przekroczony czas oczekiwania)")
                                        .arg((m_limitMs + 999) / 1000)));
        // The service names its refusals ("code", "message"); anything else is the network's.
        const QString komunikat = json.value(QStringLiteral("message")).toString();
        return emit gotowe(brak(komunikat.isEmpty() ? QStringLiteral("Brak połączenia z usługą: %1").arg(odp->errorString())
                                                    : QStringLiteral("Usługa odmówiła: %1").arg(komunikat)));
    }
    // Only "TAK" or "NIE" in result.accountAssigned is an answer; a missing result or any other
    // value becomes an error.
    const QJsonObject wynik = json.value(QStringLiteral("result")).toObject();
    const QString przypisany = wynik.value(QStringLiteral("accountAssigned")).toString();
    OdpowiedzOnline o;
    o.requestId = wynik.value(QStringLiteral("requestId")).toString();
    if (przypisany == u"TAK")
        o.stan = OdpowiedzOnline::Stan::NaLiscie;
    else if (przypisany == u"NIE")
        o.stan = OdpowiedzOnline::Stan::NieMaNaLiscie;
    else
        o.blad = QStringLiteral("Nieoczekiwana odpowiedź usługi");
    emit gotowe(o);
}

OdpowiedzOnline sprawdz_online(const QString& adres, const QString& nip, const QString& rachunek, QDate data, int limitMs)
{
    SprawdzenieOnline s;
    OdpowiedzOnline wynik;
    QEventLoop petla;
    // The queued emission for rejected inputs means quit always comes after exec has started.
    QObject::connect(&s, &SprawdzenieOnline::gotowe, &petla, [&](const OdpowiedzOnline& o) {
        wynik = o;
        petla.quit();
    });
    s.zacznij(adres, nip, rachunek, data, limitMs);
    // User input is held back while waiting, but timers and network events still run.
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    return wynik;
}
