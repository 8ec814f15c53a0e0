// TfrmDekodujAdres: the address decoding window. The user pastes a block of text, decodes it
// into the seven fields, corrects them if need be and takes them with OK.
#pragma once

#include "domain/dekodowanieadresu.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class TfrmDekodujAdres : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDekodujAdres(QWidget* parent = nullptr);

    // The seven edits as they stand.
    DekodowanyAdres wynik() const;

    // "Dekoduj adres": the pasted text over the edits as they stand.
    void dekoduj();

private:
    void pokaz(const DekodowanyAdres& a);

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QCheckBox* allegro_check = nullptr;
    QLineEdit* odbiorca_nazwa_edt = nullptr;
    QLineEdit* odb_adres_edt = nullptr;
    QLineEdit* odbiorca_kodpocz_edt = nullptr;
    QLineEdit* odb_miejscowosc = nullptr;
    QLineEdit* odbiorca_rachunek_edt = nullptr;
    QLineEdit* tytulem_edt = nullptr;
    QLineEdit* tytulemcd_edt = nullptr;
};

// The window modally above owner (through DialogRunner); the fields after OK, nullopt after
// Cancel.
std::optional<DekodowanyAdres> dekoduj_adres_okno(QWidget* owner);
