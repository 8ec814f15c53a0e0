/*
 * Two dialogs that edit one TRachBank in memory. The plain account window holds the bank name,
 * number and description. The ZUS window adds the office's name and address and two payment title
 * lines. Both follow the same cycle: set_rachbank copies the record and dsp_data shows it, zapisz
 * checks the number with numer_poprawny, save_data copies the fields back and accept ends the
 * dialog, after which the caller reads get_rachbank. Helpers in the anonymous namespace build the
 * hidden check boxes and the button row and run the number check for both windows.
 */
#include "rachunekbankowy_detail.h"

#include "domain/nrb.h"
#include "ui/appcontext.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znacznikrachunku.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This is the title of every refusal shown when saving fails.
const QString kTytulBledu = QStringLiteral("Nie można zapisać - błędne dane :");

// The "Rachunek ZUS" and "Aktywny" boxes sit hidden on both windows.
QCheckBox* ukryte_pole(QBoxLayout* layout, const char* name, const QString& caption)
{
    // The box is still added to the layout, so it keeps its place in the widget tree while staying
    // invisible.
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    box->hide();
    layout->addWidget(box);
    return box;
}

// "Zapisz [CTRL+ENTER]" and "Wyjdź [ESC]" under the fields; returns the save button.
QPushButton* przyciski(QDialog* okno, QBoxLayout* layout)
{
    auto* zapisz = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    auto* wyjdz = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdz->setObjectName(QStringLiteral("btnWyjdz"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : {zapisz, wyjdz}) {
        // With auto-default off no button becomes the default, so Enter in a field presses neither
        // button.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addSpacing(6);
    layout->addLayout(row);
    // Only the exit button is wired here. Each window connects the returned save button to its own
    // zapisz.
    QObject::connect(wyjdz, &QPushButton::clicked, okno, &QDialog::reject);
    bez_klawiszy_dialogu(okno);
    return zapisz;
}

// Both windows refuse an account number that is blank once trimmed, and keep a wrong one only
// when the user says so (as the transfer windows do, "Nie" first).
bool numer_poprawny(QWidget* okno, const QLineEdit* rachunek)
{
    // The blank check comes first, so a number of spaces only gets the "empty" message rather than
    // a validation message.
    if (rachunek->text().trimmed().isEmpty()) {
        MessageService::warning(okno, QStringLiteral("Numer rachunku nie może być pusty"), kTytulBledu);
        return false;
    }
    // A valid number returns true at once. Otherwise the text from komunikat is put into the
    // question.
    const SprawdzenieRachunku s = sprawdz_rachunek(rachunek->text());
    if (s.poprawny())
        return true;
    // This is true only when the user confirms. False leaves the dialog open with what was typed.
    return MessageService::question(
        okno, {}, QStringLiteral("Numer rachunku jest błędny (%1). Zapisać mimo to?").arg(s.komunikat()),
        MessageKind::Warning, true);
}

} // namespace

// ---- TfrmRachunekBankowyDetail ----

TfrmRachunekBankowyDetail::TfrmRachunekBankowyDetail(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmRachunekBankowyDetail"));
    setWindowTitle(QStringLiteral("Rachunek"));

    auto* layout = new QVBoxLayout(this);
    m_wbanku = pole_z_etykieta(layout, QStringLiteral("edWBanku"), QStringLiteral("W banku (nazwa)"));
    m_rachunek = pole_z_etykieta(layout, QStringLiteral("edRachunek"), QStringLiteral("Rachunek"));
    oznacz_rachunek(m_rachunek);
    m_opis = pole_z_etykieta(layout, QStringLiteral("edOpis"), QStringLiteral("Opis"), 50);
    m_zus = ukryte_pole(layout, "chkZus", QStringLiteral("Rachunek ZUS"));
    m_aktywny = ukryte_pole(layout, "chkAktywny", QStringLiteral("Aktywny"));
    layout->addStretch(1);
    connect(przyciski(this, layout), &QPushButton::clicked, this, &TfrmRachunekBankowyDetail::zapisz);
    setMinimumWidth(420);

    // Until set_rachbank is called the fields show a default-constructed record.
    dsp_data();
}

void TfrmRachunekBankowyDetail::set_rachbank(const TRachBank& r)
{
    // Copying the whole record keeps the key, owner, default flag and the other columns that no
    // control edits, so they come back from get_rachbank unchanged.
    m_rach = r;
    dsp_data();
}

void TfrmRachunekBankowyDetail::dsp_data()
{
    m_wbanku->setText(m_rach.rach_wbanku);
    m_rachunek->setText(m_rach.rach_rachunek);
    m_opis->setText(m_rach.rach_opis);
    // The hidden box mirrors rach_zus but save_data never reads it back.
    m_zus->setChecked(m_rach.rach_zus == 1);
}

void TfrmRachunekBankowyDetail::save_data()
{
    // As typed; rach_zus and the columns without a control travel unchanged.
    m_rach.rach_wbanku = m_wbanku->text();
    m_rach.rach_rachunek = m_rachunek->text();
    m_rach.rach_opis = m_opis->text();
}

void TfrmRachunekBankowyDetail::zapisz()
{
    // The number is checked before save_data, so a refused number leaves m_rach as it was.
    if (!numer_poprawny(this, m_rachunek))
        return;
    save_data();
    accept();
}

// ---- TfrmRachunekBankowyZusDetail ----

TfrmRachunekBankowyZusDetail::TfrmRachunekBankowyZusDetail(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmRachunekBankowyZusDetail"));
    // The caption alone tells this window from the plain one; it shares the object names of the
    // fields and buttons.
    setWindowTitle(QStringLiteral("Rachunek ZUS"));

    auto* layout = new QVBoxLayout(this);
    m_wbanku = pole_z_etykieta(layout, QStringLiteral("edWBanku"), QStringLiteral("W banku (nazwa)"));
    m_rachunek = pole_z_etykieta(layout, QStringLiteral("edRachunek"), QStringLiteral("Numer rachunku"));
    oznacz_rachunek(m_rachunek);
    m_opis = pole_z_etykieta(layout, QStringLiteral("edOpis"), QStringLiteral("Opis (uwagi)"), 40);

    // The office address fields fill the rach_kth_* columns of the same account record.
    auto* adres = new QGroupBox(QStringLiteral("Dane adresowe ZUS"));
    adres->setObjectName(QStringLiteral("gbAdres"));
    auto* adresLayout = new QVBoxLayout(adres);
    m_nazwa = pole_z_etykieta(adresLayout, QStringLiteral("edNazwa"), QStringLiteral("Nazwa urzędu"), 155);
    m_ulica = pole_z_etykieta(adresLayout, QStringLiteral("edAdres"), QStringLiteral("Adres"), 100);
    m_kodp = pole_z_etykieta(adresLayout, QStringLiteral("edKodPocztowy"), QStringLiteral("Kod pocztowy"), 14);
    m_miejscowosc = pole_z_etykieta(adresLayout, QStringLiteral("edMiejscowosc"), QStringLiteral("Miejscowość"), 100);
    layout->addWidget(adres);

    auto* tytul = new QGroupBox(QStringLiteral("Tytuł przelewu/ wpłaty"));
    tytul->setObjectName(QStringLiteral("gbTytul"));
    auto* tytulLayout = new QVBoxLayout(tytul);
    m_tytulem = pole_z_etykieta(tytulLayout, QStringLiteral("edTytulem"), QStringLiteral("Tytułem"), 100);
    m_tytulemcd = pole_z_etykieta(tytulLayout, QStringLiteral("edTytulemCd"), QStringLiteral("Tytułem cd"), 100);
    layout->addWidget(tytul);

    m_zus = ukryte_pole(layout, "chkZus", QStringLiteral("Rachunek ZUS"));
    m_aktywny = ukryte_pole(layout, "chkAktywny", QStringLiteral("Aktywny"));
    layout->addStretch(1);
    connect(przyciski(this, layout), &QPushButton::clicked, this, &TfrmRachunekBankowyZusDetail::zapisz);
    setMinimumWidth(460);

    // Until set_rachbank is called the fields show a default-constructed record.
    dsp_data();
}

void TfrmRachunekBankowyZusDetail::set_rachbank(const TRachBank& r)
{
    // The whole record is kept, including rach_zus and the key, which no control here changes.
    m_rach = r;
    dsp_data();
}

void TfrmRachunekBankowyZusDetail::dsp_data()
{
    m_wbanku->setText(m_rach.rach_wbanku);
    m_rachunek->setText(m_rach.rach_rachunek);
    m_opis->setText(m_rach.rach_opis);
    m_nazwa->setText(m_rach.rach_kth_nazwa);
    m_ulica->setText(m_rach.rach_kth_adres_ulica);
    m_kodp->setText(m_rach.rach_kth_adres_kodp);
    m_miejscowosc->setText(m_rach.rach_kth_adres_miejscowosc);
    m_tytulem->setText(m_rach.rach_tytulem);
    m_tytulemcd->setText(m_rach.rach_tytulemcd);
    m_zus->setChecked(m_rach.rach_zus == 1);
}

void TfrmRachunekBankowyZusDetail::save_data()
{
    // rach_zus and the other columns without a control are not touched, so a ZUS record stays ZUS.
    m_rach.rach_wbanku = m_wbanku->text();
    m_rach.rach_rachunek = m_rachunek->text();
    m_rach.rach_opis = m_opis->text();
    m_rach.rach_kth_nazwa = m_nazwa->text();
    m_rach.rach_kth_adres_ulica = m_ulica->text();
    m_rach.rach_kth_adres_kodp = m_kodp->text();
    m_rach.rach_kth_adres_miejscowosc = m_miejscowosc->text();
    m_rach.rach_tytulem = m_tytulem->text();
    m_rach.rach_tytulemcd = m_tytulemcd->text();
}

void TfrmRachunekBankowyZusDetail::zapisz()
{
    // This uses the same check as the plain window: a blank number is refused and a wrong one is
    // kept only after confirmation.
    if (!numer_poprawny(this, m_rachunek))
        return;
    save_data();
    accept();
}
