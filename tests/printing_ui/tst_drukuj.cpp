// The print window: caption and reports of each hand-over, the choice remembered per kind,
// printer, preview and PDF through their seams, the messages for reports that cannot print,
// and the openers behind the program's slots.
#include "testsupport.h"

#include "domain/inifile.h"
#include "printing_ui/drukuj_frm.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>

namespace {

// Printer and preview write PDF files into the test's folder instead of opening dialogs.
class WyjscieTestowe : public WyjscieWydruku {
public:
    // Installs itself as the current print output, and the destructor uninstalls it with nullptr
    // so a window created later never reaches a destroyed object. Its lifetime is the m_wyj
    // member, which is created in init and destroyed in cleanup.
    explicit WyjscieTestowe(const QString& katalog)
        : m_katalog(katalog)
    {
        install(this);
    }
    ~WyjscieTestowe() override { install(nullptr); }

    // Every request is counted and its orientation recorded, even refused ones. When zgoda is
    // false the call returns false, as a cancelled print dialog would, and no file is set.
    // Otherwise output goes to druk<n>.pdf, where n is the request count.
    bool wybierz_drukarke(QPrinter& printer, QWidget*) override
    {
        ++wydruki;
        orientacje.append(printer.pageLayout().orientation());
        if (!zgoda)
            return false;
        ostatniPlik = QStringLiteral("%1/druk%2.pdf").arg(m_katalog).arg(wydruki);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ostatniPlik);
        return true;
    }

    // Runs the drawing callback straight into podglad<n>.pdf. The orientation is read only after
    // rysuj, because the drawing itself switches the page (landscape for the four-copy form).
    void podglad(QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& rysuj) override
    {
        ++podglady;
        ostatniPlik = QStringLiteral("%1/podglad%2.pdf").arg(m_katalog).arg(podglady);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ostatniPlik);
        rysuj(&printer);
        orientacje.append(printer.pageLayout().orientation());
    }

    // Test-controlled answer of the print dialog.
    bool zgoda = true;
    int wydruki = 0;
    int podglady = 0;
    QList<QPageLayout::Orientation> orientacje;
    QString ostatniPlik;

private:
    QString m_katalog;
};

// One transfer with fixed text and amount. rodzaj becomes rodzaj_przelewu, which chooses between
// bank, ZUS and tax forms, as the otwieranie rows show.
TPrzelew przelew(int rodzaj = 0)
{
    TPrzelew p;
    p.dost_nazwa = QStringLiteral("Jan Kowalski");
    p.my_nazwa = QStringLiteral("Firma");
    p.tytulem = QStringLiteral("Faktura 1");
    p.kwota_money = *Money::parse(u"123,45");
    p.kwota_na_wydruk = QStringLiteral("**123,45");
    p.waluta = QStringLiteral("PLN");
    p.rodzaj_przelewu = rodzaj;
    return p;
}

// Returns -1 for a missing file, so a size check fails even when an empty file would also fail.
qint64 rozmiar(const QString& plik)
{
    return QFileInfo(plik).exists() ? QFileInfo(plik).size() : -1;
}

// The hand-over operations by their print kind.
void przekaz(Tdrukuj_frm& okno, int rodzaj)
{
    // List kinds receive two transfers. Any kind outside 1..9 hands over nothing.
    const QList<TPrzelew> lista = {przelew(), przelew()};
    switch (rodzaj) {
    case 1: okno.set_przelew(przelew()); break;
    case 2: okno.set_przelew_zus(przelew(1)); break;
    case 3: okno.set_przelew_us(przelew(2)); break;
    case 4: okno.set_zbiorowka(lista, TParZbiorowka()); break;
    case 5: okno.set_zest_przel(lista, TParZbiorowka()); break;
    case 6: okno.set_przelew_lista(lista); break;
    case 7: okno.set_przelew_zus_lista(lista); break;
    case 8: okno.set_przelew_us_lista(lista); break;
    case 9: okno.set_zestawienie_danych_osobowych({TPrzKth()}); break;
    }
}

} // namespace

// init gives each test a fresh program folder, context, message recorder and output seam; cleanup
// destroys them in reverse order.
class TestDrukuj : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_tpf;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<RecordingMessageService> m_msg;
    std::unique_ptr<WyjscieTestowe> m_wyj;

    QListWidget* lista(Tdrukuj_frm& o) { return o.findChild<QListWidget*>(QStringLiteral("rap_lbox")); }
    void klik(Tdrukuj_frm& o, const char* nazwa) { o.findChild<QPushButton*>(QString::fromLatin1(nazwa))->click(); }
    // Reads the remembered list position for a print kind from stanformatek.ini, section
    // drukuj_frm, giving "(brak)" when none is stored.
    QString stan(int rodzaj)
    {
        return czytaj_ini(m_ctx->folder, QStringLiteral("stanformatek.ini"), QStringLiteral("drukuj_frm"),
                          QString::number(rodzaj), QStringLiteral("(brak)"));
    }
    void zapisz_stan(int rodzaj, const QString& wartosc)
    {
        zapisz_ini(m_ctx->folder, QStringLiteral("stanformatek.ini"), QStringLiteral("drukuj_frm"),
                   QString::number(rodzaj), wartosc);
    }

private slots:
    // The base report project is copied in before the context is built, so every report finds its
    // pages. Printer and preview output goes to tmp.
    void init()
    {
        m_tpf = std::make_unique<TestProgramFolder>();
        QFile::copy(QStringLiteral(BLANKOR_SOURCE_DIR "/resources/rpt/projekt_bazowy.rav"),
                    m_tpf->path(QStringLiteral("rpt/projekt_bazowy.rav")));
        m_ctx = std::make_unique<AppContext>(ProgramFolder(m_tpf->root()));
        m_msg = std::make_unique<RecordingMessageService>();
        m_wyj = std::make_unique<WyjscieTestowe>(m_tpf->path(QStringLiteral("tmp")));
    }

    void cleanup()
    {
        // Clears any queued file name left unused, so it cannot answer a later test's PDF chooser.
        FileDialogService::reset();
        m_wyj.reset();
        m_msg.reset();
        m_ctx.reset();
        m_tpf.reset();
    }

    void przekazanie_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("tytul");
        QTest::addColumn<int>("raporty");
        for (int r : {1, 2, 3, 6, 7, 8})
            QTest::addRow("kind %d", r) << r << "Przelew" << (r == 1 ? 6 : r == 6 ? 7 : 2);
        QTest::newRow("kind 4") << 4 << "Zbiorówka" << 1;
        QTest::newRow("kind 5") << 5 << "Zestawienie" << 2;
        QTest::newRow("kind 9") << 9 << "Dane osobowe" << 1;
    }

    // The window is titled "Drukuj" until a hand-over. After it, the kind, title and report list
    // follow the kind, and the first row is selected.
    void przekazanie()
    {
        QFETCH(int, rodzaj);
        QFETCH(QString, tytul);
        QFETCH(int, raporty);

        Tdrukuj_frm okno(*m_ctx);
        QCOMPARE(okno.windowTitle(), QStringLiteral("Drukuj"));
        przekaz(okno, rodzaj);
        QCOMPARE(okno.rodzaj_rap(), rodzaj);
        QCOMPARE(okno.windowTitle(), tytul);
        QCOMPARE(lista(okno)->count(), raporty);
        QCOMPARE(lista(okno)->item(0)->text(), lista_raportow(rodzaj).first());
        QCOMPARE(okno.wybrana_pozycja(), 0);
        for (const char* b : {"zapisz_btn", "preview_btn", "anuluj_btn", "pdf_btn"})
            QVERIFY(okno.findChild<QPushButton*>(QString::fromLatin1(b)));
        QCOMPARE(okno.findChild<QPushButton*>(QStringLiteral("zapisz_btn"))->text(), QStringLiteral("Drukuj  [F8]"));
    }

    // Each kind keeps its own last choice; a stored position outside the list chooses nothing.
    void zapamietany_wybor()
    {
        {
            // The choice is saved when the window closes, whether by the cancel button, close() or
            // reject(). Each window is scoped so the next one reads the stored value.
            Tdrukuj_frm okno(*m_ctx);
            okno.set_przelew(przelew());
            okno.show();
            QCOMPARE(okno.wybrana_pozycja(), 0);
            lista(okno)->setCurrentRow(3);
            klik(okno, "anuluj_btn");
            QVERIFY(!okno.isVisible());
        }
        QCOMPARE(stan(1), QStringLiteral("3"));
        QCOMPARE(stan(6), QStringLiteral("(brak)"));
        {
            Tdrukuj_frm okno(*m_ctx);
            okno.set_przelew_lista({przelew()});
            okno.show();
            QCOMPARE(okno.wybrana_pozycja(), 0);
            lista(okno)->setCurrentRow(5);
            okno.close();
        }
        QCOMPARE(stan(6), QStringLiteral("5"));
        {
            Tdrukuj_frm okno(*m_ctx);
            okno.set_przelew(przelew());
            okno.show();
            // A new window of kind 1 restores row 3. Storing -1 is then kept as is.
            QCOMPARE(okno.wybrana_pozycja(), 3);
            lista(okno)->setCurrentRow(-1);
            okno.reject();
        }
        QCOMPARE(stan(1), QStringLiteral("-1"));

        // Position 7 is beyond a two-row list, so nothing is selected, and all three buttons then
        // do nothing and show no message.
        zapisz_stan(5, QStringLiteral("7"));
        Tdrukuj_frm okno(*m_ctx);
        okno.set_zest_przel({przelew()}, TParZbiorowka());
        okno.show();
        QCOMPARE(okno.wybrana_pozycja(), -1);
        klik(okno, "zapisz_btn");
        klik(okno, "preview_btn");
        FileDialogService::setNextFileName(m_tpf->path(QStringLiteral("tmp/nic.pdf")));
        klik(okno, "pdf_btn");
        QCOMPARE(m_wyj->wydruki + m_wyj->podglady, 0);
        QVERIFY(m_msg->entries().isEmpty());
        QVERIFY(!QFile::exists(m_tpf->path(QStringLiteral("tmp/nic.pdf"))));
    }

    void zapamietany_wybor_nie_liczba()
    {
        // A stored value that is not a number gives one message quoting it, and the list falls
        // back to row 0.
        zapisz_stan(4, QStringLiteral("abc"));
        Tdrukuj_frm okno(*m_ctx);
        okno.set_zbiorowka({przelew()}, TParZbiorowka());
        okno.show();
        QCOMPARE(m_msg->entries().size(), 1);
        QVERIFY(m_msg->lastText().contains(QStringLiteral("abc")));
        QCOMPARE(okno.wybrana_pozycja(), 0);
    }

    // The four-copy form previews landscape; the next print in the same window is portrait again.
    void podglad_i_wydruk()
    {
        Tdrukuj_frm okno(*m_ctx);
        okno.set_przelew(przelew());
        okno.show();
        // Row 4 is the four-copy form, which previews in landscape.
        lista(okno)->setCurrentRow(4);
        klik(okno, "preview_btn");
        QCOMPARE(m_wyj->podglady, 1);
        QCOMPARE(m_wyj->orientacje.last(), QPageLayout::Landscape);
        QVERIFY(rozmiar(m_wyj->ostatniPlik) > 0);

        lista(okno)->setCurrentRow(0);
        // The key goes to the list, not the window, so it only works because the window previews
        // keys from its children.
        QTest::keyClick(lista(okno), Qt::Key_F8); // from the list, as the window previews keys
        QCOMPARE(m_wyj->wydruki, 1);
        QCOMPARE(m_wyj->orientacje.last(), QPageLayout::Portrait);
        QVERIFY(rozmiar(m_wyj->ostatniPlik) > 0);

        QTest::keyClick(lista(okno), Qt::Key_F9); // named in the caption, bound to nothing
        QCOMPARE(m_wyj->podglady, 1);

        // A refused dialog still counts a request, but shows no message and leaves the window
        // open.
        m_wyj->zgoda = false; // the print dialog cancelled
        klik(okno, "zapisz_btn");
        QCOMPARE(m_wyj->wydruki, 2);
        QVERIFY(m_msg->entries().isEmpty());
        QVERIFY(okno.isVisible());

        // Escape closes the window as rejected.
        QTest::keyClick(lista(okno), Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Rejected));
    }

    // Transfers of 10 000 zł and more print without their QR code: one notice for each print
    // (preview, printer, PDF) however many transfers lose it, and none where no code is lost.
    void bez_kodu_qr_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QStringList>("kwoty");
        QTest::addColumn<bool>("uwaga");
        QTest::addColumn<QString>("ile"); // the count the notice names for a list
        QTest::newRow("list, two of three") << 6 << 0 << QStringList{"10000,00", "9999,99", "250000,00"} << true
                                            << "2 z 3";
        QTest::newRow("one transfer, 4 copies") << 1 << 4 << QStringList{"10000,00"} << true << "";
        QTest::newRow("all under 10 000") << 6 << 0 << QStringList{"9999,99", "1,00"} << false << "";
        QTest::newRow("overprint") << 1 << 1 << QStringList{"10000,00"} << false << "";
    }
    void bez_kodu_qr()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, pozycja);
        QFETCH(QStringList, kwoty);
        QFETCH(bool, uwaga);
        QFETCH(QString, ile);
        const QString ini = QStringLiteral("ust_przelew.ini");
        // Turns QR printing on and gives the bankowy overprint margins. Without them, the
        // overprint report would fail with a missing-setting message like the ones in
        // nie_do_wydruku.
        zapisz_ini(m_ctx->folder, ini, QStringLiteral("opcje_wydrukow"), QStringLiteral("drukuj_kod_qr"),
                   QStringLiteral("1"));
        for (const char* k : {"bankowy_nadruk_top", "bankowy_nadruk_left"})
            zapisz_ini(m_ctx->folder, ini, QStringLiteral("marginesy"), QString::fromLatin1(k), QStringLiteral("2"));
        QList<TPrzelew> przelewy;
        for (const QString& k : kwoty) {
            TPrzelew p = przelew();
            p.dost_konto = QStringLiteral("61109010140000071219812874");
            p.kwota_money = *Money::parse(k);
            przelewy.append(p);
        }
        Tdrukuj_frm okno(*m_ctx);
        if (rodzaj == 1)
            okno.set_przelew(przelewy.first());
        else
            okno.set_przelew_lista(przelewy);
        okno.show();
        lista(okno)->setCurrentRow(pozycja);

        // The preview alone gives one notice. After printer and PDF there are three in total, one
        // per output, and zero for every output where no code is lost.
        klik(okno, "preview_btn");
        QCOMPARE(m_msg->entries().size(), uwaga ? 1 : 0);
        klik(okno, "zapisz_btn");
        FileDialogService::setNextFileName(m_tpf->path(QStringLiteral("tmp/przelewy.pdf")));
        klik(okno, "pdf_btn");
        // Only preview and printer pass through the seam. The PDF goes through the file chooser,
        // so it is checked by its size instead.
        QCOMPARE(m_wyj->podglady + m_wyj->wydruki, 2);
        QVERIFY(rozmiar(m_tpf->path(QStringLiteral("tmp/przelewy.pdf"))) > 1000);
        QCOMPARE(m_msg->entries().size(), uwaga ? 3 : 0);
        for (const auto& e : m_msg->entries()) {
            QCOMPARE(e.kind, MessageKind::Information);
            // For a list the notice names the count, such as "2 z 3". For one transfer ile is
            // empty, so only "QR" is really checked.
            QVERIFY2(e.text.contains(QStringLiteral("QR")) && e.text.contains(ile), qPrintable(e.text));
        }
    }

    // Reports that cannot print say why; the window stays open and no dialog opens.
    void nie_do_wydruku_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QString>("komunikat");

        // A workstation without margins for these forms yet: the setting is named.
        QTest::newRow("ZUS form, no margin") << 2 << 0 << "marginesy/zus_wydruk_top";
        QTest::newRow("tax list overprint, no margin") << 8 << 1 << "marginesy/us_nadruk_top";
        QTest::newRow("no region in the project") << 4 << 0 << "Brak odpowiedniego regionu!";
        QTest::newRow("no page in the project") << 5 << 1 << "Nie utworzono odpowiedniej strony!";
    }

    void nie_do_wydruku()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, pozycja);
        QFETCH(QString, komunikat);

        // Kind 4 gets a project with one page but no region; every other kind gets an empty
        // project. Each of the three buttons then gives exactly one message and never reaches the
        // seam or writes a PDF.
        QFile rav(m_tpf->path(QStringLiteral("rpt/projekt_bazowy.rav")));
        QVERIFY(rav.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rav.write(rodzaj == 4 ? R"({"strony":[{"nazwa":"Report1.Page1"}]})" : "{}");
        rav.close();

        Tdrukuj_frm okno(*m_ctx);
        przekaz(okno, rodzaj);
        okno.show();
        lista(okno)->setCurrentRow(pozycja);
        klik(okno, "zapisz_btn");
        klik(okno, "preview_btn");
        const QString pdf = m_tpf->path(QStringLiteral("tmp/x.pdf"));
        FileDialogService::setNextFileName(pdf);
        klik(okno, "pdf_btn");
        QCOMPARE(m_wyj->wydruki + m_wyj->podglady, 0);
        QCOMPARE(m_msg->entries().size(), 3);
        for (const auto& e : m_msg->entries())
            QVERIFY2(e.text.contains(komunikat), qPrintable(e.text));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(okno.isVisible());
    }

    void zapis_pdf_data()
    {
        QTest::addColumn<QString>("podana");
        QTest::addColumn<QString>("plik");
        QTest::newRow("suffix added") << "tmp/zestawienie" << "tmp/zestawienie.pdf";
        QTest::newRow("suffix kept") << "tmp/Zestawienie.PDF" << "tmp/Zestawienie.PDF";
        QTest::newRow("chooser cancelled") << "" << "";
    }

    // A missing .pdf suffix is added. An existing one is kept in any letter case. An empty name
    // acts as a cancelled chooser. tmp ends with exactly one file or none, and neither printer nor
    // preview is used.
    void zapis_pdf()
    {
        QFETCH(QString, podana);
        QFETCH(QString, plik);

        Tdrukuj_frm okno(*m_ctx);
        okno.set_zest_przel({przelew(), przelew()}, TParZbiorowka());
        okno.show();
        lista(okno)->setCurrentRow(1);
        FileDialogService::setNextFileName(podana.isEmpty() ? QString() : m_tpf->path(podana));
        klik(okno, "pdf_btn");
        QVERIFY(m_msg->entries().isEmpty());
        if (!plik.isEmpty())
            QVERIFY(rozmiar(m_tpf->path(plik)) > 1000);
        QCOMPARE(QDir(m_tpf->path(QStringLiteral("tmp"))).entryList(QDir::Files).size(), plik.isEmpty() ? 0 : 1);
        QCOMPARE(m_wyj->wydruki + m_wyj->podglady, 0);
    }

    // The openers of the slots choose the kind from the transfers handed over.
    void otwieranie_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("rodzaj_przelewu");
        QTest::addColumn<int>("rodzaj");

        QTest::newRow("bank") << "drukuj_przelew" << 0 << 1;
        QTest::newRow("ZUS up to 2017") << "drukuj_przelew" << 1 << 2;
        QTest::newRow("tax") << "drukuj_przelew" << 2 << 3;
        QTest::newRow("ZUS from 2018: the bank form") << "drukuj_przelew" << 3 << 1;
        QTest::newRow("list bank") << "drukuj_przelewy" << 0 << 6;
        QTest::newRow("list ZUS") << "drukuj_przelewy" << 1 << 7;
        QTest::newRow("list tax") << "drukuj_przelewy" << 2 << 8;
        QTest::newRow("list ZUS from 2018") << "drukuj_przelewy" << 3 << 6;
        QTest::newRow("statement") << "drukuj_zestawienie" << 0 << 5;
        QTest::newRow("collective order") << "drukuj_zbiorowke" << 0 << 4;
        QTest::newRow("personal data") << "drukuj_dane_osobowe" << 0 << 9;
    }

    void otwieranie()
    {
        QFETCH(QString, slot);
        QFETCH(int, rodzaj_przelewu);
        QFETCH(int, rodzaj);

        // The scripted runner inspects the dialog at the moment it opens, recording its kind and
        // how many transfers or contractors it holds. rodzaj_przelewu 3 opens the bank forms, 1 or
        // 6.
        ScriptedDialogRunner runner;
        int otwarty = 0;
        int wierszy = 0;
        runner.expect([&](QDialog& d) {
            auto* okno = qobject_cast<Tdrukuj_frm*>(&d);
            QVERIFY(okno);
            otwarty = okno->rodzaj_rap();
            wierszy = int(okno->dane().przelewy.size() + okno->dane().kontrahenci.size());
        });
        const QList<TPrzelew> wiersze = {przelew(rodzaj_przelewu), przelew(rodzaj_przelewu)};
        if (slot == u"drukuj_przelew")
            drukuj_przelew(*m_ctx, nullptr, przelew(rodzaj_przelewu));
        else if (slot == u"drukuj_przelewy")
            drukuj_przelewy(*m_ctx, nullptr, wiersze);
        else if (slot == u"drukuj_zestawienie")
            drukuj_zestawienie(*m_ctx, nullptr, wiersze, TParZbiorowka());
        else if (slot == u"drukuj_zbiorowke")
            drukuj_zbiorowke(*m_ctx, nullptr, wiersze, TParZbiorowka());
        else
            drukuj_dane_osobowe(*m_ctx, nullptr, QList<TPrzKth>{TPrzKth()});
        QCOMPARE(runner.opened(), QStringList{QStringLiteral("drukuj_frm")});
        QCOMPARE(otwarty, rodzaj);
        QCOMPARE(wierszy, slot == u"drukuj_przelew" || slot == u"drukuj_dane_osobowe" ? 1 : 2);

        // An empty list opens no window, so the runner still counts one.
        drukuj_przelewy(*m_ctx, nullptr, {}); // nothing to print: no window
        QCOMPARE(runner.opened().size(), 1);
    }
};

BLANKOR_TEST_MAIN(TestDrukuj)
#include "tst_drukuj.moc"
