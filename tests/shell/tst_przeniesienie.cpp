// The import window for version 1.2 data, on a fresh database and a small old database made
// here: what each combination of the boxes imports, repeated imports, and the answers the
// window gives for an empty path, an unreadable file and a refused question; an old Access
// file with a damaged page imports nothing, so a run on the repaired file brings each party once.
#include "testsupport.h"

#include "modulytestowe.h"

#include "legacy/accessrowsource.h"
#include "shell/frmprzeniesieniedanych.h"
#include "store/connection.h"
#include "store/schema.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The question is asked before every import attempt, including those that end in an error. dzialaj
// checks that it is the first message of each run.
const QString kPytanie = QStringLiteral("Czy na pewno chcesz wczytać dane ?");
// This is the only success text. dzialaj expects an Information message exactly when the row's
// expected answer is this text.
const QString kGotowe = QStringLiteral("Gotowe");

// The contractor columns of a version 1.2 database.
const QStringList kKolumnyKontrahenta{
    "ID1", "id", "aktywny", "skrot", "nazwa", "Kraj", "Miejscowosc", "gmina", "ulica", "numerDomu",
    "numerMieszk", "kod", "poczta", "Telefon1", "Telefon2", "Telefax", "Telex", "email", "W_banku1",
    "nr_banku", "lk", "Rachunek1", "rezerwa2", "W_banku2", "Rachunek2", "PlatnikVAT", "naglowek",
    "nazwisko", "imie", "pracownik", "typ", "nip", "pesel", "Regon", "zaufanie", "notatki",
    "klienturzad", "czypracownik", "www", "imienazwiskoosoba1", "imienazwiskoosoba2", "telefonosoba1",
    "telefonosoba2", "emailosoba1", "emailosoba2", "lk2", "nr_banku2", "domyslnekonto"};

// Builds an INSERT with one placeholder per column. QVariantMap iterates its values in the same
// sorted key order as keys(), so the bound values line up with the column list.
bool wstaw(QSqlDatabase& db, const QString& tabela, const QVariantMap& wiersz)
{
    QStringList znaki;
    for (qsizetype i = 0; i < wiersz.size(); ++i)
        znaki << QStringLiteral("?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, wiersz.keys().join(u','), znaki.join(u',')));
    for (const QVariant& v : wiersz)
        q.addBindValue(v);
    return q.exec();
}

// An old database with two contractors (the first with both accounts, the second with none)
// and one own company with one account; `pusta` leaves out the tables.
bool zrob_baze_12(const QString& path, bool pusta = false)
{
    // The connection gets a name of its own, built from the argument's address, so it cannot clash
    // with the program's connection. The inner scope destroys the QSqlDatabase handle and query
    // before removeDatabase, which Qt requires to release the connection.
    const QString nazwa = QStringLiteral("baza12_%1").arg(quintptr(&path));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        if (ok && !pusta) {
            QStringList kolumny;
            for (const QString& k : kKolumnyKontrahenta)
                kolumny << k + (k == u"ID1" || k == u"domyslnekonto" ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
            // The "my" table is created from the current schema definition, not from a separate
            // version 1.2 layout.
            ok = q.exec(QStringLiteral("CREATE TABLE kontrach (%1)").arg(kolumny.join(u',')))
                && q.exec(schema::createTableStatement(*schema::table(QStringLiteral("my"))))
                && wstaw(db, QStringLiteral("kontrach"),
                         {{"ID1", 7}, {"skrot", "ALFA"}, {"nazwa", "Alfa sp. z o.o."}, {"ulica", "Długa"},
                          {"numerDomu", "5"}, {"numerMieszk", "3"}, {"W_banku1", "PKO BP"}, {"lk", "12"},
                          {"nr_banku", "10201026"}, {"Rachunek1", "0000123456789012"}, {"W_banku2", "mBank"},
                          {"Rachunek2", "11114015"}, {"domyslnekonto", 1}})
                && wstaw(db, QStringLiteral("kontrach"), {{"ID1", 9}, {"skrot", "BETA"}, {"domyslnekonto", 0}})
                && wstaw(db, QStringLiteral("my"),
                         {{"ID1", 3}, {"mskrot", "MOJA"}, {"mW_banku1", "ING"}, {"mRachunek1", "1050"}});
        } else if (ok) {
            // The file is a valid SQLite database with an unrelated table, so it opens, but the
            // import fails when it reaches the contractors.
            ok = q.exec(QStringLiteral("CREATE TABLE inna (x INTEGER)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
    return ok;
}

// Row counts of the four tables an import fills. The defaulted == lets QCOMPARE compare them, and
// toString below prints them on a failure.
struct Liczby {
    int kontrahenci = 0, rachunki = 0, firmy = 0, rachunkiFirm = 0;
    bool operator==(const Liczby&) const = default;
};

char* toString(const Liczby& l)
{
    return QTest::toString(QStringLiteral("kontrach %1, tb_rachbank %2, my %3, tb_rachbank_my %4")
                               .arg(l.kontrahenci).arg(l.rachunki).arg(l.firmy).arg(l.rachunkiFirm));
}

struct Baza : ModulyTestowe {
    // Returns -1 when the query fails, so a broken count shows as a mismatch rather than as 0.
    // `warunek` is appended as it stands, so it must begin with a space.
    int ile(const QString& tabela, const QString& warunek = {})
    {
        QSqlQuery q(cn->get_glCn());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + warunek) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    Liczby liczby()
    {
        return {ile(QStringLiteral("kontrach")), ile(QStringLiteral("tb_rachbank")), ile(QStringLiteral("my")),
                ile(QStringLiteral("tb_rachbank_my"))};
    }
};

void klik(QDialog& okno, const char* przycisk)
{
    auto* b = okno.findChild<QPushButton*>(QString::fromLatin1(przycisk));
    QVERIFY(b);
    b->click();
}

} // namespace

class TestPrzeniesienie : public QObject {
    Q_OBJECT

private slots:
    // Clears any scripted file name after each test, so it cannot reach a later test's dialog.
    void cleanup() { FileDialogService::reset(); }

    void dzialaj_data()
    {
        // "12" and "pusta" build a database at a temporary path, and "brak" names a file that does
        // not exist. Any other text is used as the path itself.
        QTest::addColumn<QString>("plik"); // "12", "pusta" (no 1.2 tables), "brak" (missing), or a text
        QTest::addColumn<bool>("kth");
        QTest::addColumn<bool>("my");
        QTest::addColumn<bool>("tak");
        QTest::addColumn<int>("razy");
        QTest::addColumn<Liczby>("przyrost");
        QTest::addColumn<QString>("komunikat"); // the answer after the question; a prefix

        QTest::newRow("both") << "12" << true << true << true << 1 << Liczby{2, 2, 1, 1} << kGotowe;
        // A second run imports every party again instead of skipping them, so the counts double to
        // 4, 4, 2 and 2.
        QTest::newRow("both, twice: every party again") << "12" << true << true << true << 2 << Liczby{4, 4, 2, 2}
                                                         << kGotowe;
        QTest::newRow("contractors only") << "12" << true << false << true << 1 << Liczby{2, 2, 0, 0} << kGotowe;
        QTest::newRow("own companies only") << "12" << false << true << true << 1 << Liczby{0, 0, 1, 1} << kGotowe;
        // With both boxes cleared, even a missing file ends in "Gotowe", which shows the file is
        // never opened.
        QTest::newRow("neither box: the file is not even read") << "brak" << false << false << true << 1 << Liczby{}
                                                                 << kGotowe;
        // Refusing the question leaves the question as the only message and changes nothing.
        QTest::newRow("question answered No") << "12" << true << true << false << 1 << Liczby{} << QString();
        QTest::newRow("blank path") << "   " << true << true << true << 1 << Liczby{}
                                    << "Wybrano niewłaściwą bazę programu Blankor 1.2";
        QTest::newRow("missing file") << "brak" << true << true << true << 1 << Liczby{}
                                      << "Nie można odczytać bazy programu Blankor 1.2:";
        QTest::newRow("not a 1.2 database") << "pusta" << true << true << true << 1 << Liczby{}
                                            << "Nie udało się przenieść kontrahentów";
    }
    void dzialaj()
    {
        QFETCH(QString, plik);
        QFETCH(bool, kth);
        QFETCH(bool, my);
        QFETCH(bool, tak);
        QFETCH(int, razy);
        QFETCH(Liczby, przyrost);
        QFETCH(QString, komunikat);

        Baza b;
        QString sciezka = plik;
        if (plik == u"12" || plik == u"pusta") {
            sciezka = b.tpf.path(QStringLiteral("przelewy.mdb"));
            QVERIFY(zrob_baze_12(sciezka, plik == u"pusta"));
        } else if (plik == u"brak") {
            sciezka = b.tpf.path(QStringLiteral("nie_ma.mdb"));
        }
        const Liczby przed = b.liczby();

        RecordingMessageService msg;
        TfrmPrzeniesienieDanych okno(*b.dw);
        okno.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(sciezka);
        okno.findChild<QCheckBox*>(QStringLiteral("kth_check"))->setChecked(kth);
        okno.findChild<QCheckBox*>(QStringLiteral("my_check"))->setChecked(my);
        // Messages are cleared and the answer is set again before every run, so each run's checks
        // see only that run's messages.
        for (int i = 0; i < razy; ++i) {
            msg.clear();
            msg.setNextAnswer(tak);
            klik(okno, "BitBtn1");
            QVERIFY(!msg.entries().isEmpty());
            QCOMPARE(msg.entries().first().question, true);
            QCOMPARE(msg.entries().first().caption, QStringLiteral("Wczytanie danych Blankor"));
            QCOMPARE(msg.entries().first().text, kPytanie);
            if (komunikat.isEmpty()) {
                QCOMPARE(msg.entries().size(), 1);
            } else {
                QCOMPARE(msg.entries().size(), 2);
                QVERIFY2(msg.lastText().startsWith(komunikat), qPrintable(msg.lastText()));
                // Success is said only when it is so.
                QCOMPARE(msg.entries().last().kind == MessageKind::Information, komunikat == kGotowe);
            }
        }

        const Liczby po = b.liczby();
        // Increments are compared rather than totals, because the fresh database may already hold
        // rows.
        QCOMPARE((Liczby{po.kontrahenci - przed.kontrahenci, po.rachunki - przed.rachunki, po.firmy - przed.firmy,
                         po.rachunkiFirm - przed.rachunkiFirm}),
                 przyrost);
        // The imported contractors remember their old keys.
        if (kth && przyrost.kontrahenci > 0) {
            // Each run stores old keys 7 and 9 in id_old, so each key appears once per run.
            QCOMPARE(b.ile(QStringLiteral("kontrach"), QStringLiteral(" WHERE id_old = 7")), razy);
            QCOMPARE(b.ile(QStringLiteral("kontrach"), QStringLiteral(" WHERE id_old = 9")), razy);
        }
    }

    // Page 29 holds the fixture's contractors, page 31 its own companies.
    void uszkodzona_strona_data()
    {
        QTest::addColumn<int>("strona");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("contractors' page") << 29 << "Nie udało się przenieść kontrahentów - nic nie zostało przeniesione.";
        QTest::newRow("own companies' page: the contractors go too")
            << 31 << "Nie udało się przenieść kartotek firm własnych - nic nie zostało przeniesione.";
    }
    void uszkodzona_strona()
    {
        QFETCH(int, strona);
        QFETCH(QString, komunikat);
        // Registers the Access reader so that the .mdb fixture can be read.
        zarejestruj_odczyt_access();
        QFile wzor(QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v12_przelewy.mdb"));
        QVERIFY(wzor.open(QIODevice::ReadOnly));
        const QByteArray caly = wzor.readAll();
        // Page n starts at byte n * 4096, so page 29 starts at 118784. The file must reach past
        // the end of the damaged page.
        constexpr int Strona = 4096;
        QVERIFY(caly.size() > (strona + 1) * Strona);

        Baza b;
        const QString sciezka = b.tpf.path(QStringLiteral("przelewy.mdb"));
        const auto zapisz = [&](const QByteArray& tresc) {
            QFile f(sciezka);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tresc) == tresc.size();
        };
        // A copy of the file with one page zeroed is written. `caly` stays intact, so the repaired
        // file can be written back later.
        QVERIFY(zapisz(QByteArray(caly).replace(strona * Strona, Strona, QByteArray(Strona, '\0'))));
        const Liczby przed = b.liczby();

        RecordingMessageService msg;
        TfrmPrzeniesienieDanych okno(*b.dw);
        okno.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(sciezka);
        msg.setNextAnswer(true);
        // Both boxes keep their defaults, checked, as wskaz_baze shows.
        klik(okno, "BitBtn1");
        QCOMPARE(msg.lastText(), komunikat);
        QCOMPARE(msg.entries().last().kind, MessageKind::Error);
        QCOMPARE(b.liczby(), przed);

        // The repaired file: every party of it once, none left over from the failed run.
        QVERIFY(zapisz(caly));
        msg.clear();
        msg.setNextAnswer(true);
        klik(okno, "BitBtn1");
        QCOMPARE(msg.lastText(), kGotowe);
        const Liczby po = b.liczby();
        // The fixture's 5 contractors and 2 companies each arrive exactly once, so nothing was
        // left behind by the failed run.
        QCOMPARE(po.kontrahenci - przed.kontrahenci, 5);
        QCOMPARE(po.firmy - przed.firmy, 2);
    }

    void wskaz_baze_data()
    {
        QTest::addColumn<QString>("wybrany");
        QTest::addColumn<QString>("pole");
        QTest::newRow("chosen file") << "/dane/stare/przelewy.mdb" << "/dane/stare/przelewy.mdb";
        // An empty file name from the dialog counts as cancelled and leaves the default path in
        // the field.
        QTest::newRow("cancelled: the path stays") << "" << "C:\\Blankor\\dane\\przelewy.mdb";
    }
    void wskaz_baze()
    {
        QFETCH(QString, wybrany);
        QFETCH(QString, pole);
        Baza b;
        TfrmPrzeniesienieDanych okno(*b.dw);
        auto* edit = okno.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QCOMPARE(edit->text(), QStringLiteral("C:\\Blankor\\dane\\przelewy.mdb"));
        QVERIFY(okno.findChild<QCheckBox*>(QStringLiteral("kth_check"))->isChecked());
        QVERIFY(okno.findChild<QCheckBox*>(QStringLiteral("my_check"))->isChecked());
        // Scripts the name the next file dialog returns, so no real dialog opens.
        FileDialogService::setNextFileName(wybrany);
        klik(okno, "wskaz_baze_btn");
        QCOMPARE(edit->text(), pole);
    }
};

BLANKOR_TEST_MAIN(TestPrzeniesienie)
#include "tst_przeniesienie.moc"
