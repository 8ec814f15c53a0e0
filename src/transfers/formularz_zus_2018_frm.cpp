#include "transfers/formularz_zus_2018_frm.h"

#include "store/datawspolne.h"
#include "ui/dialogrunner.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tformularz_zus_2018_frm::Tformularz_zus_2018_frm(AppContext& ctx, QWidget* parent)
    : Tformularz_frm(ctx, parent)
{
    setObjectName(QStringLiteral("formularz_zus_2018_frm"));
    setWindowTitle(QStringLiteral("Przelew / Wpłata ZUS 2018"));

    auto* etykieta = new QLabel(QStringLiteral("ZUS 2018"));
    etykieta->setObjectName(QStringLiteral("zus_2018_lbl"));
    QFont f = etykieta->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    etykieta->setFont(f);
    lewa_kolumna->insertWidget(0, etykieta);

    lista_kth_btn->setToolTip(QStringLiteral("Lista kont ZUS"));
    // The recipient's account button picks among the same ZUS accounts: its key is an account's,
    // not a contractor's.
    disconnect(btnListaKontOdb, nullptr, this, nullptr);
    connect(btnListaKontOdb, &QToolButton::clicked, this, [this] { lista_kth(); });
    // The recipient is the company's own ZUS account: there is no address to decode.
    QSizePolicy sp = dekoduj_adres_odb_btn->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    dekoduj_adres_odb_btn->setSizePolicy(sp);
    dekoduj_adres_odb_btn->setVisible(false);
    dekoduj_adres_wystawiajacy_btn->setVisible(false);
    // ZUS contributions are never split payments.
    mpp_grp->setVisible(false);
    biala_lista_lbl->setVisible(false);
    resize(width(), sizeHint().height());
}

void Tformularz_zus_2018_frm::wczytaj_odbiorce()
{
    const TPrzelew& p = fSel_Item;
    TdataWspolne& dw = *m_ctx.dw;
    if (p.id_kontrah != 0)
        fSelKth = dw.get_rachbank_for_id(p.id_kontrah, TdataWspolne::RachunkiFirm);
    else if (p.id_my != 0)
        fSelKth = dw.get_rachbank_where(QStringLiteral("WHERE rach_zus = 1 AND rach_kontrah_id = ? AND rach_rachunek = ?"),
                                        TdataWspolne::RachunkiFirm, {p.id_my, p.dost_konto});
}

void Tformularz_zus_2018_frm::save_data()
{
    Tformularz_frm::save_data();
    TPrzelew& p = fSel_Item;
    // Without a stored ZUS account the hidden id holds the one shown (the base already took it).
    if (fSelKth.rach_id != 0)
        p.id_kontrah = fSelKth.rach_id;
    p.rodzaj_przelewu = 3;
}

void Tformularz_zus_2018_frm::dsp_wystawiajacy()
{
    Tformularz_frm::dsp_wystawiajacy();
    DspRachunekZus(m_ctx.dw->get_rachbank_domyslny(fSelNaszaFirma.ID1, 1, TdataWspolne::RachunkiFirm));
}

void Tformularz_zus_2018_frm::DspRachunekZus(const TRachBank& r)
{
    odbiorca_nazwa_edt->setText(r.rach_kth_nazwa);
    odb_adres_edt->setText(r.rach_kth_adres_ulica);
    odbiorca_kodpocz_edt->setText(r.rach_kth_adres_kodp);
    odb_miejscowosc->setText(r.rach_kth_adres_miejscowosc);
    odb_skrot_edt->setText(r.rach_kth_adres_skrot);
    odbiorca_id->setText(QString::number(r.rach_id));
    odbiorca_rachunek_edt->setText(r.rach_rachunek);
    tytulem_edt->setText(r.rach_tytulem);
    tytulemcd_edt->setText(r.rach_tytulemcd);
    uwagi_tekst->setText(r.rach_opis);
}

void Tformularz_zus_2018_frm::lista_kth()
{
    const int id = id_z_pola(wyst_id);
    if (id <= 0 || !m_ctx.okna.wybierz_rachunek)
        return;
    // The account picked is the one saved, so its key goes with its number.
    if (const auto r = m_ctx.okna.wybierz_rachunek(this, TdataWspolne::RachunkiFirm, id, 1)) {
        fSelKth = *r;
        DspRachunekZus(*r);
    }
}

std::optional<TPrzelew> edytuj_przelew_zus_2018(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    Tformularz_zus_2018_frm okno(ctx, owner);
    okno.set_przelew_data(p);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_przelew();
}
