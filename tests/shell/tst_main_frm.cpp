// The main window: caption and status bar as counted, every control of the navigation pane and
// the menu opening its window, the pane's icons, Esc and "Zakończ", the advertisement panel and
// the publisher's address, the local help, the windows the program registers (the about box
// among them), and the panel of what is due: its counts and sums, its links, and its refresh
// after a window changed the data.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/inifile.h"
#include "domain/platform.h"
#include "shell/frmabout.h"
#include "shell/main_frm.h"
#include "shell/windowopeners.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "transfers/przelewmodel.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/otwieracz.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>

// Registers Okno as a metatype so that QTest::addColumn<Okno> and QFETCH can carry window kinds in
// the data rows of nawigacja and menu.
Q_DECLARE_METATYPE(Okno)

namespace {

// Every window kind that zapisujace gives a recording opener. A test that expects a log entry for
// a window relies on that window's kind being listed here.
const Okno kWszystkie[] = {Okno::ListaPrzelewow,      Okno::FakturyKsef,       Okno::Kontrahenci,       Okno::FirmyWlasne,
                           Okno::SlownikTytulem,      Okno::PrzeniesienieDanych, Okno::UstawieniaPrzelew,
                           Okno::Ustawienia,          Okno::BazaDanych,        Okno::Uzytkownicy,
                           Okno::Archiwum,            Okno::OProgramie};

// One recorded request to open a window. The fields are the window kind, the action code the
// caller passed, and the widget passed as owner. The tests compare all three against their data
// rows.
struct Otwarcie {
    Okno okno;
    int akcja;
    QWidget* owner;
};

// Openers that only note what was asked for.
WindowOpeners zapisujace(QList<Otwarcie>& log)
{
    // The openers capture `log` by reference, so the list must outlive any window built from them.
    // Each test therefore declares its `log` before its Tmain_frm.
    WindowOpeners w;
    for (Okno o : kWszystkie)
        w.set(o, [o, &log](QWidget* owner, int akcja) { log.append({o, akcja, owner}); });
    return w;
}

// Finds a top-level menu by its exact text. With an empty item it returns that menu's own action:
// the archive row triggers it directly, and pomoc inspects the submenu through it. Otherwise it
// returns the submenu action whose text matches exactly, or nullptr when no menu and item match.
QAction* akcjaMenu(QMainWindow& w, const QString& menu, const QString& item)
{
    for (QAction* top : w.menuBar()->actions()) {
        if (top->text() != menu)
            continue;
        if (item.isEmpty())
            return top;
        for (QAction* a : top->menu()->actions())
            if (a->text() == item)
                return a;
    }
    return nullptr;
}

// Writes one key into the "program" section of ust_przelew.ini in the test folder. Callers do this
// before building the window, so the window built afterwards sees the value.
void zapiszAdres(const ModulyTestowe& m, const QString& key, const QString& value)
{
    QVERIFY(zapisz_ini(m.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), key, value));
}

} // namespace

// Each slot builds its own ModulyTestowe and window, so no state passes between slots. Every _data
// slot feeds the slot of the same name row by row.
class TestMainFrm : public QObject {
    Q_OBJECT
private slots:
    void napisy();
    void nawigacja_data();
    void nawigacja();
    void ikonyNawigacji();
    void menu_data();
    void menu();
    void escIZakoncz();
    void reklama_data();
    void reklama();
    void adresWydawcy();
    void pomoc_data();
    void pomoc();
    void oknaProgramu();
    void pulpit();
};

void TestMainFrm::napisy()
{
    ModulyTestowe m;
    TUzytkownicy jan;
    jan.uz_id = 7;
    jan.uz_login = QStringLiteral("Jan");
    // The login is set before the window is built, so the status line compared below carries it.
    m.ds->set_zalogowany(jan);
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    w.show();

    // The caption ends in four spaces and the label at 117 in three. Both are compared exactly, so
    // the trailing spaces matter.
    QCOMPARE(w.windowTitle(), QStringLiteral("Blankor 2017    "));
    const QString status = QStringLiteral("Blankor 2017    ") + wersja_programu() + QStringLiteral("       Zalogowany: Jan");
    QCOMPARE(w.tekst_statusu(), status);
    // The first QLabel in the status bar shows the same text that tekst_statusu returns.
    QCOMPARE(w.statusBar()->findChild<QLabel*>()->text(), status);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.contextMenuPolicy(), Qt::PreventContextMenu);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("label_nazwa_programu"))->text(), QStringLiteral("Blankor 2017   "));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("label_nazwa_programu"))->palette().color(QPalette::WindowText),
             QColor(46, 92, 178));
    // The sub-version label holds a single space.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("podwersja_lbl"))->text(), QStringLiteral(" "));
    // The window reopened the connection it was given.
    QVERIFY(m.cn->jest_polaczenie());
    // Building and showing the window asks for no window to be opened.
    QVERIFY(log.isEmpty());
}

// Each row gives a button's object name, the title of the page holding it, its caption and
// tooltip, and the window and action code its click must request. For the transfer list the codes
// are 0 for the list, 1 bank, 2 ZUS to 2017, 3 tax and 4 ZUS from 2018. The other windows get 0.
void TestMainFrm::nawigacja_data()
{
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("napis");
    QTest::addColumn<QString>("podpowiedz");
    QTest::addColumn<Okno>("okno");
    QTest::addColumn<int>("akcja");

    const QString p = QStringLiteral("Przelewy"), k = QStringLiteral("Kartoteki"), u = QStringLiteral("Ustawienia");
    QTest::newRow("tax") << "JvNavPanelButton3" << p << "Podatkowy - wystaw" << "Wystaw nowy przelew podatkowy"
                         << Okno::ListaPrzelewow << 3;
    QTest::newRow("ZUS 2018") << "ButtonZusOd2018" << p << "Zus od 2018" << "Wystaw nowy przelew ZUS"
                              << Okno::ListaPrzelewow << 4;
    QTest::newRow("bank") << "JvNavPanelButton1" << p << "Bankowy - wystaw" << "Wystaw nowy przelew bankowy"
                          << Okno::ListaPrzelewow << 1;
    QTest::newRow("list") << "lista_przelewow_navbtn" << p << "Lista przelewów" << "Przeglądaj listę przelewów"
                          << Okno::ListaPrzelewow << 0;
    QTest::newRow("ZUS 2017") << "ButtonZusDo2017" << p << "Zus do 2017" << "Wystaw nowy przelew ZUS"
                              << Okno::ListaPrzelewow << 2;
    QTest::newRow("KSeF") << "faktury_ksef_navbtn" << p << "Faktury z KSeF"
                          << "Faktury zakupowe z KSeF: wczytaj, pobierz, zapłać przelewem" << Okno::FakturyKsef << 0;
    QTest::newRow("contractors") << "JvNavPanelButton4" << k << "Kontrahenci" << "Wejdź do kartoteki kontrahentów"
                                 << Okno::Kontrahenci << 0;
    QTest::newRow("own companies") << "JvNavPanelButton8" << k << "Firmy własne"
                                   << "Wejdź do kartoteki firm własnych" << Okno::FirmyWlasne << 0;
    QTest::newRow("titles") << "slownik_tytulem_btn" << k << "Słownik Tytułem" << "Wejdź do kartoteki firm własnych"
                            << Okno::SlownikTytulem << 0;
    QTest::newRow("import") << "JvNavPanelButton7" << u << "Przeniesienie danych"
                            << "Przeniesienie danych z Programu Blankor 1" << Okno::PrzeniesienieDanych << 0;
    QTest::newRow("print settings") << "JvNavPanelButton6" << u << "Ustawienia Przelewy" << "Opcje przelewów"
                                    << Okno::UstawieniaPrzelew << 0;
    // This button is expected to have an empty tooltip.
    QTest::newRow("numbering") << "JvNavPanelButton5" << u << "Ustawienia" << "" << Okno::Ustawienia << 0;
    QTest::newRow("database") << "JvNavPanelButton9" << u << "Baza danych"
                              << "Przeniesienie danych z Programu Blankor 1" << Okno::BazaDanych << 0;
}

void TestMainFrm::nawigacja()
{
    QFETCH(QString, przycisk);
    QFETCH(QString, strona);
    QFETCH(QString, napis);
    QFETCH(QString, podpowiedz);
    QFETCH(Okno, okno);
    QFETCH(int, akcja);

    ModulyTestowe m;
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    w.show();

    auto* b = w.findChild<QPushButton*>(przycisk);
    QVERIFY(b);
    QCOMPARE(b->text(), napis);
    QCOMPARE(b->toolTip(), podpowiedz);
    // The button's parent widget is its page, and the page's window title is the page name shown
    // in the pane.
    QCOMPARE(b->parentWidget()->windowTitle(), strona);
    // Reached through its page.
    const QString stronaObj = b->parentWidget()->objectName();
    // Each page's selector button is named after the page object plus "Wybor". Clicking it makes
    // the page current, and the next line checks that this is what makes the target button visible
    // before it is clicked.
    w.findChild<QPushButton*>(stronaObj + QStringLiteral("Wybor"))->click();
    QVERIFY(b->isVisible());
    b->click();
    // Exactly one request is expected, and it must carry the main window as owner.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].okno, okno);
    QCOMPARE(log[0].akcja, akcja);
    QCOMPARE(log[0].owner, &w);
}

// Gathers the navigation buttons, the page selectors and Panel7 by their dynamic properties and
// name, without showing the window. That is 13 navigation buttons (the rows of nawigacja_data), 3
// page selectors and 1 publisher button, 17 in all.
void TestMainFrm::ikonyNawigacji()
{
    ModulyTestowe m;
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));

    QList<QPushButton*> przyciski;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->property("nawigacja").toBool() || b->property("strona").toBool()
            || b->objectName() == QLatin1String("Panel7"))
            przyciski.append(b);
    QCOMPARE(przyciski.size(), 13 + 3 + 1);

    // Each picture really renders (the SVG plugin is there) and tells its button apart from
    // every other, the two ZUS forms included.
    QList<QImage> obrazy;
    for (QPushButton* b : przyciski) {
        const QByteArray nazwa = b->objectName().toUtf8();
        QVERIFY2(!b->icon().isNull(), nazwa);
        QVERIFY2(b->iconSize().width() >= 20, nazwa);
        // The icon is rendered at the button's own icon size and converted to ARGB32, so that
        // qAlpha reads real alpha values whatever format the pixmap had.
        const QImage obraz = b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!obraz.isNull(), nazwa);
        // Counts the pixels that are more than half opaque. For a 24x24 icon the area is 576, so
        // the count must lie between 73 and 575. That rules out an empty or fully filled square.
        int krycie = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                krycie += qAlpha(obraz.pixel(x, y)) > 128;
        const int pole = obraz.width() * obraz.height();
        QVERIFY2(krycie > pole / 8 && krycie < pole, nazwa);
        // Each picture is compared with every earlier one. On failure the message names both
        // buttons.
        for (int i = 0; i < obrazy.size(); ++i)
            QVERIFY2(obraz != obrazy[i], nazwa + " = " + przyciski[i]->objectName().toUtf8());
        obrazy.append(obraz);
    }
}

// Menu texts differ from the pane's: one "Zus - wystaw" item carries action 2, and Użytkownicy
// exists only here. The archive row has an empty item, so its top-level action is triggered
// itself.
void TestMainFrm::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("pozycja");
    QTest::addColumn<Okno>("okno");
    QTest::addColumn<int>("akcja");

    QTest::newRow("bank") << "Przelewy" << "Bankowy - wystaw" << Okno::ListaPrzelewow << 1;
    QTest::newRow("ZUS") << "Przelewy" << "Zus - wystaw" << Okno::ListaPrzelewow << 2;
    QTest::newRow("tax") << "Przelewy" << "Podatkowy - wystaw" << Okno::ListaPrzelewow << 3;
    QTest::newRow("list") << "Przelewy" << "Lista przelewów" << Okno::ListaPrzelewow << 0;
    QTest::newRow("KSeF") << "Przelewy" << "Faktury z KSeF" << Okno::FakturyKsef << 0;
    QTest::newRow("contractors") << "Kartoteki" << "Kontrahenci" << Okno::Kontrahenci << 0;
    QTest::newRow("own companies") << "Kartoteki" << "Firmy własne" << Okno::FirmyWlasne << 0;
    QTest::newRow("print settings") << "Ustawienia" << "Ustawienia przelewów" << Okno::UstawieniaPrzelew << 0;
    QTest::newRow("import") << "Ustawienia" << "Przeniesienie danych z Blankor 1.2" << Okno::PrzeniesienieDanych << 0;
    QTest::newRow("users") << "Ustawienia" << "Użytkownicy" << Okno::Uzytkownicy << 0;
    QTest::newRow("database") << "Ustawienia" << "Baza danych" << Okno::BazaDanych << 0;
    QTest::newRow("archive") << "Archiwizacja" << "" << Okno::Archiwum << 0;
    QTest::newRow("about") << "Pomoc" << "O programie" << Okno::OProgramie << 0;
}

void TestMainFrm::menu()
{
    QFETCH(QString, menu);
    QFETCH(QString, pozycja);
    QFETCH(Okno, okno);
    QFETCH(int, akcja);

    ModulyTestowe m;
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    // The window is not shown here, and triggering the action must still reach the opener.
    QAction* a = akcjaMenu(w, menu, pozycja);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].okno, okno);
    QCOMPARE(log[0].akcja, akcja);
}

void TestMainFrm::escIZakoncz()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    w.show();
    // Key clicks go to the active window, so the test waits until the main window is active before
    // sending Esc.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QTest::keyClick(&w, Qt::Key_Escape);
    // With no answer set, the question counts as refused. That is shown by the window staying
    // visible and the connection staying open afterwards.
    QCOMPARE(messages.entries().size(), 1);
    QVERIFY(messages.entries()[0].question);
    QCOMPARE(messages.entries()[0].kind, MessageKind::Question);
    QCOMPARE(messages.entries()[0].caption, QStringLiteral("Koniec programu"));
    QCOMPARE(messages.entries()[0].text, QStringLiteral("Czy na pewno chcesz wyjść z programu ?"));
    QVERIFY(w.isVisible());
    QVERIFY(m.cn->jest_polaczenie());

    // A yes answer to Esc both hides the window and closes the connection.
    messages.setNextAnswer(true);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!m.cn->jest_polaczenie());

    // "Zakończ" asks nothing.
    m.cn->polacz();
    messages.clear();
    Tmain_frm w2(m.ctx, zapisujace(log));
    w2.show();
    akcjaMenu(w2, QStringLiteral("Plik"), QStringLiteral("Zakończ"))->trigger();
    QVERIFY(!w2.isVisible());
    QVERIFY(messages.entries().isEmpty());
    QVERIFY(!m.cn->jest_polaczenie());
    // Both windows share `log`, and neither opened any window.
    QVERIFY(log.isEmpty());
}

// Each row gives the page content (null means no file is written), whether the address is
// configured, and whether the panel must appear. The rows show that the title match ignores letter
// case and surrounding spaces, that a title is required, and that a page without a configured
// address is never shown.
void TestMainFrm::reklama_data()
{
    QTest::addColumn<QString>("tresc"); // null: no page at the address
    QTest::addColumn<bool>("adres");
    QTest::addColumn<bool>("widoczny");

    QTest::newRow("no address set") << QString("<title>reklama_Blankor</title>") << false << false;
    QTest::newRow("expected title") << QString("<html><head><title>reklama_Blankor</title></head>"
                                               "<body><p>Nowości</p></body></html>") << true << true;
    QTest::newRow("title in other letter case") << QString("<TITLE> REKLAMA_blankor </TITLE>x") << true << true;
    QTest::newRow("another title") << QString("<title>Strona główna</title>") << true << false;
    QTest::newRow("no title") << QString("<p>reklama_Blankor</p>") << true << false;
    QTest::newRow("page cannot be loaded") << QString() << true << false;
}

void TestMainFrm::reklama()
{
    QFETCH(QString, tresc);
    QFETCH(bool, adres);
    QFETCH(bool, widoczny);

    ModulyTestowe m;
    // The page is a file in the temporary folder, given to the program as a file URL.
    const QString strona = m.tpf.path(QStringLiteral("reklama.php"));
    if (!tresc.isNull()) {
        QFile f(strona);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc.toUtf8());
    }
    if (adres)
        zapiszAdres(m, QStringLiteral("adres_reklamy"), QUrl::fromLocalFile(strona).toString());

    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    auto* panel = w.findChild<QWidget*>(QStringLiteral("wwwPanel"));
    QVERIFY(panel);
    // The panel stays hidden until the window is shown.
    QVERIFY(!panel->isVisible());
    w.show();
    if (widoczny) {
        // QTRY_VERIFY polls, because the panel may only appear after show() has returned.
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->width(), 270);
        auto* www = w.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        QCOMPARE(www->height(), 450);
        // Rows whose page contains "Nowości" look for that word. The other visible row looks for
        // the "x" that follows its title.
        QVERIFY(www->toPlainText().contains(tresc.contains(QStringLiteral("Nowości")) ? QStringLiteral("Nowości")
                                                                                     : QStringLiteral("x")));
    } else {
        // Waits 200 ms so that a late reveal would have happened before the panel is asserted to
        // be hidden.
        QTest::qWait(200);
        QVERIFY(!panel->isVisible());
    }
    // Nothing else changes.
    QVERIFY(w.isVisible());
    // Whether or not the advertisement shows, the navigation pane stays visible.
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("JvNavigationPane1"))->isVisible());
}

void TestMainFrm::adresWydawcy()
{
    ModulyTestowe m;
    QList<Otwarcie> log;
    {
        Tmain_frm w(m.ctx, zapisujace(log));
        w.show();
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Panel7"))->isVisible());
    }
    zapiszAdres(m, QStringLiteral("adres_www"), QStringLiteral(" https://www.example.com "));
    Tmain_frm w(m.ctx, zapisujace(log));
    w.show();
    auto* panel7 = w.findChild<QPushButton*>(QStringLiteral("Panel7"));
    QVERIFY(panel7->isVisible());
    QCOMPARE(panel7->text(), QStringLiteral("https://www.example.com"));
    QCOMPARE(panel7->toolTip(), QStringLiteral("Odwiedź nas w internecie"));
}

// Each row gives whether the help page exists, what the opener reports back, and whether F1 is
// used instead of the menu item.
void TestMainFrm::pomoc_data()
{
    QTest::addColumn<bool>("jestStrona");
    QTest::addColumn<bool>("otwarta"); // what the desktop answers
    QTest::addColumn<bool>("klawisz"); // F1 instead of the menu

    QTest::newRow("opened from the menu") << true << true << false;
    QTest::newRow("opened by F1") << true << true << true;
    QTest::newRow("nothing can open it") << true << false << false;
    QTest::newRow("page missing") << false << true << false;
}

void TestMainFrm::pomoc()
{
    QFETCH(bool, jestStrona);
    QFETCH(bool, otwarta);
    QFETCH(bool, klawisz);

    ModulyTestowe m;
    const QString strona = m.folder.path(QStringLiteral("pomoc/index.html"));
    if (jestStrona) {
        QVERIFY(QDir().mkpath(m.folder.path(QStringLiteral("pomoc"))));
        QFile f(strona);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Pomoc</body></html>");
    }
    RecordingMessageService messages;
    // The opener records every path it is asked to open and answers with the result set by
    // setWynik.
    RecordingOtwieracz otwieracz;
    otwieracz.setWynik(otwarta);
    QList<Otwarcie> log;
    Tmain_frm w(m.ctx, zapisujace(log));
    w.show();

    // The first item of "Pomoc", before the about box.
    QAction* menu = akcjaMenu(w, QStringLiteral("Pomoc"), QString());
    QVERIFY(menu);
    // "Pomoc" holds exactly two items: the help, then the about box.
    QCOMPARE(menu->menu()->actions().size(), 2);
    QAction* a = menu->menu()->actions().first();
    QCOMPARE(a->text(), QStringLiteral("Pomoc"));
    QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F1));

    if (klawisz) {
        // F1 is sent as a key click, so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
    } else {
        a->trigger();
    }
    // The opener is asked only when the page exists, and then exactly once with its full path.
    QCOMPARE(otwieracz.otwarte(), jestStrona ? QStringList{strona} : QStringList{});
    // The page asked for is the one the program folder and the package get.
    QVERIFY(QFileInfo(QStringLiteral(BLANKOR_SOURCE_DIR "/resources/pomoc/index.html")).isFile());
    // Silence means success only when the page exists and the opener succeeded. Every other row
    // must show exactly one warning that quotes the native path.
    if (jestStrona && otwarta) {
        QVERIFY(messages.entries().isEmpty());
    } else {
        // Whoever has no browser can still open the page by hand: the message names it.
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries()[0].kind, MessageKind::Warning);
        QVERIFY2(messages.lastText().contains(QDir::toNativeSeparators(strona)), qPrintable(messages.lastText()));
    }
    QVERIFY(log.isEmpty());
}

void TestMainFrm::oknaProgramu()
{
    ModulyTestowe m;
    RecordingMessageService messages;
    // The runner records the object name of each dialog it is given, in order. The script passed
    // to expect handles the about box, which is the first dialog opened.
    ScriptedDialogRunner runner;
    // Unlike the other tests, this one uses the program's real openers from okna_programu, so the
    // dialogs themselves are built.
    Tmain_frm w(m.ctx, okna_programu(m.ctx));
    w.show();

    runner.expect([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("About"));
        // The product name matches the main window's caption, including its four trailing spaces.
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("ProductName"))->text(), QStringLiteral("Blankor 2017    "));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Version"))->text(), wersja_programu());
        QCOMPARE(d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
                 QStringLiteral("Autor dołożył wszelkich starań by program działał \n"
                                "prawidłowo, nie ponosi jednak odpowiedzialności \n"
                                "za wszelkie szkody wynikłe z działania programu."));
        // The components named are the ones the program uses, each with its licence and where
        // the licence's text is on this system.
        const QString skladniki = d.findChild<QTextBrowser*>(QStringLiteral("Skladniki"))->toPlainText();
        // The list must not be empty, or the loop below would pass without checking anything.
        QVERIFY(!skladniki_programu().isEmpty());
        for (const SkladnikProgramu& s : skladniki_programu()) {
            QVERIFY2(skladniki.contains(s.nazwa) && skladniki.contains(s.licencja)
                         && skladniki.contains(s.tekstLicencji),
                     qPrintable(s.nazwa));
            // Each licence path must name an existing, non-empty file on this system.
            QVERIFY2(QFileInfo(s.tekstLicencji).size() > 0, qPrintable(s.tekstLicencji));
        }
        // Closing the about box through OKButton lets the next menu action run.
        d.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    akcjaMenu(w, QStringLiteral("Pomoc"), QStringLiteral("O programie"))->trigger();
    akcjaMenu(w, QStringLiteral("Ustawienia"), QStringLiteral("Baza danych"))->trigger();
    akcjaMenu(w, QStringLiteral("Ustawienia"), QStringLiteral("Użytkownicy"))->trigger();
    QCOMPARE(runner.opened(), (QStringList{"frmAbout", "frmBazaDanych", "frmUzytkownicyMaster"}));
    // None of the three windows produced a message while opening.
    QVERIFY(messages.entries().isEmpty());
}

namespace {

// Builds an invoice for the given own company, due on `termin` and issued 14 days earlier. The
// amount is parsed with a decimal comma. Because naleznosc and pozostalo equal brutto, the whole
// amount is outstanding, and przelewem = 1 marks it for payment by transfer.
TFakturaKsef faktura_pulpitu(int myId, const QString& numer, const QDate& termin, const char* kwota,
                             const QString& waluta = QStringLiteral("PLN"))
{
    TFakturaKsef f;
    f.my_id = myId;
    f.sprzedawca_nip = QStringLiteral("5265877635");
    f.sprzedawca_nazwa = QStringLiteral("Hurtownia Łąka");
    f.numer = numer;
    f.data_wystawienia = termin.addDays(-14);
    f.waluta = waluta;
    f.brutto = *Money::parse(QString::fromLatin1(kwota));
    f.termin = termin;
    f.przelewem = 1;
    f.rodzaj = QStringLiteral("VAT");
    f.naleznosc = f.brutto;
    f.pozostalo = f.brutto;
    return f;
}

// Builds a transfer dated at midnight of `data`. The dashboard test treats bufor 1 as not yet
// approved and cykliczne 1 as a template.
TPrzelew przelew_pulpitu(const QDate& data, int bufor, const char* kwota, int cykliczne = 0)
{
    TPrzelew p;
    p.data = QDateTime(data, QTime());
    p.bufor = bufor;
    p.cykliczne = cykliczne;
    p.kwota_money = *Money::parse(QString::fromLatin1(kwota));
    p.dost_nazwa = QStringLiteral("Hurtownia Łąka");
    return p;
}

} // namespace

void TestMainFrm::pulpit()
{
    ModulyTestowe m;
    TPrzKth firma;
    firma.nazwa = QStringLiteral("Biuro");
    firma.nip = QStringLiteral("7831916366");
    // Saving the company fills firma.ID1, which every invoice below is tied to.
    QVERIFY(m.dw->save_my_data(firma));
    const QDate dzis = QDate::currentDate();
    // Overdue are P/1 (100,10), P/2 (1000,00) and P/3 (EUR). That gives 3 invoices and 1100,10
    // PLN, with the EUR invoice counted in wWalutach and not in the sum. Z/1 is left out because
    // it has a transfer, and B/1 because it has no due date. Due within 7 days are T/1 (today) and
    // T/2 (day 7), giving 200,55. N/1 on day 8 falls outside.
    QList<TFakturaKsef> faktury = {
        faktura_pulpitu(firma.ID1, QStringLiteral("P/1"), dzis.addDays(-30), "100,10"),
        faktura_pulpitu(firma.ID1, QStringLiteral("P/2"), dzis.addDays(-1), "1000,00"),
        faktura_pulpitu(firma.ID1, QStringLiteral("P/3"), dzis.addDays(-2), "50,00", QStringLiteral("EUR")),
        faktura_pulpitu(firma.ID1, QStringLiteral("T/1"), dzis, "200,00"),
        faktura_pulpitu(firma.ID1, QStringLiteral("T/2"), dzis.addDays(7), "0,55"),
        faktura_pulpitu(firma.ID1, QStringLiteral("N/1"), dzis.addDays(8), "999,00"),     // later
        faktura_pulpitu(firma.ID1, QStringLiteral("Z/1"), dzis.addDays(-3), "777,00"),    // its transfer is made
        faktura_pulpitu(firma.ID1, QStringLiteral("B/1"), QDate(), "888,00"),             // no payment date
    };
    for (TFakturaKsef& f : faktury)
        QCOMPARE(m.dw->zapisz_fakture_ksef(f), ZapisFakturyKsef::Dodana);
    // Index 6 is Z/1, so this line depends on the order of the list above.
    QVERIFY(m.dw->set_przelew_faktur_ksef({faktury.at(6).klucz}, 99));
    // Unapproved are the two bufor 1 rows, giving 2 transfers and 30,00, with the template
    // excluded. Approved from today are the 300 and the 400, giving 700. The 5000 dated yesterday
    // is excluded.
    QList<TPrzelew> przelewy = {
        przelew_pulpitu(dzis.addDays(-5), 1, "10,00"),
        przelew_pulpitu(dzis.addDays(3), 1, "20,00"),
        przelew_pulpitu(dzis, 0, "300,00"),
        przelew_pulpitu(dzis.addDays(1), 0, "400,00"),
        przelew_pulpitu(dzis.addDays(-1), 0, "5000,00"), // approved and past: gone out
        przelew_pulpitu(dzis, 1, "6000,00", 1),           // a template
    };
    QVERIFY(m.dw->save_przelewy_data(przelewy));

    TdataWspolne::StanPulpitu stan;
    QVERIFY(m.dw->get_stan_pulpitu(stan, dzis));
    QCOMPARE(stan.przeterminowane.liczba, 3);
    QCOMPARE(stan.przeterminowane.kwota, *Money::parse(u"1100,10"));
    QCOMPARE(stan.przeterminowane.wWalutach, 1);
    QCOMPARE(stan.wCiagu7Dni.liczba, 2);
    QCOMPARE(stan.wCiagu7Dni.kwota, *Money::parse(u"200,55"));
    QCOMPARE(stan.niezatwierdzone.liczba, 2);
    QCOMPARE(stan.niezatwierdzone.kwota, *Money::parse(u"30,00"));
    QCOMPARE(stan.zatwierdzoneOdDzis.liczba, 2);
    QCOMPARE(stan.zatwierdzoneOdDzis.kwota, *Money::parse(u"700,00"));

    // The panel shows them; each opens its window, and what the window changed shows at once.
    QList<Otwarcie> log;
    WindowOpeners okna = zapisujace(log);
    // The transfer-list opener also saves a new unapproved 5,00 transfer, acting as a window that
    // changes the data while it is open.
    okna.set(Okno::ListaPrzelewow, [&](QWidget* owner, int akcja) {
        log.append({Okno::ListaPrzelewow, akcja, owner});
        TPrzelew p = przelew_pulpitu(dzis, 1, "5,00");
        m.dw->save_przelew_data(p);
    });
    Tmain_frm w(m.ctx, okna);
    w.show();
    auto tekst = [&w](const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name))->text(); };
    // Formats an amount the way the panel is expected to: thousands grouped, followed by " zł".
    auto zl = [](const char* kwota) { return kwota_z_grupami(*Money::parse(QString::fromLatin1(kwota))) + QStringLiteral(" zł"); };
    QVERIFY2(tekst("pulpit_przeterminowane_btn").startsWith(QStringLiteral("3 faktury na ")), qPrintable(tekst("pulpit_przeterminowane_btn")));
    QVERIFY(tekst("pulpit_przeterminowane_btn").contains(zl("1100,10")));
    QVERIFY(tekst("pulpit_7dni_btn").contains(zl("200,55")));
    QVERIFY(tekst("pulpit_niezatwierdzone_btn").startsWith(QStringLiteral("2 przelewy na ")));
    QVERIFY(tekst("pulpit_zatwierdzone_btn").contains(zl("700")));

    w.findChild<QPushButton*>(QStringLiteral("pulpit_przeterminowane_btn"))->click();
    w.findChild<QPushButton*>(QStringLiteral("pulpit_7dni_btn"))->click();
    w.findChild<QPushButton*>(QStringLiteral("pulpit_niezatwierdzone_btn"))->click();
    // The overdue button requests invoices with action 1 and the 7-day button with action 2. The
    // unapproved button requests the transfer list, whose action is not checked.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].okno, Okno::FakturyKsef);
    QCOMPARE(log[0].akcja, 1);
    QCOMPARE(log[1].okno, Okno::FakturyKsef);
    QCOMPARE(log[1].akcja, 2);
    QCOMPARE(log[2].okno, Okno::ListaPrzelewow);
    // The text is read straight after the click, with no wait. The panel must therefore already
    // count the added transfer: 3 transfers, 30 + 5 = 35.
    QVERIFY2(tekst("pulpit_niezatwierdzone_btn").startsWith(QStringLiteral("3 przelewy na ")), qPrintable(tekst("pulpit_niezatwierdzone_btn")));
    QVERIFY(tekst("pulpit_niezatwierdzone_btn").contains(zl("35")));
}

BLANKOR_TEST_MAIN(TestMainFrm)
#include "tst_main_frm.moc"
