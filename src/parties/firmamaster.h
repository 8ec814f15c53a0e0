// The own-company list: filter, add, edit, delete, make one the default, and choose one as the
// ordering party of a transfer.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>

#include <optional>

struct AppContext;
class QComboBox;
class QLineEdit;
class ListaNumerowana;
class QStandardItemModel;
class QTableView;
class SiatkaRachunkow;

class TfrmFirmaMaster : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFirmaMaster(AppContext& ctx, QWidget* parent = nullptr);

    // Before showing: the list opens on the first company of that name (any letter case).
    void set_wybrana_firma(const QString& nazwa);
    // The company chosen with "Użyj [CTRL+INS]", read again by key.
    TPrzKth get_sel_firma() const { return fSelFirma; }

    // Reads the list again and positions on the company with that key (the first row when absent).
    void odswiez(int ID1 = 0);

private:
    void grid_styl1();
    void filtruj();
    int biezacy_ID1() const;
    void pokaz_konta();
    void dodaj();
    void edytuj();
    void usun();
    void domyslna();
    void uzyj();

    AppContext& m_ctx;
    TPrzKth fSelFirma;
    QString wybranaFirma;
    QList<TPrzKth> m_firmy;
    QStandardItemModel* m_model = nullptr;
    ListaNumerowana* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_filtr = nullptr;
    QComboBox* m_filtrWg = nullptr;
    SiatkaRachunkow* m_konta = nullptr;
};

// The list as a chooser, opened on the company named `nazwa`; the chosen company after OK,
// nullopt after Cancel.
std::optional<TPrzKth> wybierz_firme(AppContext& ctx, QWidget* owner, const QString& nazwa);
// The list opened from the main window to maintain the companies.
void firmy_wlasne(AppContext& ctx, QWidget* owner);
