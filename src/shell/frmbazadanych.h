// The database location window: shows where the database is (a file, or a PostgreSQL server's
// address) and lets the user point the program at another one from the next start on; it can
// check that a location answers and holds the program's database. It never reconnects.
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
    void sprawdz_polaczenie();
    // Copies the current database file into the empty server database typed, reports the
    // comparison and, when asked, points the program at the server from the next start.
    void przenies_na_serwer();
    void zapisz();
    // The edit's location, a typed password taken out of a server address.
    QString lokalizacja() const;

    ProgramFolder m_folder;
    QLineEdit* m_edit = nullptr;
};
