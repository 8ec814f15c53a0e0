// What the three small dictionaries (payment titles, currencies, tax form symbols) share: the
// list window with its prefix filter and add, edit, delete and use buttons, and the modal entry
// window with one or two edits, the check that the first is not blank, and the save.
// Each dictionary is a subclass that names its table, columns, captions and record.
#pragma once

#include "store/dataset.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class ListaNumerowana;
class QStandardItemModel;
class QTableView;
struct AppContext;

// One column of a list grid after "Lp.".
struct KolumnaSlownika {
    QString tytul;
    QString pole;          // column of the list query
    int szerokosc = 100;
    bool pogrubiona = false;
    bool obrazekDomyslnej = false; // shown as the default-entry picture, not as text
};

struct UstawieniaSlownika {
    QString objectName;
    QString caption;
    TGlAdoDs_mod::ListaSlownika lista = TGlAdoDs_mod::ListaSlownika::Waluty; // what the list shows
    QString poleKlucza;
    QString poleFiltra;    // rows whose value here begins with the filter text stay
    QList<KolumnaSlownika> kolumny;
    bool przyciskDomyslna = false;
    QString uzyjCaption;
    // Title dictionary: Ctrl+F4 edits, Ctrl+Enter and a double-click use. Otherwise Ctrl+Enter
    // edits and nothing but the button uses.
    bool klawiszeTytulow = false;
    bool maksymalizuj = false;
};

class SlownikMaster : public QDialog {
    Q_OBJECT
public:
    // Runs the list query again and puts the cursor on the row with this key (the first row
    // when it is not shown). The filter stays as typed.
    void odswiez(int klucz = 0);
    // The key of the current row; 0 when the list shows no rows.
    int biezacy_klucz() const;
    // The list query last run (WYBIERZ_ALL_..._SQL).

    void dodaj();
    void edytuj();
    void usun();
    void uzyj();
    void domyslna();

protected:
    SlownikMaster(AppContext& ctx, const UstawieniaSlownika& ust, QWidget* parent);

    // Opens the entry window on a new entry; its key after OK, 0 after Cancel.
    virtual int dodaj_wpis() = 0;
    // Opens the entry window on the stored entry; true after OK.
    virtual bool edytuj_wpis(int klucz) = 0;
    virtual void usun_wpis(int klucz) = 0;
    // Reads the stored entry (key 0: an empty one) into the "Użyj" record.
    virtual void wybierz_wpis(int klucz) = 0;
    virtual void ustaw_domyslny(int) {}

    AppContext& m_ctx;

private:
    void grid_styl1();
    void filtruj(const QString& tekst);

    UstawieniaSlownika m_ust;
    QStandardItemModel* m_model = nullptr;
    ListaNumerowana* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_filtr = nullptr;
};

// One edit of an entry window.
struct PoleWpisu {
    QString objectName;
    QString caption;
    int maxLength = 100;
};

class SlownikDetail : public QDialog {
    Q_OBJECT
public:
    // Validates; on failure a warning and the window stays open. Otherwise the edits go into
    // the record as typed and it is saved; a failed save keeps the window open too.
    void zapisz();

protected:
    SlownikDetail(AppContext& ctx, const QString& objectName, const QString& caption, const QString& strona,
                  const QList<PoleWpisu>& pola, const QString& komunikat, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    QLineEdit* pole(int i) const { return m_pola[i]; }

    virtual void save_data() = 0;
    virtual bool zapisz_rekord() = 0;

    AppContext& m_ctx;

private:
    QList<QLineEdit*> m_pola;
    QString m_komunikat;
    bool m_pokazane = false;
};
