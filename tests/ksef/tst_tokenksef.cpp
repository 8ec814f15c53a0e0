// The KSeF token in the user's keyring: kept, read, replaced and removed per company, and found
// in no file afterwards; without a keyring service it lives in memory for the run only. The
// keyring cases need the throw-away keyring the test command starts (BLANKOR_TEST_KEYRING); the
// no-keyring case runs this program once more on a session bus that does not exist.
#include "testsupport.h"

#include "ksef/tokenksef.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString NipA = QStringLiteral("526-025-02-74");
const QString NipB = QStringLiteral("7831916366");

// Files under dir holding the text, as bytes of UTF-8.
QStringList pliki_z(const QString& dir, const QByteArray& tekst)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(tekst))
            out << f.fileName();
    }
    return out;
}

} // namespace

class TestTokenKsef : public QObject {
    Q_OBJECT
private slots:
    void schowek()
    {
        const QString katalog = qEnvironmentVariable("BLANKOR_TEST_KEYRING");
        if (katalog.isEmpty())
            QSKIP("no throw-away keyring (scripts/dev test starts one: scripts/keyring-test-server)");
        const QString tokenA = QStringLiteral("20261214-EC-1A2B3C4D5E-F6A7B8C9D0-AB|nip-5260250274|0123456789abcdef");
        const QString tokenB = QStringLiteral("20261214-EC-0000000000-1111111111-CD|nip-7831916366|fedcba9876543210");
        usun_token_ksef(NipA);
        usun_token_ksef(NipB);

        QCOMPARE(czytaj_token_ksef(NipA).token, std::nullopt);
        const ZapisTokenuKsef z = zapisz_token_ksef(NipA, tokenA);
        QVERIFY2(z.zapisany && !z.bezSchowka, qPrintable(z.blad));
        QVERIFY(zapisz_token_ksef(NipB, tokenB).zapisany);
        // Blanks and dashes of the NIP do not make another company.
        OdczytTokenuKsef o = czytaj_token_ksef(QStringLiteral("5260250274"));
        QVERIFY(!o.bezSchowka);
        QCOMPARE(o.token, tokenA);
        QCOMPARE(czytaj_token_ksef(NipB).token, tokenB);

        QVERIFY(zapisz_token_ksef(NipA, tokenB).zapisany);
        QCOMPARE(czytaj_token_ksef(NipA).token, tokenB);
        QVERIFY(usun_token_ksef(NipA));
        QCOMPARE(czytaj_token_ksef(NipA).token, std::nullopt);
        QCOMPARE(czytaj_token_ksef(NipB).token, tokenB);

        // Kept encrypted: neither the keyring's folder nor this user's settings hold it in the clear.
        QVERIFY(zapisz_token_ksef(NipA, tokenA).zapisany);
        QCOMPARE(pliki_z(katalog, tokenA.toUtf8()), QStringList());
        QCOMPARE(pliki_z(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), tokenA.toUtf8()),
                 QStringList());
        usun_token_ksef(NipA);
        usun_token_ksef(NipB);
    }

    void bez_schowka()
    {
        if (qEnvironmentVariable("BLANKOR_TEST_BEZ_SCHOWKA") != u"1") {
            // Once more in a child on a bus nobody listens on.
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("BLANKOR_TEST_BEZ_SCHOWKA"), QStringLiteral("1"));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/blankor-bus"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("bez_schowka")});
            QVERIFY(p.waitForFinished(60000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
            return;
        }
        QCOMPARE(czytaj_token_ksef(NipA).token, std::nullopt);
        const ZapisTokenuKsef z = zapisz_token_ksef(NipA, QStringLiteral("tylko-w-pamieci"));
        QVERIFY(z.zapisany);
        QVERIFY(z.bezSchowka);
        const OdczytTokenuKsef o = czytaj_token_ksef(NipA);
        QVERIFY(o.bezSchowka);
        QCOMPARE(o.token, QStringLiteral("tylko-w-pamieci"));
        QVERIFY(usun_token_ksef(NipA));
        QCOMPARE(czytaj_token_ksef(NipA).token, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTokenKsef)
#include "tst_tokenksef.moc"
