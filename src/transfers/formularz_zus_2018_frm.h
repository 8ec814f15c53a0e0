// Tformularz_zus_2018_frm: the ZUS payment window from 2018 on (kind 3). A bank transfer to the
// payer's own ZUS contribution account: the recipient comes from one of the own company's ZUS
// accounts (name, address and title kept with the account), printed on the bank form.
#pragma once

#include "transfers/formularz_frm.h"

class Tformularz_zus_2018_frm : public Tformularz_frm {
    Q_OBJECT
public:
    explicit Tformularz_zus_2018_frm(AppContext& ctx, QWidget* parent = nullptr);

    void save_data() override;
    // The issuer as in the bank window, and its default ZUS account as the recipient.
    void dsp_wystawiajacy() override;
    // The recipient controls from a ZUS account of the own company.
    void DspRachunekZus(const TRachBank& r);

protected:
    // "Lista [F2]": the issuer's ZUS accounts.
    void lista_kth() override;
    // A stored transfer's ZUS account: by id_kontrah, else by its number among the issuer's.
    void wczytaj_odbiorce() override;

    // The recipient here is the ZUS account of a stored transfer, not a contractor.
    TRachBank fSelKth;
};

// The ZUS window from 2018 on p, modally; the saved transfer after OK, nullopt after Cancel.
// For the slot OknaProgramu::edytuj_przelew (kind 3).
std::optional<TPrzelew> edytuj_przelew_zus_2018(AppContext& ctx, QWidget* owner, const TPrzelew& p);
