// TKreatorMainForm, the one window of Migralon: where the 2010 database and the 2017 database
// are, whether they exist and whether either program runs, and on request a copy of the 2010
// file into the 2017 database or the 2017 settings pointed at a 2010 file. A 2017 database that
// holds transfers, contractors or own companies is replaced only when the user agrees, and stays
// beside the new one as a dated copy.
//
// Paths come from the program folder (the build's folder of Migralon's program file, or the
// user's data folder of an installed program) and its parent:
//   2010 database    parent/2010/data/przDb.mdb (the name found without regard to letter case)
//   2017 database    the file Blankor opens: sciezka_bazy of section program of the program
//                    folder's ust_przelew.ini, by default data/przDB.mdb in the program folder;
//                    or a database on a PostgreSQL server, which the wizard does not copy into
// Whether a program runs is read from the database file's lock file; one left by a crash is
// stale and does not count. A database on a server has no lock file, and the window says so.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the wizard asks of the desktop; tests put a recorder in its place.
class UslugiKreatora {
public:
    enum class Rodzaj { Informacja, Ostrzezenie, Blad };

    virtual ~UslugiKreatora();
    virtual void komunikat(QWidget* parent, Rodzaj rodzaj, const QString& tytul, const QString& tekst);
    // A Yes/No question; Enter answers No. True for Yes.
    virtual bool pytanie(QWidget* parent, const QString& tytul, const QString& tekst);
    // Opens a file with the desktop's default program; false when nothing could.
    virtual bool otworz(const QString& sciezka);
    // A file chosen by the user, or an empty text.
    virtual QString wybierz_plik(QWidget* parent, const QString& katalog, const QString& filtr);
};

// Rows of kartoteka in a database of any generation (Access or the engine's own file).
struct LiczbaPrzelewow {
    qint64 odczytane = 0;
    qint64 w_pliku = 0;      // what the file says it holds: more than odczytane in a damaged file
    bool uszkodzony = false; // a damaged Access file did not give every row
};
// nullopt when the file cannot be read as such a database.
std::optional<LiczbaPrzelewow> liczba_przelewow(const QString& sciezka);

// What a database about to be replaced holds that the user would miss: transfers, contractors
// and own companies (Access of any generation or the engine's own file).
struct ZawartoscBazy {
    qint64 przelewy = 0;
    qint64 kontrahenci = 0;
    qint64 firmy = 0;
    bool pusta() const { return przelewy == 0 && kontrahenci == 0 && firmy == 0; }
};
// nullopt when the file cannot be read as such a database; an empty file holds nothing.
std::optional<ZawartoscBazy> zawartosc_bazy(const QString& sciezka);

// A replaced database keeps beside itself the copy nazwa_kopii_zapasowej names
// (domain/kopiapliku.h), as the original of a converted file does.

// Copies `zrodlo` over `cel` through a temporary file beside `cel` that is renamed into place:
// `cel` is either the old file or a whole copy, never half of one. False with the reason.
bool kopiuj_plik_atomowo(const QString& zrodlo, const QString& cel, QString* blad = nullptr);

class TKreatorMainForm : public QWidget {
    Q_OBJECT
public:
    // `uslugi` nullptr: message boxes, the desktop and the file dialog.
    explicit TKreatorMainForm(const QString& katalogProgramu, UslugiKreatora* uslugi = nullptr,
                              QWidget* parent = nullptr);
    ~TKreatorMainForm() override;

    QString baza2010() const { return m_baza2010; }
    QString baza2017() const { return m_baza2017; }

    // The messages of the failed checks of the chosen option (1-4), one per entry.
    QStringList sprawdz() const;
    int wybrana_opcja() const;

public slots:
    void odswiez_2010();
    void odswiez_2017();
    void dzialaj();
    void pomoc();

private:
    QString plik_bazy_2010() const;
    QString plik_bazy_2017() const;
    void kopiuj(const QString& zrodlo);
    void podlacz();
    void komunikat(UslugiKreatora::Rodzaj rodzaj, const QString& tekst);
    bool plikIstnieje(const QString& tekst) const;
    bool katalogIstnieje(const QString& tekst) const;
    bool uruchomiony2017() const;

    QString m_katalogProgramu;
    QString m_baza2010;
    QString m_baza2017;
    UslugiKreatora* m_uslugi;
    UslugiKreatora m_domyslne;

    QLineEdit* EditSciezkaBazy;
    QLineEdit* EditStatusIstnieje;
    QLineEdit* EditCzyJestUruchomiony2013;
    QLineEdit* EditLiczbaRekordow;
    QLabel* LabelStatusPolaczenia;
    QLabel* LabelBlankor2010Wlaczony;
    QLabel* Label1;
    QLineEdit* EditSciezka2017;
    QLineEdit* EditSciezkaDanychProgramu2017;
    QLabel* LabelUruchomiony2017;
    QLabel* Label2;
    QRadioButton* RadioButtonSkopiuj;
    QRadioButton* RadioButtonSkopiujZInnejLokalizacji;
    QLineEdit* EditFileBazaWlasnaKopiuj;
    QRadioButton* RadioButtonWskazBazeDanychIPodlaczProgram;
    QLineEdit* EditFileBazaWlasnaPodlacz;
    QRadioButton* RadioButtonNieRobNic;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* ButtonDzialaj;
    QPushButton* Button1;
};
