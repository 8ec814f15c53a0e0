/*
 * Edits the transfer print settings. The constructor builds six tab pages and records each setting
 * widget, as it is made, in a list that pairs it with a pointer to a QString member of
 * TUstPrzelew: m_liczby for spin boxes, m_wybory for check boxes, m_kolory for colour rows.
 * wczytaj loads the record into m_ust and dsp_data copies each member into its widget. On Zapisz,
 * save_data copies the widgets back into m_ust and save_ust_przelew writes it; the window closes
 * only when writing succeeds. Colour sets 3 and 4 sit on a hidden tab, so their values are still
 * loaded and saved.
 */
#include "ustawieniaprzelew_frm.h"

#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/wyboryservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using Pole = QString TUstPrzelew::*;

// The four colours of a set as the window shows them, top to bottom.
struct RodzajKoloru {
    // Caption shown at the left of the colour row.
    const char* tytul;
    const char* nazwa; // object name stem; the set number follows
};
// The order matches the second index of the table in pola_koloru: 0 is the background, 3 the tax
// caption colour.
const RodzajKoloru kRodzaje[4] = {
    {"Tło", "kolorTlo"},
    {"Linie", "kolorLinie"},
    {"Napis Zus", "kolorFontNapisZus"},
    {"Napis Podatki", "kolorFontNapisPodatki"},
};

// The R, G, B fields of the record for a set (1..4) and a colour of kRodzaje.
const Pole* pola_koloru(int zestaw, int rodzaj)
{
    using T = TUstPrzelew;
    // Indexed [set - 1][colour kind][component]; e.g. set 2, kind 1 gives the kolorLinie2 R, G, B
    // members. zestaw must be 1..4 and rodzaj 0..3.
    static const Pole tabela[4][4][3] = {
        {{&T::kolorTlo1_r, &T::kolorTlo1_g, &T::kolorTlo1_b},
         {&T::kolorLinie1_r, &T::kolorLinie1_g, &T::kolorLinie1_b},
         {&T::kolorFontNapisZus1_r, &T::kolorFontNapisZus1_g, &T::kolorFontNapisZus1_b},
         {&T::kolorFontNapisPodatki1_r, &T::kolorFontNapisPodatki1_g, &T::kolorFontNapisPodatki1_b}},
        {{&T::kolorTlo2_r, &T::kolorTlo2_g, &T::kolorTlo2_b},
         {&T::kolorLinie2_r, &T::kolorLinie2_g, &T::kolorLinie2_b},
         {&T::kolorFontNapisZus2_r, &T::kolorFontNapisZus2_g, &T::kolorFontNapisZus2_b},
         {&T::kolorFontNapisPodatki2_r, &T::kolorFontNapisPodatki2_g, &T::kolorFontNapisPodatki2_b}},
        {{&T::kolorTlo3_r, &T::kolorTlo3_g, &T::kolorTlo3_b},
         {&T::kolorLinie3_r, &T::kolorLinie3_g, &T::kolorLinie3_b},
         {&T::kolorFontNapisZus3_r, &T::kolorFontNapisZus3_g, &T::kolorFontNapisZus3_b},
         {&T::kolorFontNapisPodatki3_r, &T::kolorFontNapisPodatki3_g, &T::kolorFontNapisPodatki3_b}},
        {{&T::kolorTlo4_r, &T::kolorTlo4_g, &T::kolorTlo4_b},
         {&T::kolorLinie4_r, &T::kolorLinie4_g, &T::kolorLinie4_b},
         {&T::kolorFontNapisZus4_r, &T::kolorFontNapisZus4_g, &T::kolorFontNapisZus4_b},
         {&T::kolorFontNapisPodatki4_r, &T::kolorFontNapisPodatki4_g, &T::kolorFontNapisPodatki4_b}},
    };
    return tabela[zestaw - 1][rodzaj];
}

// Component suffixes in R, G, B order, matching the third index of the table.
const char* const kSkladowe[3] = {"_r", "_g", "_b"};

QLineEdit* pole_tylko_do_odczytu(const QString& nazwa, int szerokosc)
{
    auto* e = new QLineEdit;
    e->setObjectName(nazwa);
    e->setReadOnly(true);
    // A width of 0 or less leaves the width to the layout.
    if (szerokosc > 0)
        e->setFixedWidth(szerokosc);
    return e;
}

// A number of the file as the spin edit shows it: margins are typed as whole millimetres.
std::optional<int> jako_calkowita(const QString& tekst)
{
    bool ok = false;
    // Parses with the system locale, so the decimal separator follows its settings, then rounds to
    // the nearest whole number. Non-numbers, infinities, NaN and magnitudes above half of the int
    // maximum give nullopt. Example: "12,6" in a Polish locale gives 13; "abc" gives nullopt.
    const double v = QLocale().toDouble(tekst.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    return int(std::lround(v));
}

} // namespace

TUstawieniaPrzelew_frm::TUstawieniaPrzelew_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("UstawieniaPrzelew_frm"));
    setWindowTitle(QStringLiteral("Ustawienia"));

    m_strony = new QTabWidget;
    m_strony->setObjectName(QStringLiteral("PageControl1"));
    // Tabs go in a fixed order, so index 5 is the hidden colour tab named in setTabVisible here
    // and in showEvent.
    m_strony->addTab(strona_ogolne(), QStringLiteral("Ogólne"));
    m_strony->addTab(strona_bankowe(), QStringLiteral("Bankowe, ZUS od 2018"));
    m_strony->addTab(strona_zus(), QStringLiteral("Zus do 2017"));
    m_strony->addTab(strona_podatkowe(), QStringLiteral("Podatkowe"));
    // nullptr: the groups of sets 1 and 2 are not collected.
    QWidget* kolory = strona_kolorow(1, nullptr);
    kolory->setObjectName(QStringLiteral("kolory_tab"));
    m_strony->addTab(kolory, QStringLiteral("Kolory"));
    // Sets 3 and 4 are kept in the file and written back; no form uses them, so their page
    // stays out of sight.
    QWidget* ukryta = strona_kolorow(3, &m_grupyUkryte);
    ukryta->setObjectName(QStringLiteral("kolory34_tab"));
    m_strony->addTab(ukryta, QString());
    m_strony->setTabVisible(5, false);
    for (QGroupBox* g : m_grupyUkryte)
        g->setVisible(false);

    auto* zapiszBtn = przycisk(QStringLiteral("btnZapisz"), QStringLiteral("Zapisz [CTRL+ENTER]"));
    auto* wyjdzBtn = przycisk(QStringLiteral("btnWyjdz"), QStringLiteral("Wyjdź [ESC]"));
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(zapiszBtn);
    dol->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_strony, 1);
    layout->addLayout(dol);
    resize(582, 508);

    // The key names in the captions are labels only.
    bez_klawiszy_dialogu(this);
    connect(zapiszBtn, &QPushButton::clicked, this, &TUstawieniaPrzelew_frm::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes last, after every page has registered its widgets, because dsp_data walks
    // those lists.
    wczytaj();
}

QWidget* TUstawieniaPrzelew_frm::strona_ogolne()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("ogolne_tab"));

    auto* kratki = new QGroupBox(QStringLiteral("Drukowanie w kratkach"));
    kratki->setObjectName(QStringLiteral("kratki_grp"));
    auto* kratkiLayout = new QVBoxLayout(kratki);
    m_kratki = new QButtonGroup(this);
    const char* const kratkiTytuly[3] = {"Nie drukuj w kratkach (zalecane)", "Drukuj w kratkach",
                                         "Drukuj w kratkach tylko nr konta"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(kratkiTytuly[i]));
        rb->setObjectName(QStringLiteral("kratki%1_rb").arg(i));
        // The button id is the value stored in kratki; dsp_data and save_data convert between id
        // and text with QString::number.
        m_kratki->addButton(rb, i);
        kratkiLayout->addWidget(rb);
    }
    // The account-only cell mode is not offered: the text printer knows only free and cell modes.
    m_kratki->button(2)->setVisible(false);

    auto* waluty = przycisk(QStringLiteral("btnWaluty"), QStringLiteral("Waluty"));
    auto* symbole = przycisk(QStringLiteral("btnSymbolFormularza"), QStringLiteral("Symbol formularza (podatki)"));
    auto* slowniki = new QVBoxLayout;
    slowniki->addWidget(waluty);
    slowniki->addWidget(symbole);
    slowniki->addStretch(1);

    auto* gora = new QHBoxLayout;
    gora->addWidget(kratki, 1);
    gora->addLayout(slowniki);

    auto* czcionka = new QGroupBox(QStringLiteral("Rozmiar i rodzaj czcionki"));
    czcionka->setObjectName(QStringLiteral("czcionka_grp"));
    // Font name and size are read-only; they change only through the font dialog of the "..."
    // button.
    m_fontSize = pole_tylko_do_odczytu(QStringLiteral("font_size"), 50);
    m_fontName = pole_tylko_do_odczytu(QStringLiteral("font_name"), 0);
    auto* czcionkaBtn = przycisk(QStringLiteral("btnCzcionka"), QStringLiteral("..."));
    czcionkaBtn->setFixedWidth(30);
    auto* czcionkaRow = new QHBoxLayout;
    czcionkaRow->addWidget(m_fontSize);
    czcionkaRow->addWidget(m_fontName, 1);
    czcionkaRow->addWidget(czcionkaBtn);
    auto* czcionkaLayout = new QVBoxLayout(czcionka);
    czcionkaLayout->addLayout(czcionkaRow);
    // A checked box is stored as "1" and an unchecked one as "0".
    czcionkaLayout->addWidget(pole_wyboru(QStringLiteral("font_bold"), QStringLiteral("Pogrubiona"), &TUstPrzelew::font_bold));
    czcionkaLayout->addWidget(pole_wyboru(QStringLiteral("zamieniajwielkie"), QStringLiteral("Zamieniaj na wielkie litery"),
                                          &TUstPrzelew::zamieniajwielkie));

    QCheckBox* pionowe = pole_wyboru(QStringLiteral("pionowe_napisy"), QStringLiteral("Drukuj pionowe napisy na przelewach"),
                                     &TUstPrzelew::pionowe_napisy);
    QCheckBox* kodQr = pole_wyboru(QStringLiteral("drukuj_kod_qr_chbox"), QStringLiteral("Drukuj kod QR"),
                                   &TUstPrzelew::drukuj_kod_qr);
    auto* reset = przycisk(QStringLiteral("btnResetujSiatki"), QStringLiteral("Resetuj ustawienia siatek danych"));

    auto* nazwacd = new QGroupBox(QStringLiteral("Pole nazwa cd po wybraniu z kartoteki:"));
    nazwacd->setObjectName(QStringLiteral("jaknazwacd_grp"));
    auto* nazwacdLayout = new QVBoxLayout(nazwacd);
    m_jaknazwacd = new QButtonGroup(this);
    const char* const nazwacdTytuly[2] = {"Adres + Kod poczt+ Miejscowość", "Kod poczt+ Miejscowość+Adres"};
    for (int i = 0; i < 2; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(nazwacdTytuly[i]));
        rb->setObjectName(QStringLiteral("jaknazwacd%1_rb").arg(i));
        QFont f = rb->font();
        f.setBold(true);
        rb->setFont(f);
        // Ids 0 and 1 are the values stored in jak_generowac_nazwacd.
        m_jaknazwacd->addButton(rb, i);
        nazwacdLayout->addWidget(rb);
    }

    auto* layout = new QVBoxLayout(strona);
    layout->addLayout(gora);
    layout->addWidget(czcionka);
    layout->addWidget(pionowe);
    layout->addWidget(kodQr);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    layout->addWidget(nazwacd);
    layout->addStretch(1);

    connect(waluty, &QPushButton::clicked, this, &TUstawieniaPrzelew_frm::otworz_waluty);
    connect(symbole, &QPushButton::clicked, this, &TUstawieniaPrzelew_frm::otworz_symbole);
    connect(czcionkaBtn, &QPushButton::clicked, this, &TUstawieniaPrzelew_frm::wybierz_czcionke);
    connect(reset, &QPushButton::clicked, this, &TUstawieniaPrzelew_frm::resetuj_siatki);
    return strona;
}

QWidget* TUstawieniaPrzelew_frm::strona_bankowe()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("bankowe_tab"));
    auto* poczta = new QGroupBox(QStringLiteral("Ustawienia dla przelewu pocztowego"));
    poczta->setObjectName(QStringLiteral("pocztowy_grp"));
    auto* pocztaLayout = new QHBoxLayout(poczta);
    auto* etykieta = new QLabel(QStringLiteral("Maksymalna ilość znaków w wierszu potwierdzenia"));
    // Range 0..999. A file value outside it is clamped on screen, yet save_data keeps the file
    // text while the value is left untouched.
    QSpinBox* ilosc = pole_liczbowe(QStringLiteral("pocztiloscznakow"), &TUstPrzelew::pocztiloscznakow, 0, 999);
    etykieta->setBuddy(ilosc);
    pocztaLayout->addWidget(etykieta);
    pocztaLayout->addWidget(ilosc);
    pocztaLayout->addStretch(1);

    auto* siatka = new QGridLayout(strona);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy bank. wydruk"), QStringLiteral("bankowy_wydruk"), &TUstPrzelew::bankowy_wydruk_top,
                                       &TUstPrzelew::bankowy_wydruk_left), 0, 0);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy bank. nadruk"), QStringLiteral("bankowy_nadruk"), &TUstPrzelew::bankowy_nadruk_top,
                                       &TUstPrzelew::bankowy_nadruk_left), 0, 1);
    siatka->addWidget(poczta, 1, 0, 1, 2);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy poczt. wydruk"), QStringLiteral("pocztowy_wydruk"), &TUstPrzelew::pocztowy_wydruk_top,
                                       &TUstPrzelew::pocztowy_wydruk_left), 2, 0);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy poczt. nadruk"), QStringLiteral("pocztowy_nadruk"), &TUstPrzelew::pocztowy_nadruk_top,
                                       &TUstPrzelew::pocztowy_nadruk_left), 2, 1);
    // Row 3 takes the spare height, so the groups stay at the top.
    siatka->setRowStretch(3, 1);
    return strona;
}

QWidget* TUstawieniaPrzelew_frm::strona_zus()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("zus_tab"));
    auto* parametry = new QGroupBox(QStringLiteral("Parametry"));
    parametry->setObjectName(QStringLiteral("zus_parametry_grp"));
    auto* parametryLayout = new QVBoxLayout(parametry);
    parametryLayout->addWidget(pole_wyboru(QStringLiteral("zus_poddruk_mmrrrr"), QStringLiteral("Drukuj poddruk MMRRRR"),
                                           &TUstPrzelew::zus_poddruk_mmrrrr));
    parametryLayout->addWidget(pole_wyboru(QStringLiteral("zus_napis_zus"), QStringLiteral("Drukuj napis ZUS"),
                                           &TUstPrzelew::zus_napis_zus));

    auto* siatka = new QGridLayout(strona);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy wydruk"), QStringLiteral("zus_wydruk"), &TUstPrzelew::zus_wydruk_top,
                                       &TUstPrzelew::zus_wydruk_left), 0, 0);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy nadruk"), QStringLiteral("zus_nadruk"), &TUstPrzelew::zus_nadruk_top,
                                       &TUstPrzelew::zus_nadruk_left), 0, 1);
    siatka->addWidget(parametry, 1, 0, 1, 2);
    siatka->setRowStretch(2, 1);
    return strona;
}

QWidget* TUstawieniaPrzelew_frm::strona_podatkowe()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("podatkowe_tab"));
    auto* parametry = new QGroupBox(QStringLiteral("Parametry"));
    parametry->setObjectName(QStringLiteral("us_parametry_grp"));
    auto* parametryLayout = new QVBoxLayout(parametry);
    parametryLayout->addWidget(pole_wyboru(QStringLiteral("us_napis_podatki"), QStringLiteral("Drukuj napis PODATKI lub CŁO"),
                                           &TUstPrzelew::us_napis_podatki));

    auto* siatka = new QGridLayout(strona);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy wydruk"), QStringLiteral("us_wydruk"), &TUstPrzelew::us_wydruk_top,
                                       &TUstPrzelew::us_wydruk_left), 0, 0);
    siatka->addWidget(grupa_marginesow(QStringLiteral("Marginesy nadruk"), QStringLiteral("us_nadruk"), &TUstPrzelew::us_nadruk_top,
                                       &TUstPrzelew::us_nadruk_left), 0, 1);
    siatka->addWidget(parametry, 1, 0, 1, 2);
    siatka->setRowStretch(2, 1);
    return strona;
}

QWidget* TUstawieniaPrzelew_frm::strona_kolorow(int pierwszy, QList<QGroupBox*>* grupy)
{
    auto* strona = new QWidget;
    auto* layout = new QVBoxLayout(strona);
    // Each colour page holds two sets, pierwszy and pierwszy + 1.
    for (int zestaw = pierwszy; zestaw < pierwszy + 2; ++zestaw) {
        const QString tytul = zestaw == 1 ? QStringLiteral("Kolor 1 (czerwony)")
                            : zestaw == 2 ? QStringLiteral("Kolor 2 (szary)")
                                          : QStringLiteral("Kolor %1").arg(zestaw);
        QGroupBox* g = grupa_koloru(zestaw, tytul);
        // grupy collects the boxes so that the constructor can hide those of sets 3 and 4.
        if (grupy)
            grupy->append(g);
        layout->addWidget(g);
    }
    layout->addStretch(1);
    return strona;
}

QGroupBox* TUstawieniaPrzelew_frm::grupa_marginesow(const QString& tytul, const QString& klucz, Pole gora, Pole lewy)
{
    auto* g = new QGroupBox(tytul);
    auto* l = new QGridLayout(g);
    // gora comes first, so it gets row 0, the "Góra" caption and the top-margin range.
    const Pole pola[2] = {gora, lewy};
    const char* const etykiety[2] = {"Góra", "Lewy"};
    const char* const sufiksy[2] = {"_top", "_left"};
    for (int i = 0; i < 2; ++i) {
        // The object name is the key of the margin, e.g. "bankowy_wydruk_top".
        const QString nazwa = klucz + QLatin1String(sufiksy[i]);
        auto* etykieta = new QLabel(QString::fromUtf8(etykiety[i]));
        // Only margins the forms accept when printing.
        QSpinBox* spin = i == 0 ? pole_liczbowe(nazwa, pola[i], MarginesGornyMin, MarginesGornyMax)
                                : pole_liczbowe(nazwa, pola[i], MarginesLewyMin, MarginesLewyMax);
        etykieta->setBuddy(spin);
        l->addWidget(etykieta, i, 0);
        l->addWidget(spin, i, 1);
    }
    l->setColumnStretch(2, 1);
    return g;
}

QSpinBox* TUstawieniaPrzelew_frm::pole_liczbowe(const QString& nazwa, Pole pole, int min, int max)
{
    // The range limits what the user can set. The pairing in m_liczby is what dsp_data and
    // save_data use, and they fill in the loaded text and value later.
    auto* spin = new QSpinBox;
    spin->setObjectName(nazwa);
    spin->setRange(min, max);
    spin->setFixedWidth(70);
    PoleLiczbowe p;
    p.spin = spin;
    p.pole = pole;
    m_liczby.append(p);
    return spin;
}

QCheckBox* TUstawieniaPrzelew_frm::pole_wyboru(const QString& nazwa, const QString& tytul, Pole pole)
{
    auto* box = new QCheckBox(tytul);
    box->setObjectName(nazwa);
    // The box is paired with its member; this pairing alone drives both loading and saving.
    m_wybory.append({box, pole});
    return box;
}

QGroupBox* TUstawieniaPrzelew_frm::grupa_koloru(int zestaw, const QString& tytul)
{
    auto* g = new QGroupBox(tytul);
    g->setObjectName(QStringLiteral("kolor%1_grp").arg(zestaw));
    // Row 0 holds the R, G, B headers over columns 1..3. Row 1 + kind holds the caption, three
    // read-only numbers, a sample box in column 4 and a chooser button in column 5. Object names
    // are stem plus component, e.g. "kolorTlo1_r" for the red of the set 1 background.
    auto* l = new QGridLayout(g);
    QFont pogrubiona = g->font();
    pogrubiona.setBold(true);
    const char* const naglowki[3] = {"R", "G", "B"};
    for (int c = 0; c < 3; ++c) {
        auto* n = new QLabel(QLatin1String(naglowki[c]));
        n->setFont(pogrubiona);
        n->setAlignment(Qt::AlignCenter);
        l->addWidget(n, 0, c + 1);
    }
    for (int rodzaj = 0; rodzaj < 4; ++rodzaj) {
        const QString stem = QLatin1String(kRodzaje[rodzaj].nazwa) + QString::number(zestaw);
        WierszKoloru w;
        const Pole* pola = pola_koloru(zestaw, rodzaj);
        l->addWidget(new QLabel(QString::fromUtf8(kRodzaje[rodzaj].tytul)), rodzaj + 1, 0);
        for (int c = 0; c < 3; ++c) {
            w.pola[c] = pola[c];
            w.rgb[c] = pole_tylko_do_odczytu(stem + QLatin1String(kSkladowe[c]), 45);
            l->addWidget(w.rgb[c], rodzaj + 1, c + 1);
        }
        w.probka = new QFrame;
        w.probka->setObjectName(stem + QStringLiteral("_shp"));
        w.probka->setFrameShape(QFrame::Box);
        w.probka->setFixedSize(60, 20);
        l->addWidget(w.probka, rodzaj + 1, 4);
        auto* btn = przycisk(stem + QStringLiteral("_btn"), QStringLiteral("..."));
        btn->setFixedWidth(30);
        l->addWidget(btn, rodzaj + 1, 5);
        // Taken before the append, so it is this row's index in m_kolory, which the lambda later
        // passes to wybierz_kolor.
        const int wiersz = int(m_kolory.size());
        m_kolory.append(w);
        connect(btn, &QPushButton::clicked, this, [this, wiersz] { wybierz_kolor(wiersz); });
    }
    l->setColumnStretch(6, 1);
    return g;
}

void TUstawieniaPrzelew_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The hidden tab is hidden again on every show, and the window is centred on the available
    // area of its screen.
    m_strony->setTabVisible(5, false);
    // Without a screen the position is left as it is.
    if (screen())
        move(screen()->availableGeometry().center() - rect().center());
}

void TUstawieniaPrzelew_frm::wczytaj()
{
    // Replaces m_ust with the saved record. Members that have no widget stay in m_ust and are
    // written back untouched by zapisz.
    m_ust = get_ust_przelew(m_ctx.folder);
    dsp_data();
    wyswietl_kolory();
}

void TUstawieniaPrzelew_frm::dsp_data()
{
    // A radio button or check box is set only by its exact value; anything else leaves it unset.
    auto zaznacz = [](QButtonGroup* grupa, const QString& wartosc) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the states are set. This lets a value that matches no id, such as "" or
        // "7", leave the group empty.
        grupa->setExclusive(false);
        for (QAbstractButton* b : grupa->buttons())
            b->setChecked(QString::number(grupa->id(b)) == wartosc);
        grupa->setExclusive(true);
    };
    zaznacz(m_kratki, m_ust.kratki);
    zaznacz(m_jaknazwacd, m_ust.jak_generowac_nazwacd);
    for (const PoleWyboru& w : m_wybory)
        w.box->setChecked(m_ust.*w.pole == QLatin1String("1"));

    m_fontName->setText(m_ust.font_name);
    m_fontSize->setText(m_ust.font_size);

    for (PoleLiczbowe& p : m_liczby) {
        // Each spin keeps the file text and the value it showed after clamping; liczba records
        // whether the text parsed. Unparsable text shows as 0.
        p.wczytany = m_ust.*p.pole;
        const std::optional<int> v = jako_calkowita(p.wczytany);
        p.liczba = v.has_value();
        p.spin->setValue(v.value_or(0));
        p.wartoscWczytana = p.spin->value();
    }

    for (const WierszKoloru& w : m_kolory)
        for (int c = 0; c < 3; ++c)
            w.rgb[c]->setText(m_ust.*w.pola[c]);
}

void TUstawieniaPrzelew_frm::save_data()
{
    // With no button checked, because the loaded value matched no id, the stored text is kept.
    if (m_kratki->checkedId() >= 0)
        m_ust.kratki = QString::number(m_kratki->checkedId());
    if (m_jaknazwacd->checkedId() >= 0)
        m_ust.jak_generowac_nazwacd = QString::number(m_jaknazwacd->checkedId());
    for (const PoleWyboru& w : m_wybory)
        m_ust.*w.pole = w.box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    m_ust.font_name = m_fontName->text();
    m_ust.font_size = m_fontSize->text();

    for (const PoleLiczbowe& p : m_liczby) {
        // A number left at its loaded value keeps the file's text, so "12,6" or an out-of-range
        // "1500" survives a save. A changed value, or one whose text did not parse, is written as
        // the spin's whole number. Example: loaded "abc" shows 0 and saves "0" even when
        // untouched.
        const bool bezZmian = p.liczba && p.spin->value() == p.wartoscWczytana;
        m_ust.*p.pole = bezZmian ? p.wczytany : QString::number(p.spin->value());
    }

    // The colour numbers are stored as the text shown, without checking.
    for (const WierszKoloru& w : m_kolory)
        for (int c = 0; c < 3; ++c)
            m_ust.*w.pola[c] = w.rgb[c]->text();
}

void TUstawieniaPrzelew_frm::zapisz()
{
    save_data();
    // When writing fails the window stays open and m_ust still holds the edits, so Zapisz can be
    // pressed again.
    if (!save_ust_przelew(m_ctx.folder, m_ust)) {
        MessageService::error(this, QStringLiteral("Nie można zapisać ustawień w pliku %1")
                                        .arg(sciezka_ust_przelew(m_ctx.folder)));
        return;
    }
    accept();
}

void TUstawieniaPrzelew_frm::wyswietl_kolory()
{
    for (const WierszKoloru& w : m_kolory) {
        int skladowe[3] = {};
        bool ok = true;
        // Stops at the first component that does not parse. Each such row shows its own warning
        // and loses its sample fill.
        for (int c = 0; c < 3 && ok; ++c)
            skladowe[c] = w.rgb[c]->text().trimmed().toInt(&ok);
        if (!ok) {
            MessageService::warning(this, QStringLiteral("Nieprawidłowe numery kolorów"));
            w.probka->setAutoFillBackground(false);
            w.probka->setPalette(QPalette());
            continue;
        }
        // Only the low eight bits of each number count, as in red + green*256 + blue*65536.
        QPalette pal = w.probka->palette();
        // Example: 300 & 0xFF gives 44, and -1 gives 255.
        pal.setColor(QPalette::Window, QColor(skladowe[0] & 0xFF, skladowe[1] & 0xFF, skladowe[2] & 0xFF));
        w.probka->setPalette(pal);
        w.probka->setAutoFillBackground(true);
    }
}

void TUstawieniaPrzelew_frm::wybierz_kolor(int wiersz)
{
    const WierszKoloru& w = m_kolory[wiersz];
    // A sample without fill, because its numbers did not parse, starts the chooser from white.
    QColor obecny = w.probka->autoFillBackground() ? w.probka->palette().color(QPalette::Window) : QColor(Qt::white);
    const std::optional<QColor> kolor = WyboryService::kolor(this, obecny);
    // Cancelling the chooser leaves the fields as they were.
    if (!kolor)
        return;
    w.rgb[0]->setText(QString::number(kolor->red()));
    w.rgb[1]->setText(QString::number(kolor->green()));
    w.rgb[2]->setText(QString::number(kolor->blue()));
    // Redraws every sample, not just this row.
    wyswietl_kolory();
}

void TUstawieniaPrzelew_frm::wybierz_czcionke()
{
    // The dialog starts from the current family, the size when it parses as positive, and the
    // Pogrubiona box. Only family and point size are written back.
    QFont obecna(m_fontName->text());
    bool ok = false;
    const int rozmiar = m_fontSize->text().trimmed().toInt(&ok);
    if (ok && rozmiar > 0)
        obecna.setPointSize(rozmiar);
    // Looked up by the object name given in strona_ogolne.
    if (auto* bold = findChild<QCheckBox*>(QStringLiteral("font_bold")))
        obecna.setBold(bold->isChecked());
    const std::optional<QFont> f = WyboryService::czcionka(this, obecna);
    if (!f)
        return;
    m_fontName->setText(f->family());
    m_fontSize->setText(QString::number(f->pointSize()));
}

void TUstawieniaPrzelew_frm::resetuj_siatki()
{
    // Every saved grid layout in tmp/ goes; the grids start again from their default columns.
    if (m_ctx.ds)
        m_ctx.ds->usun_pliki_tmp(QStringLiteral("grid"));
    MessageService::info(this, QStringLiteral("Wykonano"));
}

void TUstawieniaPrzelew_frm::otworz_waluty()
{
    // The dictionary windows are optional callbacks in the context; when one is unset its button
    // does nothing.
    if (m_ctx.okna.slownik_walut)
        m_ctx.okna.slownik_walut(this);
}

void TUstawieniaPrzelew_frm::otworz_symbole()
{
    if (m_ctx.okna.slownik_symboli)
        m_ctx.okna.slownik_symboli(this);
}

void ustawienia_przelewu(AppContext& ctx, QWidget* owner)
{
    // The settings are read in the constructor, so each call shows the file's current contents.
    TUstawieniaPrzelew_frm okno(ctx, owner);
    DialogRunner::exec(okno);
}
