// The import window: copies contractors and own companies from a database of program version
// 1.2 into the current database; the whole run is all or nothing.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TdataWspolne;

class TfrmPrzeniesienieDanych : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrzeniesienieDanych(TdataWspolne& dw, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wskaz_baze();
    void dzialaj();

    TdataWspolne& m_dw;
    QLineEdit* m_sciezka = nullptr;
    QCheckBox* m_kth = nullptr;
    QCheckBox* m_my = nullptr;
    bool m_wysrodkowane = false;
};
