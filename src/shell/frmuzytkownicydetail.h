// The user card: login, names, e-mail and the password. A password set here travels in the
// record as typed until "Zapisz", where the record access layer hashes it.
#pragma once

#include "domain/records.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TdataWspolne;

class TfrmUzytkownicyDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUzytkownicyDetail(TdataWspolne& dw, QWidget* parent = nullptr);

    void set_sel_item(const TUzytkownicy& user);
    TUzytkownicy get_sel_item() const { return m_rec; }

private:
    void dsp_data();
    void save_data();
    void ustaw_haslo();
    void zapisz();

    TdataWspolne& m_dw;
    TUzytkownicy m_rec;
    // uz_haslo holds a password set in this card, not the stored hash.
    bool m_hasloJawne = false;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_imie = nullptr;
    QLineEdit* m_nazwisko = nullptr;
    QLineEdit* m_email = nullptr;
};
