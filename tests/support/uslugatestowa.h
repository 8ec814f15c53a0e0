// A fake HTTP service on the loopback address for the online white-list check: answers every
// request with one canned response (or never answers, or holds it until told) and keeps the
// request lines it saw.
#pragma once

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

class UslugaTestowa : public QObject {
public:
    explicit UslugaTestowa(QByteArray odpowiedz) : m_odpowiedz(std::move(odpowiedz))
    {
        m_serwer.listen(QHostAddress::LocalHost);
        connect(&m_serwer, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_serwer.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                const QByteArray zadanie = s->readAll();
                zadania << QString::fromLatin1(zadanie.left(zadanie.indexOf("\r\n")));
                if (m_odpowiedz.isEmpty())
                    return; // never answers
                if (wstrzymana) {
                    m_czekajace << s;
                    return;
                }
                this->odpowiedz(s);
            });
        });
    }
    QString adres() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_serwer.serverPort()); }
    QStringList zadania;
    // Held answers go out on wypusc().
    bool wstrzymana = false;
    void wypusc()
    {
        wstrzymana = false;
        for (QTcpSocket* s : std::exchange(m_czekajace, {}))
            odpowiedz(s);
    }

    static QByteArray http(int kod, const QByteArray& json)
    {
        return "HTTP/1.1 " + QByteArray::number(kod) + " X\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(json.size()) + "\r\nConnection: close\r\n\r\n" + json;
    }

private:
    void odpowiedz(QTcpSocket* s)
    {
        s->write(m_odpowiedz);
        s->disconnectFromHost();
    }

    QTcpServer m_serwer;
    QList<QTcpSocket*> m_czekajace;
    QByteArray m_odpowiedz;
};
