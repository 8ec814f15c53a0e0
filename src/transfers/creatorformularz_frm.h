// Tcreatorformularz_frm: issuing one bank transfer for each of several contractors. The
// transfer is filled in once in the bank window's controls, with "<firma z listy>" standing for
// the contractor; "Generuj przelewy" stores one transfer per listed contractor, all of them or,
// when a save fails, none. The contractor is the recipient, or the issuer after "Zamień konta".
#pragma once

#include "bialalista/ocena.h"
#include "transfers/formularz_frm.h"

#include <QList>

class QLineEdit;

class Tcreatorformularz_frm : public Tformularz_frm {
    Q_OBJECT
public:
    explicit Tcreatorformularz_frm(AppContext& ctx, QWidget* parent = nullptr);

    // The contractors to issue for; only their ID1 counts.
    void set_lista_id(const QList<TPrzKth>& lista) { fListaId = lista; }
    // "Generuj przelewy" (F10).
    void generuj_przelewy();

protected:
    // A new window shows the placeholder as recipient, then the default own company.
    void pokaz_nowy() override;
    // As the bank window: the party's default account of its account list; the account kept in
    // its own record (by domyslnekonto) only when the list has none.
    QString domyslny_rachunek(const TPrzKth& strona, int zestaw) const override;
    // The decoded recipient without the titles.
    void dekoduj_adres_odbiorcy() override;

private:
    // The transfer for one listed contractor, the rest from the controls; also left in fSel_Item.
    TPrzelew przelew_dla(const TPrzKth& k, bool kontrahentWystawia);

    QList<TPrzKth> fListaId;
    UstawieniaBialejListy m_ustBialejListy; // read once per run of "Generuj przelewy"
    // Page "2 Kopia": another title for the second copy; not stored.
    QLineEdit* tytulem2_edt;
    QLineEdit* tytulemcd2_edt;
};

// The window modally with the contractors ticked in the contractor list.
// For the slot OknaProgramu::wystaw_dla_wielu (bank).
void wystaw_przelewy_bankowe(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista);
