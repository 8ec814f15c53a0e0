// The two account windows: a plain bank account and a ZUS contribution account with the office's
// address and the payment title. They only edit the record handed in; the caller saves it
// (zapisz_rachunek in rachunki.h).
#pragma once

#include "domain/records.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class QLineEdit;

class TfrmRachunekBankowyDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRachunekBankowyDetail(AppContext& ctx, QWidget* parent = nullptr);

    void set_rachbank(const TRachBank& r);
    TRachBank get_rachbank() const { return m_rach; }

private:
    void dsp_data();
    void save_data();
    void zapisz();

    AppContext& m_ctx;
    TRachBank m_rach;
    QLineEdit* m_wbanku = nullptr;
    QLineEdit* m_rachunek = nullptr;
    QLineEdit* m_opis = nullptr;
    QCheckBox* m_zus = nullptr;
    QCheckBox* m_aktywny = nullptr;
};

class TfrmRachunekBankowyZusDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRachunekBankowyZusDetail(AppContext& ctx, QWidget* parent = nullptr);

    void set_rachbank(const TRachBank& r);
    TRachBank get_rachbank() const { return m_rach; }

private:
    void dsp_data();
    void save_data();
    void zapisz();

    AppContext& m_ctx;
    TRachBank m_rach;
    QLineEdit* m_wbanku = nullptr;
    QLineEdit* m_rachunek = nullptr;
    QLineEdit* m_opis = nullptr;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_ulica = nullptr;
    QLineEdit* m_kodp = nullptr;
    QLineEdit* m_miejscowosc = nullptr;
    QLineEdit* m_tytulem = nullptr;
    QLineEdit* m_tytulemcd = nullptr;
    QCheckBox* m_zus = nullptr;
    QCheckBox* m_aktywny = nullptr;
};
