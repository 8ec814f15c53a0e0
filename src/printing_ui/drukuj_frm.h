// The print window: every print of the program goes through it. A caller hands over one
// transfer, a list, the rows of a collective order or statement, or contractors; the user picks
// a report and sends it to the printer, the preview or a PDF file, as often as wanted. The last
// choice is remembered per print kind in stanformatek.ini.
#pragma once

#include "printing/raporty.h"
#include "printing/ustprzelew.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPrinter;
struct AppContext;

// How the window reaches the system print dialog and the preview; tests install their own.
class WyjscieWydruku {
public:
    virtual ~WyjscieWydruku() = default;
    // The system print dialog on the printer; true when the user chose to print.
    virtual bool wybierz_drukarke(QPrinter& printer, QWidget* owner);
    // The preview, maximised at 100 %; rysuj draws the pages whenever the preview asks.
    virtual void podglad(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter*)>& rysuj);

    static WyjscieWydruku& current();
    // nullptr restores the system dialogs.
    static void install(WyjscieWydruku* wyjscie);
};

class Tdrukuj_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tdrukuj_frm(AppContext& ctx, QWidget* parent = nullptr);

    // Hand-over operations, one before showing: store the data, set the caption and the print
    // kind, list its reports with the first one chosen.
    void set_przelew(const TPrzelew& p);
    void set_przelew_zus(const TPrzelew& p);
    void set_przelew_us(const TPrzelew& p);
    void set_zbiorowka(const QList<TPrzelew>& wiersze, const TParZbiorowka& par);
    void set_zest_przel(const QList<TPrzelew>& wiersze, const TParZbiorowka& par);
    void set_przelew_lista(const QList<TPrzelew>& lista);
    void set_przelew_zus_lista(const QList<TPrzelew>& lista);
    void set_przelew_us_lista(const QList<TPrzelew>& lista);
    void set_zestawienie_danych_osobowych(const QList<TPrzKth>& lista);

    // 0 the printer, 1 the preview. Nothing happens without a chosen report.
    void steruj_drukowanie(int wydrukPodglad);
    // The chosen report into a PDF file named by the user.
    void zapisz_pdf();

    int rodzaj_rap() const { return m_rodzaj_rap; }
    // The chosen report's position in the list, -1 when none is chosen.
    int wybrana_pozycja() const;
    const DaneWydruku& dane() const { return m_dane; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ustaw_rodzaj(int rodzaj);
    void wczytaj_wybor();
    // The chosen report, or -1 after an error message when it cannot be printed.
    int sprawdzony_wybor();
    // One notice for the whole print when transfers of report pozycja go without their QR code
    // because of their amounts.
    void uprzedz_o_kodach_qr(int pozycja);

    AppContext& m_ctx;
    int m_rodzaj_rap = 0;
    DaneWydruku m_dane;
    TUstPrzelew fUstawienia;
    QListWidget* m_lista = nullptr;
    bool m_pokazane = false;
};

// Openers of the print window for the slots of OknaProgramu, one per hand-over.
// One transfer; the kind follows rodzaj_przelewu: bank and ZUS from 2018 on the bank form,
// ZUS up to 2017 and tax on their own forms.
void drukuj_przelew(AppContext& ctx, QWidget* owner, const TPrzelew& p);
// A list of transfers of one kind, by the first row's kind; nothing for an empty list.
void drukuj_przelewy(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& lista);
void drukuj_zestawienie(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par);
void drukuj_zbiorowke(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze, const TParZbiorowka& par);
void drukuj_dane_osobowe(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista);
