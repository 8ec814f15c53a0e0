// Batch printing ("Drukuj zbiorczo"): every transfer chosen in the list on its own form, one
// kind at a time (bank and ZUS from 2018 share the bank form; ZUS up to 2017; tax). The forms
// are drawn by the print window (ctx.okna.drukuj_przelewy).
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>

struct AppContext;
class QCheckBox;
class QPlainTextEdit;
class QRadioButton;


class TfrmDrukujZbiorczo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDrukujZbiorczo(AppContext& ctx, QWidget* parent = nullptr);

    // Before showing: the rows to print; only their nr_id counts, the records are read anew.
    void set_lista_przelewow(const QList<TPrzelew>& rows);

    // "Drukuj  [F8]": the list of the chosen kind, with the two print switches applied, to the
    // print window. The window stays open for the other kinds.
    void drukuj();

    // The records by kind, as read when the window was shown.
    const QList<TPrzelew>& lista_przelewow_bankowych() const { return fListaPrzel; }
    const QList<TPrzelew>& lista_przelewow_zus() const { return fListaPrzelZus; }
    const QList<TPrzelew>& lista_przelewow_us() const { return fListaPrzelUs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wczytaj_przelewy();

    AppContext& m_ctx;
    QList<TPrzelew> m_wiersze;
    QList<TPrzelew> fListaPrzel;    // bank and ZUS from 2018
    QList<TPrzelew> fListaPrzelZus; // ZUS up to 2017
    QList<TPrzelew> fListaPrzelUs;  // tax
    bool m_pokazane = false;

    QPlainTextEdit* ilosci_mem = nullptr;
    QRadioButton* bankowe_rbtn = nullptr;
    QRadioButton* zus_rbtn = nullptr;
    QRadioButton* podatki_rbtn = nullptr;
    QCheckBox* drukuj_kwoty_chbox = nullptr;
    QCheckBox* drukuj_daty_chbox = nullptr;
};
