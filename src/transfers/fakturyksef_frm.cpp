/*
 * Lists the purchase invoices kept in the store, filtered by own company, state, payment-date
 * window and seller text, and lets the user tick rows, load invoice files, download new invoices
 * from KSeF, manage tokens and build transfers from the ticked invoices. Every filter change ends
 * in wczytaj, which builds a FiltrFakturKsef, refills the model and puts the cursor back on the
 * same invoice by its key. A download is a chain: pobierz_z_ksef fills a queue of company and
 * token pairs, nastepna_firma hands one pair at a time to PobieranieKsef, its zakonczone signal
 * reaches pobrano, which schedules the next pair, and koniec_pobierania shows one summary.
 * Transfers go through the options dialog, a new plan, the white list check and a single save.
 */
#include "fakturyksef_frm.h"

#include "fakturyksef_dialogi.h"
#include "fakturyksef_model.h"
#include "siatkazaznaczen.h"

#include "bialalista/ocena.h"
#include "domain/inifile.h"
#include "ksef/importfaktur.h"
#include "ksef/pobieranieksef.h"
#include "ksef/tokenksef.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "przelewmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using Kol = FakturyKsefModel;

// Refused files named in a summary; the rest counted.
constexpr int kNajwiecejPowodow = 15;

using SiatkaFaktur = SiatkaZaznaczen<FakturyKsefModel, Kol::Zaznaczenie>;

// Date editor that starts on the machine's today, shows ISO dates and opens a calendar; used for
// both ends of the date range.
QDateEdit* pole_daty(const QString& name)
{
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// Keeps at most kNajwiecejPowodow lines and counts the rest: with 20 reasons the first 15 are
// shown, then "… i jeszcze 5". An empty list gives an empty string.
QString lista_powodow(const QStringList& powody)
{
    QStringList l = powody.mid(0, kNajwiecejPowodow);
    if (powody.size() > kNajwiecejPowodow)
        l << QStringLiteral("… i jeszcze %1").arg(powody.size() - kNajwiecejPowodow);
    return l.join(u'\n');
}

} // namespace

// Builds the widgets, wires the signals and ends with zmiana_terminu, which does the first load.
// m_dzis is fixed here and changes only through set_dzis.
TFakturyKsef_frm::TFakturyKsef_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_dzis(QDate::currentDate())
{
    setObjectName(QStringLiteral("FakturyKsef_frm"));
    setWindowTitle(QStringLiteral("Faktury z KSeF"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    // m_firmy is the list that the company filter, the token dialog and the download all draw
    // from.
    m_ctx.dw->get_my_where(m_firmy, QString());

    // ---- filters
    m_firma = new QComboBox;
    m_firma->setObjectName(QStringLiteral("firma_cmb"));
    // Data 0 stands for every company: wczytaj passes it as my_id, and pobierz_z_ksef takes all of
    // m_firmy when it sees 0.
    m_firma->addItem(QStringLiteral("Wszystkie"), 0);
    QHash<int, QString> nazwy;
    for (const TPrzKth& f : std::as_const(m_firmy)) {
        // The short name is used unless it is blank after trimming; the same name goes into the
        // model's map keyed by ID1.
        const QString nazwa = f.skrot.trimmed().isEmpty() ? f.nazwa : f.skrot;
        m_firma->addItem(nazwa, f.ID1);
        nazwy.insert(f.ID1, nazwa);
    }
    m_stan = new QComboBox;
    m_stan->setObjectName(QStringLiteral("stan_cmb"));
    // Data -1 means no state filter, since wczytaj sets f.stan only for values of 0 or more.
    m_stan->addItem(QStringLiteral("Wszystkie"), -1);
    for (int s : {TFakturaKsef::DoZaplaty, TFakturaKsef::PrzelewPrzygotowany, TFakturaKsef::Zaplacona,
                  TFakturaKsef::NieDoZaplaty})
        m_stan->addItem(nazwa_stanu_faktury(s), s);
    // Index 1 is the first added state, DoZaplaty, so the window opens on invoices still to pay.
    m_stan->setCurrentIndex(1);
    m_termin = new QComboBox;
    m_termin->setObjectName(QStringLiteral("termin_cmb"));
    // wczytaj, zmiana_terminu and set_widok compare currentIndex with the Termin* values, so the
    // order of these items must match them.
    m_termin->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Przeterminowane"), QStringLiteral("Do 7 dni"),
                        QStringLiteral("W tym tygodniu"), QStringLiteral("Zakres dat")});
    m_od = pole_daty(QStringLiteral("od_dtp"));
    m_do = pole_daty(QStringLiteral("do_dtp"));
    // The range runs from today to 30 days ahead, and it is read only when "Zakres dat" is chosen.
    m_do->setDate(m_dzis.addDays(30));
    m_sprzedawca = new QLineEdit;
    m_sprzedawca->setObjectName(QStringLiteral("sprzedawca_edt"));
    m_sprzedawca->setPlaceholderText(QStringLiteral("nazwa lub NIP"));
    m_sprzedawca->setClearButtonEnabled(true);

    auto* filtry = new QHBoxLayout;
    filtry->addWidget(new QLabel(QStringLiteral("Firma:")));
    filtry->addWidget(m_firma);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Stan:")));
    filtry->addWidget(m_stan);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Termin płatności:")));
    filtry->addWidget(m_termin);
    filtry->addWidget(new QLabel(QStringLiteral("Od:")));
    filtry->addWidget(m_od);
    filtry->addWidget(new QLabel(QStringLiteral("Do:")));
    filtry->addWidget(m_do);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Sprzedawca:")));
    filtry->addWidget(m_sprzedawca, 1);

    // ---- toolbar: ticks
    auto* pasek = new QToolBar;
    pasek->setObjectName(QStringLiteral("ToolBar1"));
    QAction* zaznaczWszystkie = pasek->addAction(style()->standardIcon(QStyle::SP_DialogYesButton), QString());
    zaznaczWszystkie->setObjectName(QStringLiteral("btnZaznaczWszystkie"));
    zaznaczWszystkie->setToolTip(QStringLiteral("Zaznacz wszystkie [CTRL+A]"));
    QAction* odznaczWszystkie = pasek->addAction(style()->standardIcon(QStyle::SP_DialogNoButton), QString());
    odznaczWszystkie->setObjectName(QStringLiteral("btnOdznaczWszystkie"));
    odznaczWszystkie->setToolTip(QStringLiteral("Odznacz wszystkie"));

    // ---- grid
    m_model = new FakturyKsefModel(this);
    m_model->ustaw_firmy(nazwy);
    m_model->ustaw_dzis(m_dzis);
    m_grid = new SiatkaFaktur;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    wyglad_listy(m_grid);
    m_grid->setAlternatingRowColors(true);
    QHeaderView* h = m_grid->horizontalHeader();
    h->setStretchLastSection(true);
    // No arrow until the user sorts: the rows come in the store's order (payment date first).
    h->setSortIndicatorShown(false);
    const QFontMetrics fm = m_grid->fontMetrics();
    // A column's width is the text's advance plus 18 pixels of margin.
    auto szer = [&fm](const char* wzor) { return fm.horizontalAdvance(QString::fromUtf8(wzor)) + 18; };
    // One width per column in the model's column order; the array is sized by LiczbaKolumn, so a
    // new model column needs an entry here.
    const int szerokosci[Kol::LiczbaKolumn] = {
        szer("9999"), 30, szer("przelew przygotowany"), szer("2026-12-31"), 130, 280, szer("9999999999"), 150,
        szer("2026-12-31"), szer("99 999 999,99"), szer("99 999 999,99"), szer("Waluta"), szer("MPP"),
        szer("faktor: 99999999999999999999999999  (+9)"), 260};
    for (int k = 0; k < Kol::LiczbaKolumn; ++k)
        m_grid->setColumnWidth(k, szerokosci[k]);

    // ---- sums and the download's status
    m_podsumowania = new QLabel(QStringLiteral("Do zapłaty"));
    m_podsumowania->setObjectName(QStringLiteral("podsumowania_lbl"));
    m_sumaWszystkich = new QLineEdit;
    m_sumaWszystkich->setObjectName(QStringLiteral("suma_wszystkich_edt"));
    m_sumaWszystkich->setToolTip(QStringLiteral("Pozostało do zapłaty: faktury w siatce"));
    m_sumaZaznaczonych = new QLineEdit;
    m_sumaZaznaczonych->setObjectName(QStringLiteral("suma_zaznaczonych_edt"));
    m_sumaZaznaczonych->setToolTip(QStringLiteral("Pozostało do zapłaty: faktury zaznaczone"));
    // Both sums are read-only and right-aligned, and each is wide enough for "99 999 999,99 PLN".
    for (QLineEdit* e : {m_sumaWszystkich, m_sumaZaznaczonych}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("99 999 999,99 PLN")) + 16);
    }
    auto* sumy = new QGroupBox;
    auto* sumyL = new QHBoxLayout(sumy);
    sumyL->addWidget(m_podsumowania);
    sumyL->addWidget(new QLabel(QStringLiteral("Wszystkie")));
    sumyL->addWidget(m_sumaWszystkich, 1);
    sumyL->addWidget(new QLabel(QStringLiteral("Zaznaczone")));
    sumyL->addWidget(m_sumaZaznaczonych, 1);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status_lbl"));
    m_status->setWordWrap(true);
    m_postep = new QProgressBar;
    m_postep->setObjectName(QStringLiteral("postep_pb"));
    m_postep->setMaximumWidth(260);
    // The progress bar and the cancel button stay hidden until zajety(true) shows them for a
    // download.
    m_postep->hide();
    m_anulujPobieranie = przycisk(QStringLiteral("anuluj_pobieranie_btn"), QStringLiteral("Anuluj"),
                                  QStringLiteral("Przerwij pobieranie z KSeF"));
    m_anulujPobieranie->hide();
    auto* stanL = new QHBoxLayout;
    stanL->addWidget(m_status, 1);
    stanL->addWidget(m_postep);
    stanL->addWidget(m_anulujPobieranie);

    // ---- buttons
    auto* btnWczytaj = przycisk(QStringLiteral("btnWczytajPliki"), QStringLiteral("Wczytaj pliki"),
                                QStringLiteral("Wczytaj faktury z plików XML, archiwum .zip lub folderu"));
    // The menu passes one flag to wczytaj_pliki: false asks for a file, true asks for a folder.
    auto* menuWczytaj = new QMenu(this);
    menuWczytaj->setObjectName(QStringLiteral("wczytaj_menu"));
    connect(menuWczytaj->addAction(QStringLiteral("Plik XML lub archiwum ZIP…")), &QAction::triggered, this,
            [this] { wczytaj_pliki(false); });
    connect(menuWczytaj->addAction(QStringLiteral("Folder z fakturami…")), &QAction::triggered, this,
            [this] { wczytaj_pliki(true); });
    btnWczytaj->setMenu(menuWczytaj);
    auto* btnPobierz = przycisk(QStringLiteral("btnPobierzKsef"), QStringLiteral("Pobierz z KSeF"),
                                QStringLiteral("Pobierz nowe faktury zakupowe z KSeF dla firm własnych z tokenem"));
    auto* btnToken = przycisk(QStringLiteral("btnTokenKsef"), QStringLiteral("Token KSeF…"),
                              QStringLiteral("Wpisz, zmień lub usuń token KSeF firmy własnej"));
    auto* btnPrzelewy = przycisk(QStringLiteral("btnUtworzPrzelewy"), QStringLiteral("Utwórz przelewy [F8]"),
                                 QStringLiteral("Przelewy zapłaty zaznaczonych faktur"));
    auto* btnWyjdz = przycisk(QStringLiteral("btnWyjdz"), QStringLiteral("Wyjdź [ESC]"));
    // These are the buttons zajety disables during a download; Wyjdź is left out because its
    // reject cancels a running download.
    m_przyciski = {btnWczytaj, btnPobierz, btnToken, btnPrzelewy};
    auto* dol = new QHBoxLayout;
    for (QPushButton* b : m_przyciski)
        dol->addWidget(b);
    dol->addStretch(1);
    dol->addWidget(btnWyjdz);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtry);
    layout->addWidget(pasek);
    layout->addWidget(m_grid, 1);
    layout->addWidget(sumy);
    layout->addLayout(stanL);
    layout->addLayout(dol);
    resize(1200, 700);

    // ---- keys: Space ticks the current row, Insert ticks it and moves on, Ctrl+A ticks all
    bez_klawiszy_dialogu(this);
    // Makes a shortcut owned by the dialog and connects it to the given slot.
    auto skrot = [this](const QKeySequence& k, auto slot) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    skrot(QKeySequence(Qt::Key_Space), [this] {
        if (m_grid->currentIndex().isValid())
            m_model->przelacz(m_grid->currentIndex().row());
    });
    skrot(QKeySequence(Qt::Key_Insert), [this] {
        const QModelIndex i = m_grid->currentIndex();
        if (!i.isValid())
            return;
        m_model->przelacz(i.row());
        // On the last row Insert still ticks it, but the cursor stays put.
        if (i.row() + 1 < m_model->rowCount())
            m_grid->setCurrentIndex(m_model->index(i.row() + 1, i.column()));
    });
    skrot(QKeySequence(Qt::CTRL | Qt::Key_A), [this] { m_model->zaznacz_wszystkie(); });
    skrot(QKeySequence(Qt::Key_F8), [this] { utworz_przelewy(); });
    // Esc first closes an open popup such as a menu or calendar, then gives esc_dla_listy its
    // chance, and rejects only when that returns false; reject in turn stops a running download
    // before it closes anything.
    skrot(QKeySequence(Qt::Key_Escape), [this] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (!esc_dla_listy())
            reject();
    });

    // A 300 ms single-shot delay: each keystroke in the seller field restarts it, so wczytaj runs
    // once typing pauses. wczytaj stops the timer, so a load started by another filter leaves no
    // second load pending.
    m_opoznienie = new QTimer(this);
    m_opoznienie->setSingleShot(true);
    m_opoznienie->setInterval(300);
    connect(m_opoznienie, &QTimer::timeout, this, &TFakturyKsef_frm::wczytaj);
    connect(m_sprzedawca, &QLineEdit::textChanged, m_opoznienie, qOverload<>(&QTimer::start));
    connect(m_firma, &QComboBox::currentIndexChanged, this, &TFakturyKsef_frm::wczytaj);
    connect(m_stan, &QComboBox::currentIndexChanged, this, &TFakturyKsef_frm::wczytaj);
    // Changes of the payment-date choice go through zmiana_terminu, so the date fields are enabled
    // or disabled before the load.
    connect(m_termin, &QComboBox::currentIndexChanged, this, &TFakturyKsef_frm::zmiana_terminu);
    connect(m_od, &QDateEdit::dateChanged, this, &TFakturyKsef_frm::wczytaj);
    connect(m_do, &QDateEdit::dateChanged, this, &TFakturyKsef_frm::wczytaj);
    connect(m_model, &FakturyKsefModel::zaznaczenie_zmienione, this, &TFakturyKsef_frm::pokaz_sumy);
    connect(zaznaczWszystkie, &QAction::triggered, m_model, &FakturyKsefModel::zaznacz_wszystkie);
    connect(odznaczWszystkie, &QAction::triggered, m_model, &FakturyKsefModel::odznacz_wszystkie);
    // The Lp column does not sort. A click on the column already sorted ascending sorts it
    // descending, and any other click sorts ascending: first click ascending, second descending,
    // third ascending again.
    connect(h, &QHeaderView::sectionClicked, this, [this, h](int k) {
        if (k == Kol::Lp)
            return;
        const Qt::SortOrder p = m_model->kolumna_sortu() == k && m_model->porzadek_sortu() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        m_model->sortuj(k, p);
        h->setSortIndicatorShown(true);
        h->setSortIndicator(k, p);
    });
    connect(btnPobierz, &QPushButton::clicked, this, &TFakturyKsef_frm::pobierz_z_ksef);
    connect(btnToken, &QPushButton::clicked, this, &TFakturyKsef_frm::token_ksef);
    connect(btnPrzelewy, &QPushButton::clicked, this, &TFakturyKsef_frm::utworz_przelewy);
    connect(btnWyjdz, &QPushButton::clicked, this, &TFakturyKsef_frm::reject);
    // Setting the flag and emptying the queue makes nastepna_firma finish rather than start the
    // next company; the running company is asked to stop and still reports back through
    // zakonczone.
    connect(m_anulujPobieranie, &QPushButton::clicked, this, [this] {
        m_anulowano = true;
        m_kolejka.clear();
        if (m_pobieranie)
            m_pobieranie->anuluj();
    });

    zmiana_terminu();
}

TFakturyKsef_frm::~TFakturyKsef_frm() = default;

// Replaces today for both the window and the model, then reloads through zmiana_terminu, so every
// window measured from today is computed again.
void TFakturyKsef_frm::set_dzis(const QDate& dzis)
{
    m_dzis = dzis;
    m_model->ustaw_dzis(dzis);
    zmiana_terminu();
}

// Only the overdue and 7-day views are acted on; any other value leaves the defaults. The blockers
// stop the two index changes from loading twice, and zmiana_terminu then loads once.
void TFakturyKsef_frm::set_widok(int widok)
{
    if (widok != WidokPrzeterminowane && widok != Widok7Dni)
        return;
    const QSignalBlocker b1(m_stan), b2(m_termin);
    m_stan->setCurrentIndex(m_stan->findData(TFakturaKsef::DoZaplaty));
    m_termin->setCurrentIndex(widok == WidokPrzeterminowane ? TerminPrzeterminowane : Termin7Dni);
    zmiana_terminu();
}

void TFakturyKsef_frm::zmiana_terminu()
{
    // The dates are editable only for the custom range; the other choices compute their own bounds
    // in wczytaj.
    const bool zakres = m_termin->currentIndex() == TerminZakres;
    m_od->setEnabled(zakres);
    m_do->setEnabled(zakres);
    wczytaj();
}

// Bounds are counted from m_dzis. Overdue means up to yesterday; "Do 7 dni" runs from today to
// today + 7, eight days inclusive. For "W tym tygodniu" on a Wednesday (dayOfWeek 3) terminOd is
// today - 2, the Monday, and terminDo is the following Sunday.
void TFakturyKsef_frm::wczytaj()
{
    m_opoznienie->stop();
    FiltrFakturKsef f;
    f.my_id = m_firma->currentData().toInt();
    if (const int s = m_stan->currentData().toInt(); s >= 0)
        f.stan = s;
    switch (m_termin->currentIndex()) {
    case TerminPrzeterminowane:
        f.terminDo = m_dzis.addDays(-1);
        break;
    case Termin7Dni:
        f.terminOd = m_dzis;
        f.terminDo = m_dzis.addDays(7);
        break;
    case TerminTenTydzien:
        f.terminOd = m_dzis.addDays(1 - m_dzis.dayOfWeek());
        f.terminDo = f.terminOd.addDays(6);
        break;
    case TerminZakres:
        f.terminOd = m_od->date();
        f.terminDo = m_do->date();
        break;
    default:
        break;
    }
    f.sprzedawca = m_sprzedawca->text();
    // The current invoice's key is taken before the model is refilled so the cursor can come back
    // to it; qMax falls back to the first row when wiersz_dla_klucza returns a negative row.
    const QString klucz = m_grid->currentIndex().isValid() ? m_model->faktura(m_grid->currentIndex().row()).klucz
                                                           : QString();
    QList<TFakturaKsef> lista;
    m_ctx.dw->get_faktury_ksef(lista, f);
    m_model->ustaw(std::move(lista));
    if (m_model->rowCount() > 0) {
        const int w = qMax(0, m_model->wiersz_dla_klucza(klucz));
        m_grid->setCurrentIndex(m_model->index(w, Kol::Termin));
    }
}

void TFakturyKsef_frm::pokaz_sumy()
{
    // The ticked count is added only when it is nonzero, for example "Do zapłaty, faktur: 12,
    // zaznaczono: 3".
    const int n = m_model->liczba_zaznaczonych();
    m_podsumowania->setText(QStringLiteral("Do zapłaty, faktur: %1%2")
                                .arg(m_model->rowCount())
                                .arg(n ? QStringLiteral(", zaznaczono: %1").arg(n) : QString()));
    m_sumaWszystkich->setText(sumy_walut(m_model->suma_wszystkich()));
    m_sumaZaznaczonych->setText(sumy_walut(m_model->suma_zaznaczonych()));
}

// An empty path means the file or folder dialog was cancelled, and nothing is loaded.
void TFakturyKsef_frm::wczytaj_pliki(bool katalog)
{
    const QString sciezka = katalog
        ? FileDialogService::existingDirectory(this, QStringLiteral("Folder z fakturami z KSeF"))
        : FileDialogService::openFileName(this, QStringLiteral("Faktury z KSeF"), {},
                                          QStringLiteral("Faktury KSeF (*.xml *.zip);;Wszystkie pliki (*)"));
    if (sciezka.isEmpty())
        return;

    // The import runs on this thread, and the callback's processEvents lets the Cancel click set
    // this flag while the import is still going.
    std::atomic_bool anuluj = false;
    // A 0..0 range shows a busy bar until the first callback sets a maximum. The dialog appears
    // only after 400 ms, and auto close and reset are off so that reaching the maximum does not
    // hide or reset it mid-import.
    QProgressDialog postep(QStringLiteral("Wczytywanie faktur…"), QStringLiteral("Anuluj"), 0, 0, this);
    postep.setObjectName(QStringLiteral("wczytywanie_pd"));
    postep.setWindowTitle(QStringLiteral("Faktury z KSeF"));
    postep.setWindowModality(Qt::WindowModal);
    postep.setMinimumDuration(400);
    postep.setAutoClose(false);
    postep.setAutoReset(false);
    connect(&postep, &QProgressDialog::canceled, this, [&anuluj] { anuluj = true; });
    OpcjeImportuKsef opcje;
    opcje.anuluj = &anuluj;
    opcje.postep = [&postep](qint64 zrobione, qint64 razem) {
        // QProgressDialog takes int, so both counts are capped at INT_MAX; the label shows the
        // full 64-bit numbers.
        postep.setMaximum(int(qMin<qint64>(razem, INT_MAX)));
        postep.setValue(int(qMin<qint64>(zrobione, INT_MAX)));
        postep.setLabelText(QStringLiteral("Wczytywanie faktur: %1 z %2").arg(zrobione).arg(razem));
        QCoreApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const WynikImportuKsef w = importuj_faktury_ksef(*m_ctx.dw, {sciezka}, opcje);
    QApplication::restoreOverrideCursor();
    postep.close();

    // Reasons are gathered only for refused files and files for no own company; the other states
    // only appear in the counts.
    QStringList powody, inne;
    for (const WynikPlikuKsef& p : w.pliki) {
        if (p.stan == WynikPlikuKsef::Stan::Odrzucona)
            powody << p.powod;
        else if (p.stan == WynikPlikuKsef::Stan::InnaFirma)
            inne << p.powod;
    }
    QString tekst;
    if (w.przerwano)
        tekst += QStringLiteral("Wczytywanie przerwano; faktury wczytane do tej chwili są zapisane.\n\n");
    tekst += QStringLiteral("Dodane do rejestru: %1\nJuż były w rejestrze: %2\nOdrzucone: %3\nNie dla żadnej z firm własnych: %4")
                 .arg(w.dodane)
                 .arg(w.juzSa)
                 .arg(w.odrzucone)
                 .arg(w.pominiete);
    if (!powody.isEmpty())
        tekst += QStringLiteral("\n\nOdrzucone:\n") + lista_powodow(powody);
    if (!inne.isEmpty())
        tekst += QStringLiteral("\n\nNie dla żadnej z firm własnych:\n") + lista_powodow(inne);
    // A warning is shown when any file was refused, or when nothing was added and nothing was
    // already there (0 added, 0 present and 0 refused still warns).
    if (w.odrzucone > 0 || (w.dodane == 0 && w.juzSa == 0))
        MessageService::warning(this, tekst, QStringLiteral("Wczytywanie faktur"));
    else
        MessageService::info(this, tekst, QStringLiteral("Wczytywanie faktur"));
    // Reload so the grid shows the invoices just added.
    wczytaj();
}

// The dialog opens on the company chosen in the filter, or 0 when the filter is "Wszystkie". If
// any answer came from memory only, the status line keeps the note about the missing keyring.
void TFakturyKsef_frm::token_ksef()
{
    if (m_firmy.isEmpty()) {
        MessageService::warning(this, QStringLiteral("Brak firm własnych. Dodaj firmę własną w kartotece „Firmy własne”."));
        return;
    }
    TokenKsefDialog d(m_firmy, m_firma->currentData().toInt(), this);
    DialogRunner::exec(d);
    if (d.bezSchowka())
        m_status->setText(uwaga_bez_schowka());
}

// Refuses to start while a queue is waiting or a download's cancel button is showing, so two
// chains never run at once.
void TFakturyKsef_frm::pobierz_z_ksef()
{
    if (!m_kolejka.isEmpty() || (m_pobieranie && m_anulujPobieranie->isVisible()))
        return;
    QList<TPrzKth> firmy;
    const int wybrana = m_firma->currentData().toInt();
    // Downloads for every own company when the filter is "Wszystkie", else only for the chosen
    // one.
    for (const TPrzKth& f : std::as_const(m_firmy))
        if (wybrana == 0 || f.ID1 == wybrana)
            firmy << f;
    if (firmy.isEmpty()) {
        MessageService::warning(this, QStringLiteral("Brak firm własnych. Dodaj firmę własną w kartotece „Firmy własne”."));
        return;
    }
    bool bezSchowka = false;
    QStringList bezTokenu;
    // Reads each company's token by NIP: companies with a token join the queue, the others go to
    // bezTokenu with any read error in brackets. Both lists are cleared first because this runs
    // again after the token dialog, while bezSchowka only accumulates.
    auto zbierz = [&] {
        m_kolejka.clear();
        bezTokenu.clear();
        for (const TPrzKth& f : std::as_const(firmy)) {
            const OdczytTokenuKsef o = czytaj_token_ksef(f.nip);
            bezSchowka = bezSchowka || o.bezSchowka;
            if (o.token)
                m_kolejka.append({f, *o.token});
            else
                bezTokenu << f.nazwa + (o.blad.isEmpty() ? QString() : QStringLiteral(" (") + o.blad + u')');
        }
    };
    zbierz();
    if (m_kolejka.isEmpty()) {
        // Without a keyring nothing survives a run: the token is asked for here, once.
        if (firmy.size() == 1 || bezSchowka) {
            // The dialog opens on the first company to download, and zbierz then reads the tokens
            // again.
            TokenKsefDialog d(m_firmy, firmy.first().ID1, this);
            DialogRunner::exec(d);
            bezSchowka = bezSchowka || d.bezSchowka();
            zbierz();
        }
        if (m_kolejka.isEmpty()) {
            MessageService::warning(this, QStringLiteral("Żadna z firm własnych nie ma tokenu KSeF: %1.\n"
                                                         "Wpisz token przyciskiem „Token KSeF”.")
                                              .arg(bezTokenu.join(QStringLiteral(", "))));
            return;
        }
    }
    // Each run starts with empty summaries; companies without a token become notes shown after the
    // results.
    m_podsumowaniePobierania.clear();
    m_uwagiPobierania.clear();
    for (const QString& f : std::as_const(bezTokenu))
        m_uwagiPobierania << QStringLiteral("%1: brak tokenu KSeF, pominięto.").arg(f);
    m_anulowano = false;
    m_bledyPobierania = false;
    // PobieranieKsef is made once and reused, and its signals are connected only when it is made,
    // so later runs add no duplicate connections.
    if (!m_pobieranie) {
        m_pobieranie = new PobieranieKsef(*m_ctx.dw, m_ctx.folder, this);
        connect(m_pobieranie, &PobieranieKsef::stan, this, [this](const QString& opis) {
            m_status->setText(m_biezacaFirma.nazwa + QStringLiteral(": ") + opis);
        });
        connect(m_pobieranie, &PobieranieKsef::postep, this, [this](int zrobione, int wszystkie) {
            m_postep->setMaximum(qMax(0, wszystkie));
            // A negative total gives maximum 0 and value 0, which shows the bar as busy.
            m_postep->setValue(wszystkie < 0 ? 0 : zrobione);
        });
        connect(m_pobieranie, &PobieranieKsef::zakonczone, this, &TFakturyKsef_frm::pobrano);
    }
    zajety(true);
    if (bezSchowka)
        m_uwagiPobierania << uwaga_bez_schowka() + u'.';
    // Starts the chain; each company's end calls nastepna_firma again through pobrano.
    nastepna_firma();
}

// Runs one company at a time and ends the run when the queue is empty or cancel was pressed.
void TFakturyKsef_frm::nastepna_firma()
{
    if (m_kolejka.isEmpty() || m_anulowano) {
        koniec_pobierania();
        return;
    }
    auto [firma, token] = m_kolejka.takeFirst();
    m_biezacaFirma = firma;
    m_status->setText(firma.nazwa + QStringLiteral(": łączenie z KSeF…"));
    // Maximum 0 keeps the bar busy until PobieranieKsef reports its first progress.
    m_postep->setMaximum(0);
    m_pobieranie->zacznij(firma, token);
    // The token in this function's variable is overwritten with spaces once zacznij has returned.
    token.fill(u' ');
}

// Any error other than cancellation sets m_bledyPobierania, which turns the final summary into a
// warning. Token and rate-limit errors get advice added, and refused invoices are listed through
// lista_powodow.
void TFakturyKsef_frm::pobrano(const WynikPobieraniaFirmy& w)
{
    QString linia = m_biezacaFirma.nazwa + QStringLiteral(": ") + w.opis();
    m_bledyPobierania = m_bledyPobierania || (!w.ok() && w.klient.blad != WynikPobieraniaKSeF::Blad::Anulowano);
    switch (w.klient.blad) {
    case WynikPobieraniaKSeF::Blad::Token:
        linia += QStringLiteral("\nToken KSeF tej firmy jest błędny, unieważniony lub nieaktywny. "
                                "Wygeneruj nowy w KSeF i wpisz go przyciskiem „Token KSeF”.");
        break;
    case WynikPobieraniaKSeF::Blad::Limit:
        linia += QStringLiteral("\nKSeF odrzuca zapytania z powodu przekroczenia limitu (kod 429). "
                                "Pobrane faktury są zapisane; spróbuj ponownie za kilka minut.");
        break;
    default:
        break;
    }
    if (!w.odrzuconeOpisy.isEmpty())
        linia += u'\n' + lista_powodow(w.odrzuconeOpisy);
    m_podsumowaniePobierania << linia;
    // Reload after each company so the grid shows what came in before the next one starts.
    wczytaj();
    // The next run starts once this one has fully returned.
    QTimer::singleShot(0, this, &TFakturyKsef_frm::nastepna_firma);
}

// Ends the run: empties the queue, re-enables the buttons and shows one message with the company
// lines first and the notes after them, separated by blank lines.
void TFakturyKsef_frm::koniec_pobierania()
{
    m_kolejka.clear();
    zajety(false);
    m_status->setText(m_anulowano ? QStringLiteral("Pobieranie z KSeF przerwano.") : QStringLiteral("Pobieranie z KSeF zakończone."));
    wczytaj();
    const QString tekst = (m_podsumowaniePobierania + m_uwagiPobierania).join(QStringLiteral("\n\n"));
    if (m_bledyPobierania)
        MessageService::warning(this, tekst, QStringLiteral("Pobieranie z KSeF"));
    else
        MessageService::info(this, tekst, QStringLiteral("Pobieranie z KSeF"));
}

// Besides the buttons, the cancel button's visibility is what pobierz_z_ksef and reject check to
// know that a download is running.
void TFakturyKsef_frm::zajety(bool tak)
{
    for (QPushButton* b : std::as_const(m_przyciski))
        b->setEnabled(!tak);
    m_postep->setVisible(tak);
    m_anulujPobieranie->setVisible(tak);
}

void TFakturyKsef_frm::reject()
{
    // A download in progress is stopped first: its point in KSeF is saved when it ends.
    if (m_anulujPobieranie->isVisible()) {
        // The click cancels the run, and the window stays open; a later Esc or close, once the
        // download has ended, closes it.
        m_anulujPobieranie->click();
        return;
    }
    QDialog::reject();
}

// Builds callbacks for the planner that capture the store pointer. A company or contractor with
// ID1 0 counts as not found and gives nullopt.
DaneDoPrzelewow TFakturyKsef_frm::dane_do_przelewow() const
{
    TdataWspolne* dw = m_ctx.dw;
    DaneDoPrzelewow d;
    d.firma = [dw](int id) -> std::optional<FirmaDoPrzelewu> {
        const TPrzKth f = dw->get_my_for_id(id);
        if (f.ID1 == 0)
            return std::nullopt;
        // As the bank window takes it: the default account, else the company's old account fields.
        QString r = dw->get_rachbank_domyslny(f.ID1, 0, TdataWspolne::RachunkiFirm).rach_rachunek;
        if (r.trimmed().isEmpty())
            r = get_konto_kth(f).konto_rachunek;
        return FirmaDoPrzelewu{f, r};
    };
    // The NIP-to-id map is read once here and captured by value, so every kontrahent lookup in
    // this plan uses this snapshot; id 0 means the NIP is unknown.
    const QHash<QString, int> kontrahenci = dw->get_kontrahenci_wedlug_nip();
    d.kontrahent = [dw, kontrahenci](const QString& nip) -> std::optional<TPrzKth> {
        const int id = kontrahenci.value(nip);
        if (id == 0)
            return std::nullopt;
        const TPrzKth k = dw->get_przkth_for_id(id);
        return k.ID1 ? std::optional<TPrzKth>(k) : std::nullopt;
    };
    // The setting is read from ust_przelew.ini, section opcje_wydrukow, with "0" when it is
    // absent.
    d.jaknazwacd = czytaj_ini(m_ctx.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"),
                              QStringLiteral("jaknazwacd"), QStringLiteral("0"));
    return d;
}

// Order: the ticked invoices, the options dialog, a new plan, the white list check, then one save
// and a summary.
void TFakturyKsef_frm::utworz_przelewy()
{
    const QList<TFakturaKsef> faktury = m_model->zaznaczone();
    if (faktury.isEmpty()) {
        MessageService::info(this, QStringLiteral("Zaznacz faktury do zapłaty."));
        return;
    }
    const DaneDoPrzelewow dane = dane_do_przelewow();
    FakturyKsefPrzelewyDialog d(faktury, dane, m_dzis, this);
    if (DialogRunner::exec(d) != QDialog::Accepted)
        return;
    // The plan is made again from the dialog's chosen options with the same data that the dialog's
    // preview used.
    PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur(faktury, d.opcje(), dane);
    if (plan.przelewy.isEmpty())
        return;

    const UstawieniaBialejListy u = czytaj_ustawienia_bialej_listy(m_ctx.folder);
    // ocen_plan returns the indices of transfers to ask about. Each one is listed with its
    // recipient, amount and white list description, and answering no returns before anything is
    // saved.
    const QList<int> pytac = ocen_plan(m_ctx.folder, u, plan);
    if (!pytac.isEmpty()) {
        QStringList linie;
        for (int i : pytac) {
            const TPrzelew& p = plan.przelewy.at(i).przelew;
            linie << QStringLiteral("%1, %2 zł (%3)").arg(p.dost_nazwa, kwota_z_grupami(p.kwota_money), p.wl_opis);
        }
        if (!MessageService::question(this, {},
                                      QStringLiteral("Rachunki odbiorców tych przelewów nie figurują na białej liście "
                                                     "podatników VAT, a kwota każdego wynosi co najmniej %1 zł:\n%2\n\n"
                                                     "Utworzyć przelewy mimo to?")
                                          .arg(u.prog.toString(2, u','), linie.join(u'\n')),
                                      MessageKind::Warning, true))
            return;
    }

    // On failure nothing is saved; the reload shows the invoices as they are in the store.
    if (!zapisz_plan_przelewow(*m_ctx.dw, plan)) {
        MessageService::error(this, QStringLiteral("Nie utworzono przelewów: żaden przelew nie został zapisany, "
                                                   "faktury zostały bez zmian."));
        wczytaj();
        return;
    }
    QMap<QString, Money> suma;
    // Sums per currency: a blank currency counts as PLN and codes are upper-cased, so "eur" and
    // "EUR" share one sum.
    for (const PrzelewZFaktur& z : std::as_const(plan.przelewy))
        suma[z.przelew.waluta.trimmed().isEmpty() ? QStringLiteral("PLN") : z.przelew.waluta.trimmed().toUpper()] +=
            z.przelew.kwota_money;
    QString tekst = QStringLiteral("Utworzono przelewy: %1 na kwotę %2.\nSą niezatwierdzone i czekają w liście przelewów.")
                        .arg(plan.przelewy.size())
                        .arg(sumy_walut(suma));
    if (!plan.nowiKontrahenci.isEmpty())
        tekst += QStringLiteral("\nDodano kontrahentów: %1.").arg(plan.nowiKontrahenci.size());
    if (!plan.pominiete.isEmpty())
        tekst += QStringLiteral("\nPominięto faktury: %1.").arg(plan.pominiete.size());
    MessageService::info(this, tekst, QStringLiteral("Utwórz przelewy"));
    // Untick and reload so the invoices show their new state.
    m_model->odznacz_wszystkie();
    wczytaj();
}

// Opens the window modally; widok can preselect the overdue or the 7-day view through set_widok.
void otworz_faktury_ksef(AppContext& ctx, QWidget* owner, int widok)
{
    TFakturyKsef_frm okno(ctx, owner);
    okno.set_widok(widok);
    DialogRunner::exec(okno);
}
