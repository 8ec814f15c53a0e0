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

QString cyfry(const QString& t)
{
    QString out;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

OdpowiedzOnline brak(const QString& blad)
{
    OdpowiedzOnline o;
    o.blad = blad;
    return o;
}

} // namespace

OdpowiedzOnline sprawdz_online(const QString& adres, const QString& nip, const QString& rachunek, QDate data, int limitMs)
{
    const QString n = cyfry(nip);
    const QString r = cyfry(rachunek);
    if (n.size() != 10)
        return brak(QStringLiteral("NIP musi mieć 10 cyfr"));
    if (r.size() != 26)
        return brak(QStringLiteral("Numer rachunku musi mieć 26 cyfr"));
    QString baza = adres.trimmed();
    while (baza.endsWith(u'/'))
        baza.chop(1);
    const QUrl url(QStringLiteral("%1/api/check/nip/%2/bank-account/%3?date=%4")
                       .arg(baza, n, r, (data.isValid() ? data : QDate::currentDate()).toString(Qt::ISODate)));
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return brak(QStringLiteral("Błędny adres usługi: %1").arg(adres));

    QNetworkAccessManager siec;
    QNetworkRequest zapytanie(url);
    zapytanie.setTransferTimeout(limitMs);
    zapytanie.setRawHeader("Accept", "application/json");
    QNetworkReply* odp = siec.get(zapytanie);
    QEventLoop petla;
    QObject::connect(odp, &QNetworkReply::finished, &petla, &QEventLoop::quit);
    QTimer::singleShot(limitMs + 1000, &petla, [odp] { odp->abort(); });
    if (!odp->isFinished())
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    odp->deleteLater();

    const QByteArray tresc = odp->readAll();
    const QJsonObject json = QJsonDocument::fromJson(tresc).object();
    if (odp->error() != QNetworkReply::NoError) {
        // The service names its refusals ("code", "message"); anything else is the network's.
        const QString komunikat = json.value(QStringLiteral("message")).toString();
        return brak(komunikat.isEmpty() ? QStringLiteral("Brak połączenia z usługą: %1").arg(odp->errorString())
                                        : QStringLiteral("Usługa odmówiła: %1").arg(komunikat));
    }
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
    return o;
}
