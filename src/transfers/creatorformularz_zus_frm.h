// Tcreatorformularz_zus_frm: the ZUS payment window (form up to 2017) opened from the contractor
// list with the ticked contractors. It stores a single transfer from its own fields, as the ZUS
// window does, without a marker and without the payer's key; the list it is given is not used.
#pragma once

#include "transfers/formularz_zus_frm.h"

#include <QList>

class Tcreatorformularz_zus_frm : public Tformularz_zus_frm {
    Q_OBJECT
public:
    explicit Tcreatorformularz_zus_frm(AppContext& ctx, QWidget* parent = nullptr);

    // The ticked contractors, kept as handed over.
    void set_lista_id(const QList<TPrzKth>& lista) { fListaId = lista; }
    void save_data() override;

protected:
    // The account kept in the company's own record, by its domyslnekonto.
    QString domyslny_rachunek(const TPrzKth& strona, int zestaw) const override;

private:
    QList<TPrzKth> fListaId;
};

// The window modally with the contractors ticked in the contractor list.
// For the slot OknaProgramu::wystaw_dla_wielu (ZUS).
void wystaw_przelew_zus(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista);
