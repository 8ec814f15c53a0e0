/*
 * Runs the white-list dialog: it shows which list file the program folder holds, reads a new day's
 * file on a worker thread, and edits the check settings. The constructor builds the widgets and
 * fills them from the stored settings. wczytaj_plik starts one QThread; its progress callback
 * posts bar values to the GUI thread and polls m_anuluj, and its result is posted into m_wynik
 * before finished queues po_wczytaniu. po_wczytaniu joins and deletes the thread, refreshes the
 * label through pokaz_stan and reports the outcome. While m_watek is set, a second load is refused
 * and reject only raises the cancel flag.
 */
#include "transfers/bialalista_frm.h"

#include "bialalista/bialalista.h"
#include "bialalista/ocena.h"
#include "ui/filedialogservice.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

TfrmBialaLista::TfrmBialaLista(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmBialaLista"));
    setWindowTitle(QStringLiteral("Biała lista VAT"));

    auto* lista = new QGroupBox(QStringLiteral("Wczytana lista"));
    stan_listy_lbl = new QLabel;
    stan_listy_lbl->setObjectName(QStringLiteral("stan_listy_lbl"));
    btnWczytaj = przycisk(QStringLiteral("btnWczytaj"), QStringLiteral("Wczytaj plik białej listy"),
                          QStringLiteral("Plik płaski Ministerstwa Finansów z danego dnia (.7z albo .json)"));
    btnAnuluj = przycisk(QStringLiteral("btnAnuluj"), QStringLiteral("Anuluj"));
    btnAnuluj->setEnabled(false);
    postep_pbr = new QProgressBar;
    postep_pbr->setObjectName(QStringLiteral("postep_pbr"));
    // The bar counts per mille of the work (0 to 1000), the scale the progress callback in
    // wczytaj_plik computes with.
    postep_pbr->setRange(0, 1000);
    postep_pbr->setValue(0);
    postep_pbr->setTextVisible(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(btnWczytaj);
    przyciski->addWidget(postep_pbr, 1);
    przyciski->addWidget(btnAnuluj);
    auto* ll = new QVBoxLayout(lista);
    ll->addWidget(stan_listy_lbl);
    ll->addLayout(przyciski);

    auto* ustawienia = new QGroupBox(QStringLiteral("Sprawdzanie przelewów"));
    prog_edt = new KwotaEdit;
    prog_edt->setObjectName(QStringLiteral("prog_edt"));
    prog_edt->setMaximumWidth(180);
    wiek_spn = new QSpinBox;
    wiek_spn->setObjectName(QStringLiteral("wiek_spn"));
    wiek_spn->setRange(0, 365);
    online_chbox = new QCheckBox(QStringLiteral("Sprawdzaj też w usłudze Ministerstwa Finansów (przez internet)"));
    online_chbox->setObjectName(QStringLiteral("online_chbox"));
    adres_edt = new QLineEdit;
    adres_edt->setObjectName(QStringLiteral("adres_edt"));
    auto* fl = new QFormLayout(ustawienia);
    fl->addRow(QStringLiteral("Pytaj przed zapisem od kwoty"), prog_edt);
    fl->addRow(QStringLiteral("Lista starsza od daty przelewu najwyżej o (dni)"), wiek_spn);
    fl->addRow(online_chbox);
    fl->addRow(QStringLiteral("Adres usługi"), adres_edt);

    auto* zapiszBtn = przycisk(QStringLiteral("btnZapisz"), QStringLiteral("Zapisz [CTRL+ENTER]"));
    auto* wyjdzBtn = przycisk(QStringLiteral("btnWyjdz"), QStringLiteral("Wyjdź [ESC]"));
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(zapiszBtn);
    dol->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lista);
    layout->addWidget(ustawienia);
    layout->addStretch(1);
    layout->addLayout(dol);
    resize(620, sizeHint().height());

    bez_klawiszy_dialogu(this);
    // Both Return keys save with Ctrl; the shortcuts click the buttons, so keyboard and mouse go
    // through the same handlers.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, zapiszBtn, &QPushButton::click);
    // Esc clicks Wyjdź, which goes to reject, so while a file is being read Esc cancels instead of
    // closing.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, wyjdzBtn, &QPushButton::click);
    connect(zapiszBtn, &QPushButton::clicked, this, &TfrmBialaLista::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &TfrmBialaLista::reject);
    connect(btnWczytaj, &QPushButton::clicked, this, &TfrmBialaLista::wybierz_plik);
    // Only a flag: the worker sees it at its next progress callback, and the load then ends
    // through po_wczytaniu as usual.
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { m_anuluj = true; });
    connect(online_chbox, &QCheckBox::toggled, adres_edt, &QWidget::setEnabled);

    const UstawieniaBialejListy u = czytaj_ustawienia_bialej_listy(m_ctx.folder);
    prog_edt->setValue(u.prog);
    wiek_spn->setValue(u.maksWiekDni);
    online_chbox->setChecked(u.online);
    adres_edt->setText(u.adres);
    // Set explicitly because toggled fires only when the checked state changes; a box loaded
    // unchecked would otherwise leave the address field enabled.
    adres_edt->setEnabled(u.online);
    pokaz_stan();
}

TfrmBialaLista::~TfrmBialaLista()
{
    // The worker's callback reads m_anuluj and posts to this dialog's bar, so the thread must end
    // before the members go; raising the flag makes the import stop at its next callback instead
    // of reading the whole file.
    if (m_watek) {
        m_anuluj = true;
        m_watek->wait();
        delete m_watek;
    }
}

void TfrmBialaLista::pokaz_stan()
{
    BialaLista lista;
    QString blad;
    // The list is opened anew on each call, so the label shows the file as it is now, after a
    // finished or a cancelled load.
    if (!lista.otworz(m_ctx.folder, &blad)) {
        // A failure with the file present shows the reason, since the file could not be opened; no
        // file at all is the state before any load.
        stan_listy_lbl->setText(QFile::exists(BialaLista::sciezka(m_ctx.folder))
                                    ? blad
                                    : QStringLiteral("Nie wczytano jeszcze białej listy."));
        return;
    }
    // Counts are formatted with the Polish locale, so 1234567 shows with its thousands separated.
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    stan_listy_lbl->setText(QStringLiteral("Lista z dnia %1:\n%2 skrótów podatników czynnych, %3 zwolnionych, "
                                           "%4 masek rachunków wirtualnych.")
                                .arg(lista.data().toString(QStringLiteral("yyyy-MM-dd")),
                                     pl.toString(lista.liczba_czynnych()), pl.toString(lista.liczba_zwolnionych()),
                                     pl.toString(lista.liczba_masek())));
    // Two lines where the empty state had one.
    if (isVisible())
        adjustSize();
}

void TfrmBialaLista::wybierz_plik()
{
    const QString plik = FileDialogService::openFileName(this, QStringLiteral("Plik białej listy"), {},
                                                         QStringLiteral("Plik płaski (*.7z *.json);;Wszystkie pliki (*)"));
    // Empty when the chooser is cancelled, and then nothing starts.
    if (!plik.isEmpty())
        wczytaj_plik(plik);
}

void TfrmBialaLista::wczytaj_plik(const QString& plik)
{
    // One load at a time: a call while a thread runs is ignored, including one made from outside
    // through the public method.
    if (m_watek)
        return;
    // Cleared before the start, so neither a stale cancel nor the previous result leaks into this
    // run.
    m_anuluj = false;
    m_wynik.reset();
    btnWczytaj->setEnabled(false);
    btnAnuluj->setEnabled(true);
    postep_pbr->setValue(0);
    // A copy for the thread, so the worker never reads m_ctx.
    const ProgramFolder folder = m_ctx.folder;
    // The file takes a while (millions of hashes): read on a thread of its own, the bar moved
    // from here.
    m_watek = QThread::create([this, plik, folder] {
        WynikImportuBialejListy w = importuj_biala_liste(plik, folder, [this](qint64 zrobione, qint64 razem) {
            // Per mille of the work: 250 done of 1000 gives 250, a quarter of the bar; a total of
            // 0 shows 0 instead of dividing by zero.
            const int v = razem > 0 ? int(zrobione * 1000 / razem) : 0;
            // Widgets may be touched only on the GUI thread, so the value is posted there rather
            // than set here.
            QMetaObject::invokeMethod(postep_pbr, [bar = postep_pbr, v] { bar->setValue(v); }, Qt::QueuedConnection);
            // Returning false asks the import to stop; this is how Anuluj, Esc and the destructor
            // reach the worker.
            return !m_anuluj.load();
        });
        // The result is posted before the thread emits finished, so in the GUI thread's queue it
        // arrives first and po_wczytaniu finds m_wynik filled.
        QMetaObject::invokeMethod(this, [this, w] { m_wynik = w; }, Qt::QueuedConnection);
    });
    // Queued so that po_wczytaniu runs on the GUI thread, where it may delete the QThread.
    connect(m_watek, &QThread::finished, this, &TfrmBialaLista::po_wczytaniu, Qt::QueuedConnection);
    m_watek->start();
}

void TfrmBialaLista::po_wczytaniu()
{
    // finished is emitted from the thread itself, so wait makes sure the thread has fully returned
    // before the object is deleted.
    m_watek->wait();
    delete m_watek;
    m_watek = nullptr;
    btnWczytaj->setEnabled(true);
    btnAnuluj->setEnabled(false);
    postep_pbr->setValue(0);
    // The label is refreshed whatever the outcome, because a cancel or an error may have left the
    // previous list or none.
    pokaz_stan();
    // With no result posted, there is nothing to report beyond the label.
    if (!m_wynik)
        return;
    // Checked after the import, so the message can say whether an older list is still there to
    // check against.
    const bool jestLista = QFile::exists(BialaLista::sciezka(m_ctx.folder));
    switch (m_wynik->stan) {
    case WynikImportuBialejListy::Stan::Wczytano:
        MessageService::info(this, QStringLiteral("Wczytano białą listę z dnia %1.")
                                       .arg(m_wynik->data.toString(QStringLiteral("yyyy-MM-dd"))));
        break;
    case WynikImportuBialejListy::Stan::Anulowano:
        MessageService::info(this, jestLista ? QStringLiteral("Wczytywanie przerwane; poprzednia lista zostaje.")
                                               : QStringLiteral("Wczytywanie przerwane; nie ma wczytanej listy."));
        break;
    case WynikImportuBialejListy::Stan::Blad:
        MessageService::warning(this, m_wynik->blad
                                          + (jestLista ? QStringLiteral("\nPoprzednia lista zostaje.")
                                                       : QStringLiteral("\nNie ma wczytanej listy.")));
        break;
    }
}

void TfrmBialaLista::zapisz()
{
    UstawieniaBialejListy u;
    u.prog = prog_edt->value();
    u.maksWiekDni = wiek_spn->value();
    u.online = online_chbox->isChecked();
    u.adres = adres_edt->text().trimmed();
    // On a failed write the dialog stays open with the typed values, so nothing is lost.
    if (!zapisz_ustawienia_bialej_listy(m_ctx.folder, u)) {
        MessageService::error(this, QStringLiteral("Nie można zapisać ustawień białej listy."));
        return;
    }
    accept();
}

void TfrmBialaLista::reject()
{
    // A file being read is stopped first: the previous list stays.
    if (m_watek) {
        // The flag stops the worker and po_wczytaniu then resets the dialog; only a later Esc or
        // Wyjdź closes it.
        m_anuluj = true;
        return;
    }
    QDialog::reject();
}
