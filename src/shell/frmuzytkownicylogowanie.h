// The login dialog shown at start-up: a login and a password, checked against the users of
// the database. The login typed last is offered next time.
#pragma once

#include "domain/programfolder.h"
#include "domain/records.h"

#include <QDialog>

class QLineEdit;
class TdataWspolne;

class TfrmUzytkownicyLogowanie : public QDialog {
    Q_OBJECT
public:
    TfrmUzytkownicyLogowanie(TdataWspolne& dw, const ProgramFolder& folder, QWidget* parent = nullptr);

    // The full record of the user who logged in.
    TUzytkownicy ret_uzytkownik_login() const { return m_uzytkownik; }

    void done(int result) override;

public slots:
    // "Otwórz": checks the login and password; closes with OK or says why not.
    void wejdz();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TdataWspolne& m_dw;
    ProgramFolder m_folder;
    TUzytkownicy m_uzytkownik;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_haslo = nullptr;
};
