// Tformularz_zus_frm: the ZUS payment window for the form used up to 2017 (kind 1). The
// recipient is always ZUS: one of the fixed accounts of konta_zus; the payer fills the
// identification boxes printed on the numbered fields of the ZUS form.
#pragma once

#include "transfers/oknoprzelewu.h"

#include <QDate>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The declaration period proposed for a transfer without one: year and two-digit month of the
// day 32 days before `dzis` (the month just closed, also early in a month).
struct OkresDeklaracji {
    QString rok;
    QString miesiac;
};
OkresDeklaracji okres_deklaracji(QDate dzis);
// The period a transfer shows: its stored year and month, each defaulting to the 32-days-back
// period of dzis. The previous program generation kept the whole period as YYYYMM in the year
// with no month; that is shown as its year and month.
OkresDeklaracji okres_przelewu(const QString& rok, const QString& miesiac, QDate dzis);

class Tformularz_zus_frm : public OknoPrzelewu {
    Q_OBJECT
public:
    explicit Tformularz_zus_frm(AppContext& ctx, QWidget* parent = nullptr);

    void dsp_data() override;
    void save_data() override;
    // The chosen own company (fSelNaszaFirma) as payer, with its default accounts.
    void dsp_wystawiajacy() override;
    void set_przelew_data(const TPrzelew& p) override;
    void laduj_hint();

protected:
    // The default own company, its REGON as the second identifier.
    void pokaz_nowy() override;
    void po_wyborze_firmy() override { odswiez_identyfikator(); }

    // The numbered fields of the form, the ZUS account box first.
    QGroupBox* formularz_grp;
    QComboBox* konta_zus_cmb;
    QLineEdit* wyst_nazwacd_edt;
    QLineEdit* Nip_edt;
    QComboBox* zus_iduzup_cmb;
    QLineEdit* zus_numeriduzup_edt;
    QComboBox* zus_typwplaty_cmb;
    QLineEdit* zus_nrdeklaracji_edt;
    QComboBox* zus_deklaracja2_cmb;
    QComboBox* zus_deklaracja1_cmb;
    QLineEdit* zus_nrdecyzji_edt;
    QLineEdit* wyst_lk_edt;
    QLineEdit* wyst_bank_edt;
    QLineEdit* konta_zus_edt;
    QToolButton* btnListaKontZus;

private:
    // "08." from the chosen company by identifier type: NUSP (the NIP), REGON, PESEL, else empty.
    void odswiez_identyfikator();
};

// The ZUS window (up to 2017) on p, modally; the saved transfer after OK, nullopt after Cancel.
// For the slot OknaProgramu::edytuj_przelew (kind 1).
std::optional<TPrzelew> edytuj_przelew_zus(AppContext& ctx, QWidget* owner, const TPrzelew& p);
