/*
 * Runs the print window. A caller creates Tdrukuj_frm through one of the drukuj_* openers, hands
 * over data with one set_* call, and runs the window modally. The set_* call stores the data in
 * m_dane, records the print kind in m_rodzaj_rap and fills the report list. On first show the
 * remembered list position for that kind is read from the state file, and done writes the current
 * selection back however the window closes. Each printer, preview or PDF request first reloads the
 * transfer settings and checks the chosen report. It then warns once about transfers that will go
 * without a QR code, and draws through drukuj_raport or drukuj_raport_do_pdf. The system print and
 * preview dialogs are reached through WyjscieWydruku::current, which an object passed to install
 * replaces.
 */
#include "drukuj_frm.h"

#include "domain/inifile.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kPlikStanu = QStringLiteral("stanformatek.ini");
const QString kSekcja = QStringLiteral("drukuj_frm");

// A function-local static, so the pointer is initialised on first use. install writes through this
// reference and current reads it. The object is not owned: whoever installs it must keep it alive
// until install(nullptr).
WyjscieWydruku*& zainstalowane()
{
    static WyjscieWydruku* w = nullptr;
    return w;
}

} // namespace

bool WyjscieWydruku::wybierz_drukarke(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // The print dialog writes the user's printer, page range and copies into printer. Only
    // Accepted lets the caller go on to draw.
    return DialogRunner::exec(dialog) == QDialog::Accepted;
}

void WyjscieWydruku::podglad(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter*)>& rysuj)
{
    QPrintPreviewDialog dialog(&printer, owner);
    // The preview emits paintRequested each time it needs pages, so rysuj can run several times.
    // Capturing rysuj by reference holds because exec below blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&rysuj](QPrinter* p) { rysuj(p); });
    // When no preview widget is found inside the dialog, it keeps its default zoom.
    if (auto* widok = dialog.findChild<QPrintPreviewWidget*>()) {
        widok->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widok->setZoomFactor(1.0);
    }
    // The whole screen also where no window manager acts on the maximised state.
    if (QScreen* ekran = owner ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(ekran->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    DialogRunner::exec(dialog);
}

WyjscieWydruku& WyjscieWydruku::current()
{
    // Used whenever nothing is installed; as a static local it lives for the whole program.
    static WyjscieWydruku systemowe;
    return zainstalowane() ? *zainstalowane() : systemowe;
}

void WyjscieWydruku::install(WyjscieWydruku* wyjscie)
{
    zainstalowane() = wyjscie;
}

Tdrukuj_frm::Tdrukuj_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("drukuj_frm"));
    setWindowTitle(QStringLiteral("Drukuj"));

    auto* naglowek = new QLabel(QStringLiteral("Raporty"));
    naglowek->setObjectName(QStringLiteral("raporty_lbl"));
    m_lista = new QListWidget;
    m_lista->setObjectName(QStringLiteral("rap_lbox"));
    naglowek->setBuddy(m_lista);

    auto* drukuj = new QPushButton(QStringLiteral("Drukuj  [F8]"));
    drukuj->setObjectName(QStringLiteral("zapisz_btn"));
    auto* podglad = new QPushButton(QStringLiteral("Podgląd [F9]"));
    podglad->setObjectName(QStringLiteral("preview_btn"));
    auto* pdf = new QPushButton(QStringLiteral("Zapisz PDF"));
    pdf->setObjectName(QStringLiteral("pdf_btn"));
    pdf->setToolTip(QStringLiteral("Zapisz wybrany wydruk do pliku PDF"));
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj [ESC]"));
    anuluj->setObjectName(QStringLiteral("anuluj_btn"));

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel_btn"));
    panel->setAutoFillBackground(true);
    QPalette paleta = panel->palette();
    paleta.setColor(QPalette::Window, QColor(112, 152, 117)); // 7706736
    panel->setPalette(paleta);
    auto* przyciski = new QHBoxLayout(panel);
    for (QPushButton* b : {drukuj, podglad, pdf, anuluj}) {
        // With autoDefault left on, a focused button would become the default and Enter would
        // press it. Enter is swallowed in keyPressEvent instead.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(naglowek);
    layout->addWidget(m_lista, 1);
    layout->addWidget(panel);
    resize(460, 300);

    // 0 routes to the printer and 1 to the preview in steruj_drukowanie.
    connect(drukuj, &QPushButton::clicked, this, [this] { steruj_drukowanie(0); });
    connect(podglad, &QPushButton::clicked, this, [this] { steruj_drukowanie(1); });
    connect(pdf, &QPushButton::clicked, this, &Tdrukuj_frm::zapisz_pdf);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Fills fUstawienia before any print; sprawdzony_wybor loads the settings again before each
    // print.
    fUstawienia = get_ust_przelew(ctx.folder);
}

// The shared end of every set_* call. The kind becomes the key under which the list position is
// stored. The list is refilled from lista_raportow with row 0 current, so a report is chosen even
// when nothing is remembered.
void Tdrukuj_frm::ustaw_rodzaj(int rodzaj)
{
    m_rodzaj_rap = rodzaj;
    setWindowTitle(tytul_rodzaju(rodzaj));
    m_lista->clear();
    m_lista->addItems(lista_raportow(rodzaj));
    m_lista->setCurrentRow(0);
    m_lista->setFocus();
}

void Tdrukuj_frm::set_przelew(const TPrzelew& p)
{
    // A single transfer is stored as a one-element list, so the report code reads m_dane.przelewy
    // for single and list prints alike.
    m_dane.przelewy = {p};
    ustaw_rodzaj(RapPrzelew);
}

void Tdrukuj_frm::set_przelew_zus(const TPrzelew& p)
{
    m_dane.przelewy = {p};
    ustaw_rodzaj(RapPrzelewZus);
}

void Tdrukuj_frm::set_przelew_us(const TPrzelew& p)
{
    m_dane.przelewy = {p};
    ustaw_rodzaj(RapPrzelewUs);
}

void Tdrukuj_frm::set_zbiorowka(const QList<TPrzelew>& wiersze, const TParZbiorowka& par)
{
    // The collective order and the statement both carry the rows plus the shared parameters par;
    // they differ only in print kind.
    m_dane.przelewy = wiersze;
    m_dane.par = par;
    ustaw_rodzaj(RapZbiorowka);
}

void Tdrukuj_frm::set_zest_przel(const QList<TPrzelew>& wiersze, const TParZbiorowka& par)
{
    m_dane.przelewy = wiersze;
    m_dane.par = par;
    ustaw_rodzaj(RapZestawienie);
}

void Tdrukuj_frm::set_przelew_lista(const QList<TPrzelew>& lista)
{
    m_dane.przelewy = lista;
    ustaw_rodzaj(RapPrzelewLista);
}

void Tdrukuj_frm::set_przelew_zus_lista(const QList<TPrzelew>& lista)
{
    m_dane.przelewy = lista;
    ustaw_rodzaj(RapPrzelewZusLista);
}

void Tdrukuj_frm::set_przelew_us_lista(const QList<TPrzelew>& lista)
{
    m_dane.przelewy = lista;
    ustaw_rodzaj(RapPrzelewUsLista);
}

void Tdrukuj_frm::set_zestawienie_danych_osobowych(const QList<TPrzKth>& lista)
{
    m_dane.kontrahenci = lista;
    ustaw_rodzaj(RapDaneOsobowe);
}

// Reading the saved position waits for the first show, after the caller's set_* call has set the
// kind and filled the list. m_pokazane keeps a later show from overwriting a choice made since.
void Tdrukuj_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_pokazane) {
        m_pokazane = true;
        wczytaj_wybor();
    }
}

void Tdrukuj_frm::wczytaj_wybor()
{
    // Kind 0 means no set_* call ran, so there is no key to read. A missing key reads as "0", the
    // first report. Example: a saved "3" with two reports selects nothing; "abc" shows an error
    // and keeps row 0 from ustaw_rodzaj.
    if (m_rodzaj_rap == 0)
        return;
    const QString tekst = czytaj_ini(m_ctx.folder, kPlikStanu, kSekcja, QString::number(m_rodzaj_rap),
                                     QStringLiteral("0"));
    bool ok = false;
    const int pozycja = tekst.trimmed().toInt(&ok);
    if (!ok) {
        // The choice of the hand-over stays.
        MessageService::error(this, QStringLiteral("\"%1\" nie jest poprawną liczbą całkowitą").arg(tekst));
        return;
    }
    // A position outside the list leaves no report chosen.
    if (pozycja >= 0 && pozycja < m_lista->count()) {
        m_lista->setCurrentRow(pozycja);
    } else {
        m_lista->setCurrentRow(-1);
        m_lista->clearSelection();
    }
}

int Tdrukuj_frm::wybrana_pozycja() const
{
    // The selection, not the current row: a list getting the focus makes its first row current
    // without choosing it.
    const QModelIndexList wybrane = m_lista->selectionModel()->selectedRows();
    // Gives -1 when nothing is selected; otherwise the first selected row.
    return wybrane.isEmpty() ? -1 : wybrane.first().row();
}

void Tdrukuj_frm::done(int result)
{
    // Accept, reject and Esc all end here, so the position is saved however the window closes. A
    // -1 saved with nothing chosen loads back as no choice.
    if (m_rodzaj_rap != 0)
        zapisz_ini(m_ctx.folder, kPlikStanu, kSekcja, QString::number(m_rodzaj_rap),
                   QString::number(wybrana_pozycja()));
    QDialog::done(result);
}

void Tdrukuj_frm::keyPressEvent(QKeyEvent* event)
{
    // Plain F8 only; with a modifier held, the key goes on to QDialog.
    if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
        steruj_drukowanie(0);
        return;
    }
    // Enter reaching the window presses nothing; Esc closes it as "Anuluj".
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

int Tdrukuj_frm::sprawdzony_wybor()
{
    const int pozycja = wybrana_pozycja();
    if (pozycja < 0)
        return -1;
    // The settings as the forms will read them, checked before any dialog opens.
    fUstawienia = get_ust_przelew(m_ctx.folder);
    QString blad;
    if (!sprawdz_raport(m_rodzaj_rap, pozycja, m_dane, fUstawienia, m_ctx.folder, &blad)) {
        MessageService::error(this, blad);
        return -1;
    }
    return pozycja;
}

void Tdrukuj_frm::uprzedz_o_kodach_qr(int pozycja)
{
    // bez counts the transfers of this report that will print without a code; 0 means no notice.
    const int bez = przelewy_bez_kodu_qr(m_rodzaj_rap, pozycja, m_dane, fUstawienia);
    if (bez == 0)
        return;
    const QString powod = QStringLiteral("kod mieści kwoty tylko do 9 999,99 zł.");
    // A single transfer gets a sentence without counts. The other kinds name how many of the
    // handed-over transfers are affected, e.g. "(2 z 5)".
    if (m_rodzaj_rap == RapPrzelew)
        MessageService::info(this, QStringLiteral("Kod QR zostanie pominięty: przelew jest na kwotę 10 000 zł lub "
                                                  "wyższą, a ")
                                       + powod);
    else
        MessageService::info(this, QStringLiteral("Kod QR zostanie pominięty na przelewach na kwotę 10 000 zł lub "
                                                  "wyższą (%1 z %2): ")
                                           .arg(bez)
                                           .arg(m_dane.przelewy.size())
                                       + powod);
}

void Tdrukuj_frm::steruj_drukowanie(int wydrukPodglad)
{
    const int pozycja = sprawdzony_wybor();
    if (pozycja < 0)
        return;
    uprzedz_o_kodach_qr(pozycja);
    QPrinter printer(QPrinter::HighResolution);
    // The trimmed report caption becomes the job name.
    printer.setDocName(lista_raportow(m_rodzaj_rap).at(pozycja).trimmed());
    printer.setPageOrientation(orientacja_raportu(m_rodzaj_rap, pozycja));
    QString blad;
    // Drawing starts only after the print dialog is accepted; blad is filled by drukuj_raport when
    // drawing fails.
    if (wydrukPodglad == 0) {
        if (!WyjscieWydruku::current().wybierz_drukarke(printer, this))
            return;
        if (!drukuj_raport(printer, m_rodzaj_rap, pozycja, m_dane, fUstawienia, m_ctx.folder, &blad))
            MessageService::error(this, blad);
    } else if (wydrukPodglad == 1) {
        // The callback runs on every repaint the preview asks for, each time with the same
        // pozycja, data and settings.
        WyjscieWydruku::current().podglad(printer, this, [&](QPrinter* p) {
            if (!drukuj_raport(*p, m_rodzaj_rap, pozycja, m_dane, fUstawienia, m_ctx.folder, &blad))
                MessageService::error(this, blad);
        });
    }
}

void Tdrukuj_frm::zapisz_pdf()
{
    const int pozycja = sprawdzony_wybor();
    if (pozycja < 0)
        return;
    uprzedz_o_kodach_qr(pozycja);
    const QString nazwa = lista_raportow(m_rodzaj_rap).at(pozycja).trimmed();
    // The suggested file is the report caption plus ".pdf" in the documents folder, or in the home
    // folder when the platform gives no documents path.
    QString katalog = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (katalog.isEmpty())
        katalog = QDir::homePath();
    QString plik = FileDialogService::saveFileName(this, QStringLiteral("Zapisz wydruk do pliku PDF"),
                                                   QDir(katalog).filePath(nazwa + QStringLiteral(".pdf")),
                                                   QStringLiteral("Pliki PDF (*.pdf)"));
    if (plik.isEmpty())
        return;
    // The extension check ignores case. "raport.PDF" is kept, while "raport" or "raport.txt" gets
    // ".pdf" appended.
    if (QFileInfo(plik).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        plik += QStringLiteral(".pdf");
    QString blad;
    if (!drukuj_raport_do_pdf(plik, m_rodzaj_rap, pozycja, m_dane, fUstawienia, m_ctx.folder, &blad))
        MessageService::error(this, blad);
}

void drukuj_przelew(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    Tdrukuj_frm okno(ctx, owner);
    // rodzaj_przelewu 1 picks the ZUS form, 2 the tax form, and any other value the bank form.
    if (p.rodzaj_przelewu == 1)
        okno.set_przelew_zus(p);
    else if (p.rodzaj_przelewu == 2)
        okno.set_przelew_us(p);
    else
        okno.set_przelew(p);
    DialogRunner::exec(okno);
}

void drukuj_przelewy(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& lista)
{
    // An empty list opens no window. The kind comes from the first row only, and the other rows
    // print under that kind whatever their own value.
    if (lista.isEmpty())
        return;
    Tdrukuj_frm okno(ctx, owner);
    const int rodzaj = lista.first().rodzaj_przelewu;
    if (rodzaj == 1)
        okno.set_przelew_zus_lista(lista);
    else if (rodzaj == 2)
        okno.set_przelew_us_lista(lista);
    else
        okno.set_przelew_lista(lista);
    DialogRunner::exec(okno);
}

void drukuj_zestawienie(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par)
{
    Tdrukuj_frm okno(ctx, owner);
    okno.set_zest_przel(wiersze, par);
    DialogRunner::exec(okno);
}

void drukuj_zbiorowke(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par)
{
    Tdrukuj_frm okno(ctx, owner);
    okno.set_zbiorowka(wiersze, par);
    DialogRunner::exec(okno);
}

void drukuj_dane_osobowe(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista)
{
    Tdrukuj_frm okno(ctx, owner);
    okno.set_zestawienie_danych_osobowych(lista);
    DialogRunner::exec(okno);
}
