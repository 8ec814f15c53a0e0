// "Biała lista VAT": the list read in (its date and counts), reading the day's flat file with a
// progress bar and a cancel, and the settings of the check (threshold, how old a list may be,
// the online service).
#pragma once

#include "bialalista/import.h"
#include "ui/appcontext.h"

#include <QDialog>

#include <atomic>
#include <optional>

class KwotaEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;

class TfrmBialaLista : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBialaLista(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmBialaLista() override;

    // Starts reading a file (as "Wczytaj plik białej listy" does after the chooser).
    void wczytaj_plik(const QString& plik);
    bool wczytuje() const { return m_watek != nullptr; }

    void reject() override;

private:
    void pokaz_stan();
    void wybierz_plik();
    void po_wczytaniu();
    void zapisz();

    AppContext& m_ctx;
    QLabel* stan_listy_lbl;
    QPushButton* btnWczytaj;
    QPushButton* btnAnuluj;
    QProgressBar* postep_pbr;
    KwotaEdit* prog_edt;
    QSpinBox* wiek_spn;
    QCheckBox* online_chbox;
    QLineEdit* adres_edt;

    QThread* m_watek = nullptr;
    std::atomic<bool> m_anuluj{false};
    std::optional<WynikImportuBialejListy> m_wynik;
};
