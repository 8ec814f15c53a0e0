// The database location window: shows where the database file is and lets the user point the
// program at another file from the next start on. It neither checks the path nor reconnects.
#pragma once

#include "domain/programfolder.h"

#include <QDialog>

class QLineEdit;

class TfrmBazaDanych : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBazaDanych(const ProgramFolder& folder, QWidget* parent = nullptr);

private:
    void wybierz_plik();
    void zapisz();

    ProgramFolder m_folder;
    QLineEdit* m_edit = nullptr;
};
