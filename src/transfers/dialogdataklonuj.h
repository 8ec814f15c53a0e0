// The date of the transfers made by cloning: a new date, or each source transfer's own.
#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QRadioButton;

class TfrmDialogDataKlonuj : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogDataKlonuj(QWidget* parent = nullptr);

    // True when "Nowa data:" is chosen; the clones then take data().
    bool nowa_data() const;
    QDate data() const;

private:
    QRadioButton* m_nowa = nullptr;
    QRadioButton* m_zrodlowa = nullptr;
    QDateEdit* m_data = nullptr;
};
