// The two small dialogs of "Faktury z KSeF": the choices of a run of transfers from the ticked
// invoices, with what the run would make shown before anything is made, and an own company's
// KSeF token.
#pragma once

#include "domain/records.h"
#include "ksef/przelewyzfaktur.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextBrowser;

// "Utwórz przelewy": the planner's choices and its plan for them, made again on every change.
class FakturyKsefPrzelewyDialog : public QDialog {
    Q_OBJECT
public:
    enum Kolumna { KolMpp, KolNumer, KolSprzedawca, KolKwota, KolRachunek, LiczbaKolumn };

    FakturyKsefPrzelewyDialog(const QList<TFakturaKsef>& faktury, DaneDoPrzelewow dane, const QDate& dzis,
                              QWidget* parent = nullptr);

    OpcjePrzelewowZFaktur opcje() const;
    const PlanPrzelewowZFaktur& plan() const { return m_plan; }

    // For the tests and the keyboard: the invoice's row, its split payment box and account list.
    int wiersz(const QString& klucz) const;
    QCheckBox* mpp(int wiersz) const;
    QComboBox* rachunek(int wiersz) const; // nullptr when the invoice names one account or none
    QRadioButton* naDzis() const { return m_naDzis; }
    QRadioButton* naTermin() const { return m_naTermin; }
    QCheckBox* grupuj() const { return m_grupuj; }
    QTextBrowser* podglad() const { return m_podglad; }
    QPushButton* utworz() const { return m_utworz; }

    void przelicz();

private:
    QList<TFakturaKsef> m_faktury;
    DaneDoPrzelewow m_dane;
    QDate m_dzis;
    PlanPrzelewowZFaktur m_plan;
    QRadioButton* m_naDzis = nullptr;
    QRadioButton* m_naTermin = nullptr;
    QCheckBox* m_grupuj = nullptr;
    QTableWidget* m_tabela = nullptr;
    QTextBrowser* m_podglad = nullptr;
    QPushButton* m_utworz = nullptr;
};

// "Token KSeF": enter, replace or remove the token of each own company, kept by its NIP in the
// keyring (or this run's memory). The token is never read back into the field.
class TokenKsefDialog : public QDialog {
    Q_OBJECT
public:
    TokenKsefDialog(const QList<TPrzKth>& firmy, int wybrana, QWidget* parent = nullptr);

    QComboBox* firma() const { return m_firma; }
    QLineEdit* token() const { return m_token; }
    void zapisz();
    void usun();
    // Whether any answer so far came from memory only (no keyring).
    bool bezSchowka() const { return m_bezSchowka; }

private:
    void pokaz_stan();
    QString nip() const;

    QList<TPrzKth> m_firmy;
    QComboBox* m_firma = nullptr;
    QLineEdit* m_token = nullptr;
    QLabel* m_stan = nullptr;
    QLabel* m_uwaga = nullptr;
    QPushButton* m_usun = nullptr;
    bool m_bezSchowka = false;
};

// The message naming the keyring's absence, shown wherever a token is kept in memory only.
QString uwaga_bez_schowka();
