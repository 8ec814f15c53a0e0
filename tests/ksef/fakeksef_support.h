// A fake KSeF 2.0 service on the loopback address, following the API's description for the calls
// the client makes: public-key certificates (a throw-away RSA key made here, served as the
// ministry serves its own: a self-signed X.509 certificate, DER in base64), the challenge, sign-in
// with a KSeF token (decrypted with the private key and checked, so only a correct RSA-OAEP
// encryption gets in), the sign-in's status, redeeming and refreshing tokens, the metadata list of
// received invoices (paged, windowed and capped as KSeF does it, dates to the microsecond) and the
// invoices' XML. Failures on demand: a revoked token, canned answers (429 with Retry-After, 401, a
// broken body) for chosen calls, access tokens expiring mid-run, silence.
#pragma once

#include "ksef/generatorfa3.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

class AtrapaKSeF : public QObject {
public:
    AtrapaKSeF(QString nip, QString token);
    ~AtrapaKSeF() override;

    // The service's address with the API version, as adres_ksef gives the real ones.
    QString adres() const;

    // Invoices received by the company, stored now (each a microsecond after the one before), or
    // all at the one moment given.
    void dodaj(const QList<WygenerowanaFakturaFA3>& faktury, const QDateTime& kiedy = {});
    QStringList numery() const; // in storage order

    bool tokenUniewazniony = false;
    int statusowWToku = 1;          // status answers "100 in progress" before the final one
    int limitTechniczny = 10000;    // records per query before isTruncated
    QString nipUprawniony;          // the context the token has rights to; the company's NIP by default
    int waznoscDostepuS = 900;      // the validUntil given with access tokens

    // The calls "METHOD /path" (path after /v2, no query) starting with poczatek get this raw
    // answer ile times, after pominac of them are served normally.
    void wstrzyknij(const QString& poczatek, const QByteArray& odpowiedz, int ile = 1, int pominac = 0);
    void bezWstrzykniec() { m_wstrzykniecia.clear(); }
    // Such calls are never answered.
    void milcz(const QString& poczatek) { m_milczy << poczatek; }
    // Every access token given so far expires once po invoices have been downloaded.
    void wygasDostepPo(int po) { m_wygasPo = po; }

    static QByteArray http(int kod, const QByteArray& tresc, const QList<std::pair<QByteArray, QByteArray>>& naglowki = {},
                           const QByteArray& typ = "application/json");
    // A 400 with the API's ExceptionResponse body.
    static QByteArray wyjatek(int kod, const QString& opis, const QStringList& szczegoly = {});

    // What it saw.
    QStringList zadania;         // "POST /auth/challenge?..." in order
    QByteArrayList surowe;       // every request as it came, headers and body
    QList<QJsonObject> filtry;   // bodies of the metadata queries
    QString odszyfrowany;        // the last "token|timestampMs" decrypted
    QStringList wydaneTokeny;    // every authentication, access and refresh token it gave
    QString ostatnieHwm;         // the last permanentStorageHwmDate it answered
    int odswiezen = 0;
    int odmowDostepu = 0;        // 401s answered
    int pobranFaktur = 0;

private:
    struct Zadanie;
    struct Operacja {
        QString tokenOperacji;
        int kod = 200;
        QString szczegol;
        int wToku = 0;
        bool wykupiona = false;
    };
    struct Faktura {
        WygenerowanaFakturaFA3 g;
        qint64 zapisUs = 0; // permanentStorageDate, microseconds since the epoch
    };
    struct Wstrzykniecie {
        QString poczatek;
        QByteArray odpowiedz;
        int ile = 0;
        int pominac = 0;
    };

    void czytaj(QTcpSocket* s);
    QByteArray obsluz(const Zadanie& z);
    QByteArray certyfikaty() const;
    QByteArray wyzwanie();
    QByteArray uwierzytelnienie(const Zadanie& z);
    QByteArray status(const Zadanie& z, const QString& numer);
    QByteArray wykup(const Zadanie& z);
    QByteArray odswiezenie(const Zadanie& z);
    QByteArray metadane(const Zadanie& z);
    QByteArray faktura(const Zadanie& z, const QString& numer);
    QByteArray brak_dostepu();
    qint64 zegar();
    QString nowyToken(const char* rodzaj);

    QTcpServer m_serwer;
    QString m_nip, m_token;
    QHash<QTcpSocket*, QByteArray> m_bufory;
    QList<Wstrzykniecie> m_wstrzykniecia;
    QStringList m_milczy;
    QList<Faktura> m_faktury;
    QHash<QString, qint64> m_wyzwania; // challenge -> timestampMs, until used
    QHash<QString, Operacja> m_operacje;
    QSet<QString> m_dostep, m_odswiezanie;
    int m_wygasPo = 0;
    qint64 m_zegarUs = 0;
    int m_licznik = 0;
};
