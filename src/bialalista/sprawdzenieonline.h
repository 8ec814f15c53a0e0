// The ministry's public white-list service asked for one NIP and account on a date. Used only
// when the user turned it on; a failure of any kind is "no data", never a false "on the list".
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

struct OdpowiedzOnline {
    enum class Stan { NaLiscie, NieMaNaLiscie, BrakDanych };
    Stan stan = Stan::BrakDanych;
    // The service's identifier of the answer, the proof a business keeps; empty without one.
    QString requestId;
    // Why there is no answer, in Polish; empty when there is one.
    QString blad;
};

// One question to the service without waiting for it: gotowe follows exactly once (also for a
// question refused before asking), unless the object goes first, which drops the question.
class SprawdzenieOnline : public QObject {
    Q_OBJECT
public:
    explicit SprawdzenieOnline(QObject* parent = nullptr);
    ~SprawdzenieOnline() override;
    void zacznij(const QString& adres, const QString& nip, const QString& rachunek, QDate data, int limitMs = 10000);
    bool trwa() const { return m_odp != nullptr; }

signals:
    void gotowe(const OdpowiedzOnline& odpowiedz);

private:
    void zakoncz();

    QNetworkAccessManager* m_siec = nullptr;
    QNetworkReply* m_odp = nullptr;
    bool m_przekroczono = false;
    int m_limitMs = 0;
};

// GET <adres>/api/check/nip/<nip>/bank-account/<account>?date=YYYY-MM-DD, waiting at most
// limitMs, user input held meanwhile (for callers with no window to keep alive). NIP and account as typed (blanks, dashes and "PL" dropped).
OdpowiedzOnline sprawdz_online(const QString& adres, const QString& nip, const QString& rachunek, QDate data,
                               int limitMs = 10000);
