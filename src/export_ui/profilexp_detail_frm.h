// The export profile editor: name, description, output folder, file name mode, encoding, bank
// layout, the limit of transfers per file and the date mode of the lines.
#pragma once

#include "domain/records.h"

#include <QDialog>

struct AppContext;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TProfilExp_detail_frm : public QDialog {
    Q_OBJECT
public:
    TProfilExp_detail_frm(AppContext& ctx, QWidget* parent = nullptr);

    void set_sel_item(const TProfilExp& profil);
    // The profile as saved (its prof_id set) after OK.
    TProfilExp get_sel_item() const { return m_rec; }

private:
    void dsp_data();
    void save_data();
    bool kontrola();
    void wybierz_katalog();
    void zapisz();

    AppContext& m_ctx;
    TProfilExp m_rec;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_opis = nullptr;
    QLineEdit* m_katalog = nullptr;
    QRadioButton* m_stala = nullptr;
    QRadioButton* m_generowana = nullptr;
    QLineEdit* m_nazwaStala = nullptr;
    QLineEdit* m_rozszerzenie = nullptr;
    QComboBox* m_kodowanie = nullptr;
    QComboBox* m_bank = nullptr;
    QSpinBox* m_maks = nullptr;
    QRadioButton* m_ustawDate = nullptr;
    QRadioButton* m_dataWystawienia = nullptr;
    QDateEdit* m_data = nullptr;
};
