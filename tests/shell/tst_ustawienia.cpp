// The numbering settings window on a fresh database: the document kinds it lists, the template
// and this year's counter of a kind stored and read back for the default own company (or none),
// the empty list, a failed store, and the workstation number in faktura.ini.
#include "testsupport.h"

#include "modulytestowe.h"

#include "domain/inifile.h"
#include "shell/ustawienia_frm.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "ui/messageservice.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>

namespace {

// The success text of the numbering save; kZapisaneBezOgonkow is the same sentence without Polish
// diacritics, which the workstation save shows.
const QString kZapisane = QStringLiteral("Dane zostały zapisane");
const QString kZapisaneBezOgonkow = QStringLiteral("Dane zostaly zapisane");

// The current year as four digits. Counter rows are keyed by this string in tb_nazwa.
QString rok()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy"));
}

struct Baza : ModulyTestowe {
    // Runs a statement on the program's own connection, so the window opened afterwards sees the
    // change; returns whether exec succeeded.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // Binds the values in order as positional parameters and collects the first column of every
    // row. A failed query returns the single marker "<failed>", so a comparison with an expected
    // list fails and shows the marker.
    QVariantList wiersze(const QString& select, const QVariantList& binds = {})
    {
        QSqlQuery q(cn->get_glCn());
        q.prepare(select);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        QVariantList out;
        if (!q.exec())
            return {QStringLiteral("<failed>")};
        while (q.next())
            out << q.value(0);
        return out;
    }
    // A default own company; its key.
    int firma_domyslna()
    {
        TPrzKth m;
        m.skrot = QStringLiteral("MOJA");
        m.domyslnaFirma = 1;
        // qFatal stops the whole run, since the test cases after this cannot mean anything without
        // the company.
        if (!dw->save_my_data(m))
            qFatal("company not saved");
        // The key is read from m after save_my_data has run on it.
        return m.ID1;
    }
};

// qFatal names a missing control instead of returning null, so a renamed control stops the run
// with its name rather than crashing on a null pointer later.
template <typename T>
T* pole(QWidget& okno, const QString& name)
{
    T* w = okno.findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

void klik(QWidget& okno, const QString& name)
{
    pole<QPushButton>(okno, name)->click();
}

// Joins columns 0 and 1 of each grid row with a space. In "two inactive", Paragon (dok_id 2)
// appears as "1 Paragon", so column 0 is the row position, not the id.
QStringList dokumenty(QWidget& okno)
{
    QStringList out;
    const QAbstractItemModel* m = pole<QTableView>(okno, QStringLiteral("dok_grid"))->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + u' ' + m->index(r, 1).data().toString();
    return out;
}

void wybierz_wiersz(QWidget& okno, int wiersz)
{
    auto* grid = pole<QTableView>(okno, QStringLiteral("dok_grid"));
    // Setting the current index is what moves the general counter and template fields to the
    // chosen kind.
    grid->setCurrentIndex(grid->model()->index(wiersz, 1));
}

} // namespace

class TestUstawienia : public QObject {
    Q_OBJECT

private slots:
    // The grid lists the active kinds only; nothing stored reads as an empty template and 0.
    void otwarcie_data()
    {
        // A comma list of dok_id values, inserted as is into the IN clause.
        QTest::addColumn<QString>("nieaktywne");
        QTest::addColumn<QStringList>("lista");
        QTest::newRow("all active") << "" << QStringList{"1 Faktura VAT", "2 Paragon", "3 Korekta Faktury", "4 Rachunek"};
        QTest::newRow("two inactive") << "1,3" << QStringList{"1 Paragon", "2 Rachunek"};
    }
    void otwarcie()
    {
        QFETCH(QString, nieaktywne);
        QFETCH(QStringList, lista);
        Baza b;
        if (!nieaktywne.isEmpty())
            QVERIFY(b.sql(QStringLiteral("UPDATE tb_rodzdok SET dok_aktywny = 0 WHERE dok_id IN (%1)").arg(nieaktywne)));
        RecordingMessageService msg;
        Tustawienia_frm okno(b.folder, *b.dw);
        okno.show();

        QCOMPARE(okno.windowTitle(), QStringLiteral("Ustawienia"));
        QCOMPARE(dokumenty(okno), lista);
        // DBEdit1 shows the first kind's dok_id: "1" for Faktura VAT, or "2" once ids 1 and 3 are
        // inactive and Paragon comes first.
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("DBEdit1"))->text(),
                 lista.first().contains(u"Faktura") ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("nr_dokumentu_ogolny_spin"))->value(), 0);
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("format_numeru_ogolny_edt"))->text(), QString());
        // The per-kind pairs are numbered 1 to 4 by dok_id.
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("licznik%1_spin").arg(i))->value(), 0);
            QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("format%1_edt").arg(i))->text(), QString());
        }
        // With no value in faktura.ini, the workstation field reads "1".
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("txtNrStanowiska"))->text(), QStringLiteral("1"));
        QVERIFY(msg.entries().isEmpty());
    }

    // "Zapisz" on the page "Numeracje" stores the chosen kind's counter of this year and its
    // template; a second save updates the same rows; a new window shows them on both pages.
    void zapis_numeracji_data()
    {
        QTest::addColumn<bool>("firmaDomyslna");
        QTest::newRow("default own company") << true;
        QTest::newRow("no default company: company 0") << false;
    }
    void zapis_numeracji()
    {
        QFETCH(bool, firmaDomyslna);
        Baza b;
        // With no default own company, rows are stored under company key 0.
        const int firma = firmaDomyslna ? b.firma_domyslna() : 0;
        RecordingMessageService msg;
        {
            // The inner block destroys the first window before a new one reads the stored rows
            // back.
            Tustawienia_frm okno(b.folder, *b.dw);
            okno.show();
            QCOMPARE(okno.firma(), firma);
            // Row 2 is Korekta Faktury, whose dok_id 3 matches konfig_id_dok = 3 and tb_rodzaj_dok
            // = 3 in the queries below.
            wybierz_wiersz(okno, 2);
            QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("DBEdit1"))->text(), QStringLiteral("3"));
            // The first template has spaces on both sides, which are stored trimmed; the second
            // save overwrites both values.
            const struct {
                int nr;
                QString wpisany, zapisany;
            } zapisy[] = {{42, QStringLiteral("  FK/<NrFaktury>/<RRRR>  "), QStringLiteral("FK/<NrFaktury>/<RRRR>")},
                          {43, QStringLiteral("K<MM>/<NrFaktury>"), QStringLiteral("K<MM>/<NrFaktury>")}};
            for (const auto& z : zapisy) {
                // Cleared so that each save's message is checked on its own.
                msg.clear();
                pole<QSpinBox>(okno, QStringLiteral("nr_dokumentu_ogolny_spin"))->setValue(z.nr);
                pole<QLineEdit>(okno, QStringLiteral("format_numeru_ogolny_edt"))->setText(z.wpisany);
                klik(okno, QStringLiteral("przypisz_konf_dok_btn"));
                QCOMPARE(msg.texts(), QStringList{kZapisane});

                QCOMPARE(b.wiersze(QStringLiteral("SELECT konfig_nb_format FROM tb_konfig WHERE konfig_id_dok = 3 AND konfig_mfirma_id = ?"),
                                   {firma}),
                         QVariantList{z.zapisany});
                QCOMPARE(b.wiersze(QStringLiteral("SELECT tb_nr FROM tb_licznik_nb WHERE tb_nazwa = ? AND tb_rodzaj_dok = 3 AND tb_mfirma_id = ?"),
                                   {rok(), firma}),
                         QVariantList{z.nr});
            }
            // A single row in each table after two saves shows that the second save updated the
            // rows instead of adding new ones.
            QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_konfig")), QVariantList{1});
            QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_licznik_nb")), QVariantList{1});
            QVERIFY(b.reporter.statements.isEmpty());
        }

        Tustawienia_frm okno(b.folder, *b.dw);
        okno.show();
        // The per-kind page shows kind 3 under the suffix 3, while kind 1 stays 0.
        QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("licznik3_spin"))->value(), 43);
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("format3_edt"))->text(), QStringLiteral("K<MM>/<NrFaktury>"));
        QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("licznik1_spin"))->value(), 0);
        wybierz_wiersz(okno, 2);
        QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("nr_dokumentu_ogolny_spin"))->value(), 43);
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("format_numeru_ogolny_edt"))->text(), QStringLiteral("K<MM>/<NrFaktury>"));
        // Row 0 (kind 1) has nothing stored, so the general fields go back to 0 and empty.
        wybierz_wiersz(okno, 0);
        QCOMPARE(pole<QSpinBox>(okno, QStringLiteral("nr_dokumentu_ogolny_spin"))->value(), 0);
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("format_numeru_ogolny_edt"))->text(), QString());
    }

    // Nothing to store for, or a store that fails: no success message, and no rows.
    void zapis_numeracji_bez_skutku_data()
    {
        QTest::addColumn<QString>("przygotowanie");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<MessageKind>("rodzaj");
        // With every kind inactive the grid is empty, and the save gives a warning.
        QTest::newRow("no active kind") << "UPDATE tb_rodzdok SET dok_aktywny = 0"
                                        << "Nie wybrano rodzaju dokumentu - nic nie zostało zapisane." << MessageKind::Warning;
        // Dropping tb_konfig makes the save fail with an error.
        QTest::newRow("template table gone") << "DROP TABLE tb_konfig"
                                             << "Nie udało się zapisać numeracji dokumentu." << MessageKind::Error;
    }
    void zapis_numeracji_bez_skutku()
    {
        QFETCH(QString, przygotowanie);
        QFETCH(QString, komunikat);
        QFETCH(MessageKind, rodzaj);
        Baza b;
        QVERIFY(b.sql(przygotowanie));
        RecordingMessageService msg;
        Tustawienia_frm okno(b.folder, *b.dw);
        okno.show();
        pole<QSpinBox>(okno, QStringLiteral("nr_dokumentu_ogolny_spin"))->setValue(5);
        pole<QLineEdit>(okno, QStringLiteral("format_numeru_ogolny_edt"))->setText(QStringLiteral("X"));
        klik(okno, QStringLiteral("przypisz_konf_dok_btn"));
        QCOMPARE(msg.texts(), QStringList{komunikat});
        QCOMPARE(msg.entries().first().kind, rodzaj);
        // Only the warning case requires tb_licznik_nb to stay empty; the error case checks
        // tb_konfig alone.
        if (rodzaj == MessageKind::Warning)
            QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_licznik_nb")), QVariantList{0});
        // In the error case the table is gone and wiersze returns {"<failed>"}, whose toInt() is
        // 0, so this check passes for both rows.
        QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_konfig")).value(0, 0).toInt(), 0);
    }

    // "Zapisz [F11]" writes the workstation number alone; a file that cannot be written says so.
    void numer_stanowiska_data()
    {
        QTest::addColumn<QString>("wpisany");
        QTest::addColumn<bool>("zapisywalny");
        QTest::newRow("number") << "7" << true;
        // Both rows enter the same value; they differ only in whether faktura.ini can be written.
        QTest::newRow("file cannot be written") << "7" << false;
    }
    void numer_stanowiska()
    {
        QFETCH(QString, wpisany);
        QFETCH(bool, zapisywalny);
        Baza b;
        const QString ini = QStringLiteral("faktura.ini");
        // A stored 5 shows that the window reads the file rather than falling back to 1.
        QVERIFY(zapisz_ini(b.folder, ini, QStringLiteral("ustawienia"), QStringLiteral("nrstanowiska"), QStringLiteral("5")));
        RecordingMessageService msg;
        Tustawienia_frm okno(b.folder, *b.dw);
        okno.show();
        QCOMPARE(pole<QLineEdit>(okno, QStringLiteral("txtNrStanowiska"))->text(), QStringLiteral("5"));
        if (!zapisywalny) {
            // A folder in the file's place: no write can replace it.
            QVERIFY(QFile::remove(b.folder.path(ini)));
            QVERIFY(QDir().mkpath(b.folder.path(ini)));
        }
        // Changes on the page "Numeracje Dokumentów" are not stored by this button.
        pole<QSpinBox>(okno, QStringLiteral("licznik1_spin"))->setValue(99);
        pole<QLineEdit>(okno, QStringLiteral("format1_edt"))->setText(QStringLiteral("Z"));
        pole<QLineEdit>(okno, QStringLiteral("txtNrStanowiska"))->setText(wpisany);
        klik(okno, QStringLiteral("save_btn"));

        if (zapisywalny) {
            QCOMPARE(msg.texts(), QStringList{kZapisaneBezOgonkow});
            QCOMPARE(czytaj_ini(b.folder, ini, QStringLiteral("ustawienia"), QStringLiteral("nrstanowiska")), wpisany);
        } else {
            // Exactly one message, an error, and not the success text.
            QCOMPARE(msg.entries().size(), 1);
            QCOMPARE(msg.entries().first().kind, MessageKind::Error);
            QVERIFY(!msg.texts().contains(kZapisaneBezOgonkow));
        }
        QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_licznik_nb")), QVariantList{0});
        QCOMPARE(b.wiersze(QStringLiteral("SELECT COUNT(*) FROM tb_konfig")), QVariantList{0});
    }
};

BLANKOR_TEST_MAIN(TestUstawienia)
#include "tst_ustawienia.moc"
