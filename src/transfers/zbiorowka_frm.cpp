/*
 * Shows a dialog for a collective transfer order. The caller hands over a list of TPrzelew records
 * with set_ado_zbiorowka, and each record becomes a row of a QStandardItemModel. The grid sees
 * those rows through a proxy that sorts on RolaSort. On the first show, the default own company
 * fills the issuer fields, and the list button can replace it. Printing collects the handed
 * records in the grid's current order, using the index kept on each row, and passes them to the
 * context's print callback together with the chosen date and the issuer's account.
 */
#include "zbiorowka_frm.h"

#include "przelewmodel.h"

#include "domain/texthelpers.h"
#include "printing/raporty.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/listaproxy.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"
#include "ui/znacznikrachunku.h"

#include <QBrush>
#include <QColor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These columns belong to this dialog alone and are numbered apart from
// PrzelewListaModel::Kolumna, which has more columns, so the two enums must not be mixed.
enum Kolumna { Lp, Zaznaczenie, Rodzaj, Zatwierdzenie, Data, Kontrahent, Kwota, Tytulem, LiczbaKolumn };

// The proxy sorts on this role rather than on the displayed text, so each cell stores a sort value
// that orders correctly.
constexpr int RolaSort = Qt::UserRole + 1;
// On the "Lp." item: the row's place among the handed rows.
constexpr int RolaIndeks = Qt::UserRole + 2;

// Makes a text cell whose sort value is given separately, because a formatted text such as an
// amount would not sort in numeric order.
QStandardItem* komorka(const QString& tekst, const QVariant& sort)
{
    auto* item = new QStandardItem(tekst);
    item->setData(sort, RolaSort);
    return item;
}

// Makes an icon-only cell that sorts by the code the icon stands for, so a column of icons can
// still be ordered.
QStandardItem* obrazek(const QIcon& ikona, int sort)
{
    auto* item = new QStandardItem;
    item->setData(ikona, Qt::DecorationRole);
    item->setData(sort, RolaSort);
    return item;
}

} // namespace

Tzbiorowka_frm::Tzbiorowka_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("zbiorowka_frm"));
    setWindowTitle(QStringLiteral("Zbiorcze polecenie przelewu"));

    // ---- issuer
    wyst_nazwa_edt = new QLineEdit;
    wyst_nazwa_edt->setObjectName(QStringLiteral("wyst_nazwa_edt"));
    wyst_adres_edt = new QLineEdit;
    wyst_adres_edt->setObjectName(QStringLiteral("wyst_adres_edt"));
    wyst_rachunek_edt = new QLineEdit;
    oznacz_rachunek(wyst_rachunek_edt);
    wyst_rachunek_edt->setObjectName(QStringLiteral("wyst_rachunek_edt"));
    auto* lista_firm_btn = przycisk(QStringLiteral("lista_firm_wlasnych_btn"), QStringLiteral("Lista [F3]"));

    auto* wystawiajacy = new QGroupBox(QStringLiteral("Wystawiający"));
    wystawiajacy->setObjectName(QStringLiteral("wystawiajacy_grp"));
    auto* wg = new QGridLayout(wystawiajacy);
    const std::pair<const char*, QLineEdit*> pola[] = {
        {"Nazwa", wyst_nazwa_edt}, {"Adres", wyst_adres_edt}, {"Rachunek", wyst_rachunek_edt}};
    for (int r = 0; r < 3; ++r) {
        auto* etykieta = new QLabel(QString::fromUtf8(pola[r].first));
        etykieta->setBuddy(pola[r].second);
        wg->addWidget(etykieta, r, 0);
        wg->addWidget(pola[r].second, r, 1);
    }
    wg->addWidget(lista_firm_btn, 0, 2);
    wg->setColumnStretch(1, 1);

    data_edt = new QDateEdit(QDate::currentDate());
    data_edt->setObjectName(QStringLiteral("data_edt"));
    data_edt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    data_edt->setCalendarPopup(true);
    auto* dataL = new QHBoxLayout;
    auto* dataEtykieta = new QLabel(QStringLiteral("Data"));
    dataEtykieta->setBuddy(data_edt);
    dataL->addWidget(dataEtykieta);
    dataL->addWidget(data_edt);
    dataL->addStretch(1);

    // ---- grid
    m_model = new QStandardItemModel(0, LiczbaKolumn, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Lp."), QString(), QString(), QString(), QStringLiteral("Data"),
                                        QStringLiteral("Kontrahent"), QStringLiteral("Kwota"), QStringLiteral("Tytułem")});
    m_model->setHeaderData(Rodzaj, Qt::Horizontal, QStringLiteral("Rodzaj przelewu"), Qt::ToolTipRole);
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(RolaSort);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_proxy);
    siatka_listy(m_grid);
    // There is one width per column, in the order of Kolumna; the Kwota width is then replaced on
    // the next line.
    const int szerokosci[LiczbaKolumn] = {30, 40, 40, 40, 90, 250, 70, 250};
    for (int k = 0; k < LiczbaKolumn; ++k)
        m_grid->setColumnWidth(k, szerokosci[k]);
    // The Kwota column is made wide enough for the widest expected amount plus 12 pixels of
    // padding, and never narrower than 70.
    m_grid->setColumnWidth(Kwota, qMax(70, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("99 999 999,99")) + 12));
    m_grid->horizontalHeader()->setStretchLastSection(true);

    // ---- buttons
    auto* drukuj_btn = przycisk(QStringLiteral("drukuj_btn"), QStringLiteral("Drukuj [F8]"));
    auto* wyjdz_btn = przycisk(QStringLiteral("wyjdz_btn"), QStringLiteral("Wyjdź [ESC]"));
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(drukuj_btn);
    dol->addWidget(wyjdz_btn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wystawiajacy);
    layout->addLayout(dataL);
    layout->addWidget(m_grid, 1);
    layout->addLayout(dol);
    resize(900, 520);

    // Ctrl+Enter prints and Esc closes from any control; the F-keys of the captions are labels.
    bez_klawiszy_dialogu(this);
    // Both Return and the keypad Enter are bound, so Ctrl+Enter prints whichever Enter key is
    // pressed.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, &Tzbiorowka_frm::drukuj);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    connect(drukuj_btn, &QPushButton::clicked, this, &Tzbiorowka_frm::drukuj);
    connect(wyjdz_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista_firm_btn, &QPushButton::clicked, this, &Tzbiorowka_frm::lista_firm);
}

// The handed list is kept as it is; the model's rows only refer back to it by position.
void Tzbiorowka_frm::set_ado_zbiorowka(const QList<TPrzelew>& rows)
{
    ADODsZbiorowka = rows;
    // Previous rows are cleared, so calling this again replaces the list instead of adding to it.
    m_model->removeRows(0, m_model->rowCount());
    const QBrush tloKwoty(QColor(0xFF, 0xF6, 0xD5)); // as the amounts of the transfer list
    for (int i = 0; i < ADODsZbiorowka.size(); ++i) {
        const TPrzelew& p = ADODsZbiorowka.at(i);
        auto* lp = new QStandardItem;
        // This is the row's place in ADODsZbiorowka, which wiersze() reads back after any sort. It
        // is also the sort value, so sorting by "Lp." restores the handed order.
        lp->setData(i, RolaIndeks);
        lp->setData(i, RolaSort);
        lp->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        auto* tick = new QStandardItem;
        tick->setCheckable(true);
        // The sort value is a constant, so sorting on the tick column does not depend on the check
        // state and keeps rows in their current relative order.
        tick->setData(0, RolaSort);
        // The yyyy-MM-dd text sorts in date order when compared as a string, so the same text
        // serves as both display and sort value.
        const QString data = p.data.date().toString(QStringLiteral("yyyy-MM-dd"));
        // The sort uses the raw amount. As text, "1 000,00" would sort before "99,00", but by raw
        // value it comes after.
        auto* kwota = komorka(kwota_z_grupami(p.kwota_money), p.kwota_money.raw());
        kwota->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        kwota->setBackground(tloKwoty);
        m_model->appendRow({lp, tick, obrazek(ikona_rodzaju(p.rodzaj_przelewu), p.rodzaj_przelewu),
                            obrazek(ikona_zatwierdzenia(p.bufor), p.bufor), komorka(data, data),
                            komorka(p.dost_nazwa, p.dost_nazwa), kwota, komorka(p.tytulem, p.tytulem)});
    }
    // The cursor starts on the first shown row, if there is one.
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, Data));
}

// Walks the proxy rows top to bottom and maps each one back through RolaIndeks. For example,
// handed amounts 5, 20 and 10 sorted by Kwota descending give the indices 1, 2, 0. Every shown row
// is returned, whatever the ticks say.
QList<TPrzelew> Tzbiorowka_frm::wiersze() const
{
    QList<TPrzelew> wynik;
    wynik.reserve(m_proxy->rowCount());
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        wynik << ADODsZbiorowka.at(m_proxy->index(r, Lp).data(RolaIndeks).toInt());
    return wynik;
}

void Tzbiorowka_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads the default company, so a choice made with the list button
    // survives the dialog being shown again.
    if (m_pokazane)
        return;
    m_pokazane = true;
    fsel_item = m_ctx.dw->get_my_for_id(0, TdataWspolne::MyDomyslna);
    dsp_firma();
    m_grid->setFocus();
}

void Tzbiorowka_frm::dsp_firma()
{
    wyst_nazwa_edt->setText(fsel_item.nazwa);
    wyst_adres_edt->setText(get_adres_linia(fsel_item.ulica, fsel_item.kod, fsel_item.Miejscowosc, m_ctx.folder));
    // This order is paid from the account the company's own record names, not its account list.
    wyst_rachunek_edt->setText(get_konto_kth(fsel_item).konto_rachunek);
}

void Tzbiorowka_frm::lista_firm()
{
    // The pick-a-company callback may be unset, in which case the button does nothing.
    if (!m_ctx.okna.wybierz_firme)
        return;
    // When the pick is cancelled, the current issuer stays as it was.
    if (const auto f = m_ctx.okna.wybierz_firme(this, wyst_nazwa_edt->text())) {
        fsel_item = *f;
        dsp_firma();
    }
}

void Tzbiorowka_frm::drukuj()
{
    if (!m_ctx.okna.drukuj_zbiorowke)
        return;
    // The records are taken once, and the same list goes both to the print and to the parameters
    // built from it, so the two agree.
    const QList<TPrzelew> w = wiersze();
    m_ctx.okna.drukuj_zbiorowke(this, w, parametry_zbiorowki(w, data_edt->date(), wyst_rachunek_edt->text()));
}
