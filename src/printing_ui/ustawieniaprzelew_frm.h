// The print settings window "Ustawienia": edits the print sections of ust_przelew.ini (margins,
// typeface, options, the colour sets of the forms) and opens the currency and tax form symbol
// dictionaries. Nothing is written until "Zapisz".
#pragma once

#include "printing/ustprzelew.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct AppContext;

class TUstawieniaPrzelew_frm : public QDialog {
    Q_OBJECT
public:
    TUstawieniaPrzelew_frm(AppContext& ctx, QWidget* parent = nullptr);

    // Reads ust_przelew.ini again and shows it in every control.
    void wczytaj();
    // The controls into the record (see save_data), then the file; closes the window on success.
    void zapisz();
    // Repaints every swatch from its R, G, B fields; a row whose fields are not all whole
    // numbers is reported ("Nieprawidłowe numery kolorów") and its swatch shows no colour.
    void wyswietl_kolory();

    const TUstPrzelew& ustawienia() const { return m_ust; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Pole = QString TUstPrzelew::*;

    // A margin or the character limit: a spin edit of whole numbers. A value that was a number
    // in the file and is left as it was (a margin of "4,5" shown as 5) is saved as it was read.
    struct PoleLiczbowe {
        QSpinBox* spin = nullptr;
        Pole pole = nullptr;
        QString wczytany;
        int wartoscWczytana = 0;
        bool liczba = false;
    };
    struct PoleWyboru {
        QCheckBox* box = nullptr;
        Pole pole = nullptr;
    };
    // One colour row: its R, G, B fields, swatch and "..." button.
    struct WierszKoloru {
        Pole pola[3] = {};
        QLineEdit* rgb[3] = {};
        QFrame* probka = nullptr;
    };

    void dsp_data();
    void save_data();
    QWidget* strona_ogolne();
    QWidget* strona_bankowe();
    QWidget* strona_zus();
    QWidget* strona_podatkowe();
    QWidget* strona_kolorow(int pierwszy, QList<QGroupBox*>* grupy);
    QGroupBox* grupa_marginesow(const QString& tytul, const QString& klucz, Pole gora, Pole lewy);
    QSpinBox* pole_liczbowe(const QString& nazwa, Pole pole, int min, int max);
    QCheckBox* pole_wyboru(const QString& nazwa, const QString& tytul, Pole pole);
    QGroupBox* grupa_koloru(int zestaw, const QString& tytul);
    void wybierz_kolor(int wiersz);
    void wybierz_czcionke();
    void resetuj_siatki();
    void otworz_waluty();
    void otworz_symbole();

    AppContext& m_ctx;
    TUstPrzelew m_ust;

    QTabWidget* m_strony = nullptr;
    QButtonGroup* m_kratki = nullptr;
    QButtonGroup* m_jaknazwacd = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QLineEdit* m_fontName = nullptr;
    QList<PoleLiczbowe> m_liczby;
    QList<PoleWyboru> m_wybory;
    QList<WierszKoloru> m_kolory;
    QList<QGroupBox*> m_grupyUkryte;
};

// Opens the print settings window modally (main window: "Ustawienia Przelewy").
void ustawienia_przelewu(AppContext& ctx, QWidget* owner);
