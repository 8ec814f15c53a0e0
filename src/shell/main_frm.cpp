/*
 * The program's main window: a menu bar, a fixed-width navigation pane with three pages of
 * buttons, a centre with a dashboard of counts and sums, and a right-hand panel for a downloaded
 * advertisement. Every menu item, navigation button and dashboard link goes through otworz(),
 * which opens a modal window through the WindowOpeners and then reads the dashboard again. The
 * dashboard is also read on the first show and whenever the window becomes active again, but only
 * while the last read succeeded. The advertisement is fetched once, on the first show, and the
 * panel appears only if the page's title matches kTytulReklamy. Closing the window disconnects the
 * shared connection.
 */
#include "main_frm.h"

#include "domain/platform.h"
#include "shell/ustawieniaadresow.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "transfers/przelewmodel.h"
#include "ui/messageservice.h"
#include "ui/otwieracz.h"
#include "ui/style.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

// The icons live in this static library's resource; a reference keeps the linker from
// dropping it. Q_INIT_RESOURCE names a function of the global namespace.
static void zaladuj_ikony()
{
    Q_INIT_RESOURCE(ikony);
}

namespace {

// The trailing spaces separate the name from the version that the constructor appends in the
// status bar.
const QString kProdukt = QStringLiteral("Blankor 2017    ");
// Compared, ignoring case, with the trimmed text of the downloaded page's first <title>.
const QString kTytulReklamy = QStringLiteral("reklama_Blankor");
// The help's first page in the program folder; the package's template brings it to a user's folder.
const QString kStronaPomocy = QStringLiteral("pomoc/index.html");
// An advertisement page is small; anything larger is not one.
constexpr qint64 kMaksReklama = 2 * 1024 * 1024;

// Gives the "#rrggbb" form, which the style sheets below insert in place of %1.
QString kolorCss(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// One of the navigation pane's pictures, ikony/<nazwa>.svg.
QIcon ikona(const QString& nazwa)
{
    // A function-local static, so the resource is registered on the first call only; the comma
    // expression runs the call and yields true.
    static const bool zaladowane = (zaladuj_ikony(), true);
    Q_UNUSED(zaladowane);
    return QIcon(QStringLiteral(":/ikony/%1.svg").arg(nazwa));
}

// The register of received invoices has a picture drawn here: a sheet with its lines and a
// folded corner, in the accent colour.
QIcon ikona_faktur()
{
    // Drawn at 48×48 on a transparent background; the button scales it down to kIkonaPrzycisku.
    QPixmap obraz(48, 48);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor akcent = kolor_akcentu();
    QPainterPath kartka;
    // The top edge stops at x=31 and goes diagonally to (41,13), cutting off the corner that the
    // triangle below fills.
    kartka.moveTo(8, 3);
    kartka.lineTo(31, 3);
    kartka.lineTo(41, 13);
    kartka.lineTo(41, 45);
    kartka.lineTo(8, 45);
    kartka.closeSubpath();
    p.setPen(QPen(akcent.darker(130), 2.5));
    p.setBrush(QColor(0xf4, 0xf7, 0xfb));
    p.drawPath(kartka);
    p.setBrush(akcent);
    p.drawPolygon(QPolygonF({QPointF(31, 3), QPointF(31, 13), QPointF(41, 13)}));
    p.setPen(QPen(akcent, 3, Qt::SolidLine, Qt::RoundCap));
    // Three text lines at y 20, 27 and 34; the last is shorter, ending at x=25 instead of 35.
    for (int y : {20, 27, 34})
        p.drawLine(14, y, y == 34 ? 25 : 35, y);
    p.setBrush(QColor(0xd0, 0x3a, 0x2f));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(34, 37), 6, 6);
    p.end();
    return QIcon(obraz);
}

// "1 faktura", "3 faktury", "12 faktur".
QString ile(int n, const QString& jedna, const QString& kilka, const QString& wiele)
{
    // Polish plurals, traced: 1 gives jedna; 3 and 22 give kilka (last digit 2–4 and not 12–14);
    // 12 gives wiele (s=12); 5, 21 and 0 give wiele, since only exactly 1 takes the singular.
    const int d = n % 10, s = n % 100;
    const QString& slowo = n == 1 ? jedna : (d >= 2 && d <= 4 && (s < 12 || s > 14)) ? kilka : wiele;
    return QString::number(n) + u' ' + slowo;
}

const QSize kIkonaPrzycisku(24, 24);
const QSize kIkonaStrony(20, 20);

} // namespace

Tmain_frm::Tmain_frm(AppContext& ctx, WindowOpeners okna, QWidget* parent)
    : QMainWindow(parent)
    , m_ctx(ctx)
    , m_okna(std::move(okna))
{
    setObjectName(QStringLiteral("main_frm"));
    // No context menu is offered anywhere on the window, including the menu bar.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // The window works on a fresh connection of its own start.
    if (m_ctx.cn && m_ctx.cn->jest_polaczenie()) {
        m_ctx.cn->rozlacz();
        m_ctx.cn->polacz();
    }

    buduj_menu();

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Only the centre gets stretch 1; the two side panels have fixed widths, so all extra width
    // goes to the centre.
    row->addWidget(buduj_panel_nawigacji());
    row->addWidget(buduj_srodek(), 1);
    row->addWidget(buduj_panel_reklamy());
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("StatusBar1Panel"));
    m_status->setText(kProdukt + wersja_programu());
    statusBar()->addWidget(m_status, 1);

    setWindowTitle(kProdukt);

    // Without a dataset the login is empty, and the status bar ends with "Zalogowany: " and
    // nothing after it.
    const QString login = m_ctx.ds ? m_ctx.ds->get_login_zalogowanego() : QString();
    m_status->setText(m_status->text() + QStringLiteral("       ") + QStringLiteral("Zalogowany: ") + login);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    // Only Escape asks before quitting; the Zakończ menu item and the title-bar close button close
    // the window without asking.
    connect(esc, &QShortcut::activated, this, &Tmain_frm::pytanie_o_koniec);

    // The normal size fills the screen too, for desktops without a window manager to maximise.
    if (QScreen* ekran = screen())
        setGeometry(ekran->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

Tmain_frm::~Tmain_frm() = default;

QString Tmain_frm::tekst_statusu() const
{
    return m_status->text();
}

// What akcja means is up to the opener for each window; for ListaPrzelewow this window passes 0
// for the list, 1 bank, 2 and 4 for the two ZUS forms and 3 tax, and for FakturyKsef 1 and 2 from
// the dashboard.
void Tmain_frm::otworz(Okno okno, int akcja)
{
    m_okna.open(okno, this, akcja);
    // The windows are modal: what they changed is in the database by now.
    odswiez_pulpit();
}

void Tmain_frm::buduj_menu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // The slot parameter is generic so that any lambda can be connected. The action is returned so
    // that a caller can add to it, as the help item does with F1.
    auto dodaj = [this](QMenu* menu, const QString& name, const QString& caption, auto&& slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* plik = bar->addMenu(QStringLiteral("Plik"));
    plik->setObjectName(QStringLiteral("Plik1"));
    dodaj(plik, QStringLiteral("Zakoncz1"), QStringLiteral("Zakończ"), [this] { close(); });

    QMenu* przelewy = bar->addMenu(QStringLiteral("Przelewy"));
    przelewy->setObjectName(QStringLiteral("Przelewy1"));
    dodaj(przelewy, QStringLiteral("Bankowywystaw1"), QStringLiteral("Bankowy - wystaw"),
          [this] { otworz(Okno::ListaPrzelewow, 1); });
    dodaj(przelewy, QStringLiteral("Zuswystaw1"), QStringLiteral("Zus - wystaw"),
          [this] { otworz(Okno::ListaPrzelewow, 2); });
    dodaj(przelewy, QStringLiteral("Podatkowywystaw1"), QStringLiteral("Podatkowy - wystaw"),
          [this] { otworz(Okno::ListaPrzelewow, 3); });
    przelewy->addSeparator();
    dodaj(przelewy, QStringLiteral("Listaprzelewow1"), QStringLiteral("Lista przelewów"),
          [this] { otworz(Okno::ListaPrzelewow, 0); });
    dodaj(przelewy, QStringLiteral("FakturyKsef1"), QStringLiteral("Faktury z KSeF"),
          [this] { otworz(Okno::FakturyKsef, 0); });

    QMenu* kartoteki = bar->addMenu(QStringLiteral("Kartoteki"));
    kartoteki->setObjectName(QStringLiteral("Kartoteki1"));
    dodaj(kartoteki, QStringLiteral("Kontrahenci1"), QStringLiteral("Kontrahenci"),
          [this] { otworz(Okno::Kontrahenci); });
    dodaj(kartoteki, QStringLiteral("Firmywlasne1"), QStringLiteral("Firmy własne"),
          [this] { otworz(Okno::FirmyWlasne); });

    QMenu* ustawienia = bar->addMenu(QStringLiteral("Ustawienia"));
    ustawienia->setObjectName(QStringLiteral("Ustawienia1"));
    dodaj(ustawienia, QStringLiteral("Ustawieniaprzelewow1"), QStringLiteral("Ustawienia przelewów"),
          [this] { otworz(Okno::UstawieniaPrzelew); });
    dodaj(ustawienia, QStringLiteral("Przeniesieniedanych1"), QStringLiteral("Przeniesienie danych z Blankor 1.2"),
          [this] { otworz(Okno::PrzeniesienieDanych); });
    dodaj(ustawienia, QStringLiteral("Uzytkownicy1"), QStringLiteral("Użytkownicy"),
          [this] { otworz(Okno::Uzytkownicy); });
    dodaj(ustawienia, QStringLiteral("Bazadanych1"), QStringLiteral("Baza danych"),
          [this] { otworz(Okno::BazaDanych); });
    dodaj(ustawienia, QStringLiteral("BialaLista1"), QStringLiteral("Biała lista VAT"),
          [this] { otworz(Okno::BialaLista); });

    // Added straight to the bar as an action with no menu, so clicking the bar entry opens the
    // archive window at once.
    QAction* archiwizacja = bar->addAction(QStringLiteral("Archiwizacja"));
    archiwizacja->setObjectName(QStringLiteral("Archiwizacja1"));
    connect(archiwizacja, &QAction::triggered, this, [this] { otworz(Okno::Archiwum); });

    QMenu* pomoc = bar->addMenu(QStringLiteral("Pomoc"));
    pomoc->setObjectName(QStringLiteral("Pomoc1"));
    // F1 is set on the action itself; because the action sits in the menu bar, the key works
    // anywhere in this window.
    QAction* pomocProgramu =
        dodaj(pomoc, QStringLiteral("PomocProgramu1"), QStringLiteral("Pomoc"), [this] { otworz_pomoc(); });
    pomocProgramu->setShortcut(QKeySequence(Qt::Key_F1));
    dodaj(pomoc, QStringLiteral("Oprogramie1"), QStringLiteral("O programie"),
          [this] { otworz(Okno::OProgramie); });
}

QPushButton* Tmain_frm::przycisk_nawigacji(QVBoxLayout* page, const QString& name, const QString& caption,
                                           const QString& hint, const QString& nazwaIkony, Okno okno, int akcja)
{
    auto* b = new QPushButton(caption);
    // With an empty icon name the button gets no icon, which lets the invoices button use the
    // picture drawn by ikona_faktur() instead.
    if (!nazwaIkony.isEmpty())
        b->setIcon(ikona(nazwaIkony));
    b->setIconSize(kIkonaPrzycisku);
    b->setObjectName(name);
    // The "nawigacja" property is what the pane's style sheet matches with
    // QPushButton[nawigacja="true"].
    b->setProperty("nawigacja", true);
    b->setToolTip(hint);
    b->setCursor(Qt::PointingHandCursor);
    // Tab focus only, so clicking a button does not move the keyboard focus.
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, [this, okno, akcja] { otworz(okno, akcja); });
    page->addWidget(b);
    return b;
}

QWidget* Tmain_frm::buduj_panel_nawigacji()
{
    const QString akcent = kolorCss(kolor_akcentu());
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("panelNawigacji"));
    column->setFixedWidth(236);
    column->setAttribute(Qt::WA_StyledBackground, true);
    // The sheet is set on the column, so it styles every button and label inside it; %1 is
    // replaced by the accent colour in all three places.
    column->setStyleSheet(QStringLiteral(
        "#panelNawigacji { background: #e3e8ef; border-right: 1px solid #b9c1cc; }"
        "#naglowekStrony { background: %1; color: white; font-weight: bold; padding: 7px 10px; }"
        "QPushButton[nawigacja=\"true\"] { text-align: left; padding: 7px 12px; border: 1px solid transparent;"
        "  border-radius: 3px; background: transparent; color: #1e2228; }"
        "QPushButton[nawigacja=\"true\"]:hover { background: #d3ddec; border-color: #a9b9d3; }"
        "QPushButton[nawigacja=\"true\"]:pressed { background: #bccce6; }"
        "QPushButton[strona=\"true\"] { text-align: left; padding: 8px 12px; border: none;"
        "  border-top: 1px solid #b9c1cc; background: #edf0f4; color: #1e2228; font-weight: bold; }"
        "QPushButton[strona=\"true\"]:hover { background: #dde4ee; }"
        "QPushButton[strona=\"true\"]:checked { background: %1; color: white; }"
        "#Panel7 { text-align: center; padding: 6px; border: none; border-top: 1px solid #b9c1cc;"
        "  background: #edf0f4; color: %1; text-decoration: underline; }")
                              .arg(akcent));

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("JvNavigationPane1"));
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);

    m_naglowekStrony = new QLabel;
    m_naglowekStrony->setObjectName(QStringLiteral("naglowekStrony"));
    paneLayout->addWidget(m_naglowekStrony);

    m_strony = new QStackedWidget;
    m_strony->setObjectName(QStringLiteral("stronyNawigacji"));
    paneLayout->addWidget(m_strony, 1);

    struct Strona {
        QString name;
        QString caption;
        QString ikona;
    };
    const Strona strony[] = {
        {QStringLiteral("JvNavPanelPage1"), QStringLiteral("Przelewy"), QStringLiteral("strona_przelewy")},
        {QStringLiteral("JvNavPanelPage2"), QStringLiteral("Kartoteki"), QStringLiteral("strona_kartoteki")},
        {QStringLiteral("JvNavPanelPage3"), QStringLiteral("Ustawienia"), QStringLiteral("strona_ustawienia")},
    };
    // Index i is the same in strony, pages, the stacked widget and the selector's button-group id;
    // the idClicked handler relies on this.
    QVBoxLayout* pages[3];
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(strony[i].name);
        // The window title of an embedded page is never displayed; it holds the caption that the
        // header label shows.
        page->setWindowTitle(strony[i].caption);
        pages[i] = new QVBoxLayout(page);
        pages[i]->setContentsMargins(8, 10, 8, 8);
        pages[i]->setSpacing(4);
        m_strony->addWidget(page);
    }

    przycisk_nawigacji(pages[0], QStringLiteral("JvNavPanelButton3"), QStringLiteral("Podatkowy - wystaw"),
                       QStringLiteral("Wystaw nowy przelew podatkowy"), QStringLiteral("przelew_podatkowy"),
                       Okno::ListaPrzelewow, 3);
    przycisk_nawigacji(pages[0], QStringLiteral("ButtonZusOd2018"), QStringLiteral("Zus od 2018"),
                       QStringLiteral("Wystaw nowy przelew ZUS"), QStringLiteral("przelew_zus_od_2018"),
                       Okno::ListaPrzelewow, 4);
    przycisk_nawigacji(pages[0], QStringLiteral("JvNavPanelButton1"), QStringLiteral("Bankowy - wystaw"),
                       QStringLiteral("Wystaw nowy przelew bankowy"), QStringLiteral("przelew_bankowy"),
                       Okno::ListaPrzelewow, 1);
    przycisk_nawigacji(pages[0], QStringLiteral("lista_przelewow_navbtn"), QStringLiteral("Lista przelewów"),
                       QStringLiteral("Przeglądaj listę przelewów"), QStringLiteral("lista_przelewow"),
                       Okno::ListaPrzelewow, 0);
    QPushButton* faktury =
        przycisk_nawigacji(pages[0], QStringLiteral("faktury_ksef_navbtn"), QStringLiteral("Faktury z KSeF"),
                           QStringLiteral("Faktury zakupowe z KSeF: wczytaj, pobierz, zapłać przelewem"),
                           QString(), Okno::FakturyKsef, 0);
    faktury->setIcon(ikona_faktur());
    przycisk_nawigacji(pages[0], QStringLiteral("ButtonZusDo2017"), QStringLiteral("Zus do 2017"),
                       QStringLiteral("Wystaw nowy przelew ZUS"), QStringLiteral("przelew_zus_do_2017"),
                       Okno::ListaPrzelewow, 2);

    przycisk_nawigacji(pages[1], QStringLiteral("JvNavPanelButton4"), QStringLiteral("Kontrahenci"),
                       QStringLiteral("Wejdź do kartoteki kontrahentów"), QStringLiteral("kontrahenci"),
                       Okno::Kontrahenci);
    przycisk_nawigacji(pages[1], QStringLiteral("JvNavPanelButton8"), QStringLiteral("Firmy własne"),
                       QStringLiteral("Wejdź do kartoteki firm własnych"), QStringLiteral("firmy_wlasne"),
                       Okno::FirmyWlasne);
    // This button's tooltip is the same text as the one on Firmy własne.
    przycisk_nawigacji(pages[1], QStringLiteral("slownik_tytulem_btn"), QStringLiteral("Słownik Tytułem"),
                       QStringLiteral("Wejdź do kartoteki firm własnych"), QStringLiteral("slownik_tytulem"),
                       Okno::SlownikTytulem);

    przycisk_nawigacji(pages[2], QStringLiteral("JvNavPanelButton7"), QStringLiteral("Przeniesienie danych"),
                       QStringLiteral("Przeniesienie danych z Programu Blankor 1"),
                       QStringLiteral("przeniesienie_danych"), Okno::PrzeniesienieDanych);
    przycisk_nawigacji(pages[2], QStringLiteral("JvNavPanelButton6"), QStringLiteral("Ustawienia Przelewy"),
                       QStringLiteral("Opcje przelewów"), QStringLiteral("ustawienia_przelewow"),
                       Okno::UstawieniaPrzelew);
    przycisk_nawigacji(pages[2], QStringLiteral("JvNavPanelButton5"), QStringLiteral("Ustawienia"), QString(),
                       QStringLiteral("ustawienia"), Okno::Ustawienia);
    przycisk_nawigacji(pages[2], QStringLiteral("JvNavPanelButton9"), QStringLiteral("Baza danych"),
                       QStringLiteral("Przeniesienie danych z Programu Blankor 1"), QStringLiteral("baza_danych"),
                       Okno::BazaDanych);
    // The stretch goes in after all the buttons, so on each page the buttons stay packed at the
    // top.
    for (QVBoxLayout* p : pages)
        p->addStretch(1);

    // Page selectors at the foot of the pane, as in an outlook bar.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        auto* selector = new QPushButton(ikona(strony[i].ikona), strony[i].caption);
        selector->setIconSize(kIkonaStrony);
        selector->setObjectName(strony[i].name + QStringLiteral("Wybor"));
        selector->setProperty("strona", true);
        selector->setCheckable(true);
        selector->setCursor(Qt::PointingHandCursor);
        selector->setFocusPolicy(Qt::TabFocus);
        group->addButton(selector, i);
        paneLayout->addWidget(selector);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int i) {
        m_strony->setCurrentIndex(i);
        m_naglowekStrony->setText(m_strony->currentWidget()->windowTitle());
    });
    // setChecked does not emit idClicked, so the first page and its header are set by hand on the
    // next two lines.
    group->button(0)->setChecked(true);
    m_strony->setCurrentIndex(0);
    m_naglowekStrony->setText(strony[0].caption);

    layout->addWidget(pane, 1);

    const QString adres = adres_wydawcy(m_ctx.folder);
    auto* panel7 = new QPushButton(ikona(QStringLiteral("strona_www")), adres);
    panel7->setIconSize(kIkonaStrony);
    panel7->setObjectName(QStringLiteral("Panel7"));
    panel7->setToolTip(QStringLiteral("Odwiedź nas w internecie"));
    panel7->setCursor(Qt::PointingHandCursor);
    panel7->setFocusPolicy(Qt::NoFocus);
    // With no address from adres_wydawcy the link button stays hidden.
    panel7->setVisible(!adres.isEmpty());
    // The address is captured by value, so the lambda does not depend on the local variable
    // outliving this function.
    connect(panel7, &QPushButton::clicked, this, [adres] { otworz_dokument(adres); });
    layout->addWidget(panel7);

    return column;
}

QWidget* Tmain_frm::buduj_srodek()
{
    auto* srodek = new QWidget;
    srodek->setObjectName(QStringLiteral("Panel2"));
    srodek->setAttribute(Qt::WA_StyledBackground, true);
    srodek->setStyleSheet(QStringLiteral(
        "#Panel2 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fb, stop:1 #e4e9f0); }"));

    auto* nazwa = new QLabel(QStringLiteral("Blankor 2017   "));
    nazwa->setObjectName(QStringLiteral("label_nazwa_programu"));
    QFont f = nazwa->font();
    f.setPointSizeF(f.pointSizeF() * 2.6);
    f.setBold(true);
    nazwa->setFont(f);
    QPalette p = nazwa->palette();
    p.setColor(QPalette::WindowText, kolor_akcentu());
    nazwa->setPalette(p);

    // A label holding one space still takes up a text line's height below the name.
    auto* podwersja = new QLabel(QStringLiteral(" "));
    podwersja->setObjectName(QStringLiteral("podwersja_lbl"));

    auto* layout = new QVBoxLayout(srodek);
    layout->setContentsMargins(36, 28, 36, 28);
    layout->addWidget(nazwa);
    layout->addWidget(podwersja);
    layout->addSpacing(18);
    // Left alignment keeps the dashboard at its own width instead of stretching it across the
    // centre.
    layout->addWidget(buduj_pulpit(), 0, Qt::AlignLeft);
    layout->addStretch(1);
    return srodek;
}

QWidget* Tmain_frm::buduj_pulpit()
{
    const QString akcent = kolorCss(kolor_akcentu());
    m_pulpit = new QFrame;
    m_pulpit->setObjectName(QStringLiteral("pulpit"));
    m_pulpit->setAttribute(Qt::WA_StyledBackground, true);
    // The "pilne" and "pusty" properties pick the red and grey looks. Changing them later requires
    // restyling the button, which odswiez_pulpit() does.
    m_pulpit->setStyleSheet(QStringLiteral(
        "#pulpit { background: white; border: 1px solid #c9d1dc; border-radius: 4px; }"
        "#pulpit QLabel { background: transparent; }"
        "#pulpit_naglowek { color: %1; font-weight: bold; }"
        "QPushButton[pulpit=\"true\"] { text-align: left; border: none; background: transparent; padding: 2px 4px;"
        "  color: %1; text-decoration: underline; font-weight: bold; }"
        "QPushButton[pulpit=\"true\"]:hover { background: #e8eef8; }"
        "QPushButton[pulpit=\"true\"][pilne=\"true\"] { color: #b00000; }"
        "QPushButton[pulpit=\"true\"][pusty=\"true\"] { color: #6b7380; text-decoration: none; font-weight: normal; }")
                                .arg(akcent));
    auto* siatka = new QGridLayout(m_pulpit);
    siatka->setContentsMargins(16, 12, 16, 12);
    siatka->setHorizontalSpacing(18);
    siatka->setVerticalSpacing(6);
    auto* naglowek = new QLabel(QStringLiteral("Do zapłaty i do wysłania"));
    naglowek->setObjectName(QStringLiteral("pulpit_naglowek"));
    QFont f = naglowek->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    naglowek->setFont(f);
    siatka->addWidget(naglowek, 0, 0, 1, 2);

    // Captured by reference, so each pozycja call takes the next grid row: the header is on row 0,
    // the four items on rows 1–4 and the error label on row 5, spanning both columns.
    int wiersz = 1;
    auto pozycja = [&](const QString& name, const QString& opis, const QString& podpowiedz, Okno okno, int akcja) {
        auto* etykieta = new QLabel(opis);
        auto* b = new QPushButton;
        b->setObjectName(name);
        b->setProperty("pulpit", true);
        b->setToolTip(podpowiedz);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, okno, akcja] { otworz(okno, akcja); });
        siatka->addWidget(etykieta, wiersz, 0);
        siatka->addWidget(b, wiersz, 1);
        ++wiersz;
        return b;
    };
    // Both invoice items open the invoice window, with akcja 1 for overdue invoices and 2 for
    // those due within 7 days. Both transfer items open the plain list with 0.
    m_przeterminowane = pozycja(QStringLiteral("pulpit_przeterminowane_btn"), QStringLiteral("Faktury z KSeF po terminie"),
                                QStringLiteral("Otwórz faktury do zapłaty po terminie płatności"), Okno::FakturyKsef, 1);
    m_wCiagu7Dni = pozycja(QStringLiteral("pulpit_7dni_btn"), QStringLiteral("Faktury z KSeF z terminem w ciągu 7 dni"),
                           QStringLiteral("Otwórz faktury do zapłaty w ciągu 7 dni"), Okno::FakturyKsef, 2);
    m_niezatwierdzone = pozycja(QStringLiteral("pulpit_niezatwierdzone_btn"), QStringLiteral("Przelewy niezatwierdzone"),
                                QStringLiteral("Otwórz listę przelewów"), Okno::ListaPrzelewow, 0);
    m_zatwierdzone = pozycja(QStringLiteral("pulpit_zatwierdzone_btn"),
                             QStringLiteral("Przelewy zatwierdzone z datą od dziś"),
                             QStringLiteral("Otwórz listę przelewów"), Okno::ListaPrzelewow, 0);
    m_pulpitBlad = new QLabel(QStringLiteral("Nie odczytano stanu z bazy danych."));
    m_pulpitBlad->setObjectName(QStringLiteral("pulpit_blad_lbl"));
    m_pulpitBlad->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_pulpitBlad->hide();
    siatka->addWidget(m_pulpitBlad, wiersz, 0, 1, 2);
    // Without shared data the dashboard is hidden, and odswiez_pulpit() returns at once.
    m_pulpit->setVisible(m_ctx.dw != nullptr);
    return m_pulpit;
}

void Tmain_frm::odswiez_pulpit()
{
    if (!m_ctx.dw || !m_pulpit)
        return;
    TdataWspolne::StanPulpitu stan;
    // The flag also governs changeEvent(): after a failed read, activation no longer triggers a
    // read, but otworz() still tries again after any window closes.
    m_pulpitOdczytany = m_ctx.dw->get_stan_pulpitu(stan, QDate::currentDate());
    m_pulpitBlad->setVisible(!m_pulpitOdczytany);
    auto pokaz = [this](QPushButton* b, const TdataWspolne::PozycjaPulpitu& p, bool faktury, bool pilne) {
        QString t;
        // "?" marks a failed read, as opposed to "brak" for a successful read that found nothing.
        if (!m_pulpitOdczytany)
            t = QStringLiteral("?");
        else if (p.liczba == 0)
            t = QStringLiteral("brak");
        else {
            // For example, 3 invoices give "3 faktury na " followed by the grouped amount and "
            // zł". Amounts in foreign currencies are not in the sum; only their count is appended.
            t = (faktury ? ile(p.liczba, QStringLiteral("faktura"), QStringLiteral("faktury"), QStringLiteral("faktur"))
                         : ile(p.liczba, QStringLiteral("przelew"), QStringLiteral("przelewy"), QStringLiteral("przelewów")))
                + QStringLiteral(" na ") + kwota_z_grupami(p.kwota) + QStringLiteral(" zł");
            if (p.wWalutach > 0)
                t += QStringLiteral(" (w tym %1 w walutach obcych, poza sumą)").arg(p.wWalutach);
        }
        b->setText(t);
        // After a failed read the button is not marked empty, so the "?" keeps the normal
        // underlined look.
        b->setProperty("pusty", m_pulpitOdczytany && p.liczba == 0);
        b->setProperty("pilne", pilne && p.liczba > 0);
        // Style sheets do not react to property changes by themselves; unpolish followed by polish
        // re-evaluates the [pilne] and [pusty] selectors.
        b->style()->unpolish(b);
        b->style()->polish(b);
    };
    pokaz(m_przeterminowane, stan.przeterminowane, true, true);
    pokaz(m_wCiagu7Dni, stan.wCiagu7Dni, true, false);
    pokaz(m_niezatwierdzone, stan.niezatwierdzone, false, false);
    pokaz(m_zatwierdzone, stan.zatwierdzoneOdDzis, false, false);
}

void Tmain_frm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back in front after another program or window; a database that failed is not asked again
    // at every activation (its message would bring the window back each time).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pulpitOdczytany)
        odswiez_pulpit();
}

QWidget* Tmain_frm::buduj_panel_reklamy()
{
    m_wwwPanel = new QWidget;
    m_wwwPanel->setObjectName(QStringLiteral("wwwPanel"));
    m_wwwPanel->setFixedWidth(270);
    auto* layout = new QVBoxLayout(m_wwwPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_webBrowser = new QTextBrowser;
    m_webBrowser->setObjectName(QStringLiteral("WebBrowser1"));
    m_webBrowser->setFixedHeight(450);
    m_webBrowser->setFrameShape(QFrame::NoFrame);
    // Clicks never navigate inside the browser. Only http and https links go to the system opener,
    // and any other scheme does nothing.
    m_webBrowser->setOpenLinks(false);
    connect(m_webBrowser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            otworz_dokument(url.toString());
    });
    layout->addWidget(m_webBrowser);
    layout->addStretch(1);
    // Shown only once the page has loaded and proved to be the advertisement.
    m_wwwPanel->hide();
    return m_wwwPanel;
}

void Tmain_frm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The flag makes the first show the only one that loads anything, so restoring from minimised
    // does not fetch the advertisement again.
    if (m_pierwszePokazanie) {
        m_pierwszePokazanie = false;
        odswiez_pulpit();
        wczytaj_reklame();
    }
}

void Tmain_frm::wczytaj_reklame()
{
    const QUrl url(adres_reklamy(m_ctx.folder));
    // An invalid or empty address sends no request, and the panel stays hidden.
    if (!url.isValid() || url.isEmpty())
        return;
    // Created on first use, with the window as parent, so it is deleted together with the window.
    if (!m_siec)
        m_siec = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // After 15 seconds without data the transfer ends with an error, and reklama_wczytana() hides
    // the panel.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_siec->get(request);
    // A page growing beyond 2 MiB is aborted. The reply then finishes with an error and is treated
    // like a failed load. Using the reply as context ties the connection to the reply's lifetime.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaksReklama)
            reply->abort();
    });
    // finished is emitted on success, on error, on timeout and after abort, so the reply is always
    // handled and scheduled for deletion.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { reklama_wczytana(reply); });
}

void Tmain_frm::reklama_wczytana(QNetworkReply* reply)
{
    // deleteLater defers the deletion to the event loop, so the reply can still be read for the
    // rest of this function.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        m_wwwPanel->hide();
        return;
    }
    // At most kMaksReklama bytes are read, matching the limit applied during the download.
    const QByteArray data = reply->read(kMaksReklama);
    // The encoding is taken from the HTML itself, such as a BOM or a charset declaration; UTF-8 is
    // the fallback when no valid decoder is found.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    const QString html = decoder.isValid() ? QString(decoder(data)) : QString::fromUtf8(data);

    // A lazy match on the first title, ignoring case, with . matching newlines, so a title split
    // over lines still matches once trimmed.
    static const QRegularExpression titleRe(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = titleRe.match(html);
    const QString title = m.hasMatch() ? m.captured(1).trimmed() : QString();
    if (title.compare(kTytulReklamy, Qt::CaseInsensitive) != 0) {
        m_wwwPanel->hide();
        return;
    }
    m_webBrowser->setHtml(html);
    m_wwwPanel->show();
}

void Tmain_frm::otworz_pomoc()
{
    const QString strona = m_ctx.folder.path(kStronaPomocy);
    const QString sciezka = QDir::toNativeSeparators(strona);
    // A missing page is reported with its path in native separators, and no attempt is made to
    // open it.
    if (!QFileInfo(strona).isFile()) {
        MessageService::warning(this, QStringLiteral("Nie znaleziono pomocy programu:\n%1").arg(sciezka));
        return;
    }
    // Without a browser or xdg-open nothing opens it; the user can still open the file by hand.
    if (!Otwieracz::dokument(strona))
        MessageService::warning(this, QStringLiteral("Nie można otworzyć pomocy programu w przeglądarce.\n"
                                                     "Otwórz w przeglądarce internetowej plik:\n%1")
                                          .arg(sciezka));
}

void Tmain_frm::pytanie_o_koniec()
{
    // Closes only when the user answers yes; otherwise the window stays as it was.
    if (MessageService::question(this, QStringLiteral("Koniec programu"),
                                 QStringLiteral("Czy na pewno chcesz wyjść z programu ?")))
        close();
}

void Tmain_frm::closeEvent(QCloseEvent* event)
{
    // The event is always accepted, so nothing here can cancel closing; the connection is closed
    // first when there is one.
    if (m_ctx.cn)
        m_ctx.cn->rozlacz();
    event->accept();
}
