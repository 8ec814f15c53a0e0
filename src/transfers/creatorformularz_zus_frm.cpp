/*
 * Turns the ZUS payment window into the contractor-list variant: a retitled form group, hidden
 * marker controls, marker and payer key cleared on save, and the default account taken from the
 * party's own record.
 */
#include "transfers/creatorformularz_zus_frm.h"

#include "ui/dialogrunner.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

Tcreatorformularz_zus_frm::Tcreatorformularz_zus_frm(AppContext& ctx, QWidget* parent)
    : Tformularz_zus_frm(ctx, parent)
{
    setObjectName(QStringLiteral("creatorformularz_zus_frm"));
    formularz_grp->setTitle(QStringLiteral("Urząd Skarbowy"));
    znacznik_cmb->setVisible(false);
    znaczniki_btn->setVisible(false);
}

void Tcreatorformularz_zus_frm::save_data()
{
    Tformularz_zus_frm::save_data();
    // Cleared only after the base save, so whatever it put into these two fields is overwritten.
    fSel_Item.znacznik = 0;
    fSel_Item.id_my = 0;
}

QString Tcreatorformularz_zus_frm::domyslny_rachunek(const TPrzKth& strona, int) const
{
    return get_konto_kth(strona).konto_rachunek;
}

void wystaw_przelew_zus(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista)
{
    Tcreatorformularz_zus_frm okno(ctx, owner);
    okno.set_lista_id(lista);
    DialogRunner::exec(okno);
}
