/*
 * Maps each print kind and list position to the form it prints, and renders that form through one
 * shared routine, rysuj. rysuj checks the position, loads the band report project when needed and
 * dispatches to the bank, postal, ZUS, tax, personal data or band printers. The paged-device and
 * PDF paths first run rysuj on a canvas that draws nothing, so a failing report stops before the
 * device is touched. Only then does drukuj_raport set the page layout and draw for real. The rest
 * formats amounts and fills the texts of the statement and the collective order.
 */
#include "raporty.h"

#include "canvas.h"
#include "daneosobowe.h"
#include "domain/programfolder.h"
#include "przelewbankowy.h"
#include "przelewpocztowy.h"
#include "przelewzusus.h"
#include "raportypasmowe.h"
#include "ustprzelew.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <optional>

namespace {

// The positions here are the `pozycja` values of kind 1, and uklad_bankowy and uklad_pocztowy
// decode them by index. Reordering or inserting an entry therefore changes which form each
// position prints.
const QStringList& raporty_bankowe_pojedyncze()
{
    static const QStringList l = {
        QStringLiteral("Przelew wydruk 2 kopie - na czystej kartce "),
        QStringLiteral("Przelew nadruk 2 kopie - na formularzu"),
        QStringLiteral("Przelew wydruk 2 kopie z potwierdzeniem - na czystej kartce"),
        QStringLiteral("Przelew wydruk 1 kopia z potwierdzeniem - na czystej kartce"),
        QStringLiteral("Przelew wydruk 4 kopie - na czystej kartce"),
        QStringLiteral("Przelew wydruk 2 kopie - z potwierdzeniem na formularzu"),
    };
    return l;
}

// Kind 6 shares positions 0 to 3 with kind 1 but continues with serial layouts. Position 4
// therefore means a postal form here and the four-copy bank form in kind 1.
const QStringList& raporty_bankowe_lista()
{
    static const QStringList l = {
        QStringLiteral("Przelew wydruk 2 kopie - na czystej kartce "),
        QStringLiteral("Przelew nadruk 2 kopie - na formularzu"),
        QStringLiteral("Przelew wydruk 2 kopie z potwierdzeniem - na czystej kartce"),
        QStringLiteral("Przelew wydruk 1 kopia z potwierdzeniem - na czystej kartce"),
        QStringLiteral("Przelew wydruk 1 kopia z potw. seryjny - na czystej kartce"),
        QStringLiteral("Przelew wydruk 1 kopia seryjny - na czystej kartce"),
        QStringLiteral("Przelew nadruk 1 kopia - na formularzu - seryjny"),
    };
    return l;
}

// The bank form arrangement of a report of kind 1 or 6; nullopt for the postal forms.
std::optional<UkladPrzelewuBankowego> uklad_bankowy(int rodzaj, int pozycja)
{
    // Kind 1 splits into bank 0, 1, 4 and postal 2, 3, 5; kind 6 into bank 0, 1, 5, 6 and postal
    // 2, 3, 4. Each listed position falls in exactly one of the two functions, which lets rysuj
    // dereference the postal result whenever this one is empty.
    switch (pozycja) {
    case 0:
        return UkladPrzelewuBankowego::Wydruk2Kopie;
    case 1:
        return UkladPrzelewuBankowego::Nadruk2Kopie;
    case 4:
        if (rodzaj == RapPrzelew)
            return UkladPrzelewuBankowego::Wydruk4Kopie;
        break;
    case 5:
        if (rodzaj == RapPrzelewLista)
            return UkladPrzelewuBankowego::WydrukSeryjny;
        break;
    case 6:
        if (rodzaj == RapPrzelewLista)
            return UkladPrzelewuBankowego::NadrukSeryjny;
        break;
    }
    return std::nullopt;
}

// The postal form arrangement of a report of kind 1 or 6; nullopt for the bank forms.
std::optional<UkladPrzelewuPocztowego> uklad_pocztowy(int rodzaj, int pozycja)
{
    switch (pozycja) {
    case 2:
        return UkladPrzelewuPocztowego::Wydruk2Kopie;
    case 3:
        return UkladPrzelewuPocztowego::Wydruk1Kopia;
    case 4:
        if (rodzaj == RapPrzelewLista)
            return UkladPrzelewuPocztowego::WydrukSeryjny;
        break;
    case 5:
        if (rodzaj == RapPrzelew)
            return UkladPrzelewuPocztowego::Nadruk2Kopie;
        break;
    }
    return std::nullopt;
}

// Position 0 of the ZUS and tax lists prints on blank paper, position 1 on the pre-printed form.
UkladPrzelewuZusUs uklad_zus_us(int pozycja)
{
    return pozycja == 1 ? UkladPrzelewuZusUs::Nadruk2Kopie : UkladPrzelewuZusUs::Wydruk2Kopie;
}

bool jest_pasmowy(int rodzaj)
{
    // Kinds 4 and 5 are drawn from the band report project rather than from fixed forms, and rysuj
    // runs no data check for them: an empty list still prints the headings and the sum.
    return rodzaj == RapZbiorowka || rodzaj == RapZestawienie;
}

bool ustaw_blad(QString* blad, const QString& tekst)
{
    // Returns false so callers can store the message and fail in one statement; a null pointer
    // just drops the message.
    if (blad)
        *blad = tekst;
    return false;
}

// Draws nothing: a report is first run on it, so that a bad setting or a missing project page
// stops the print before a printer or a file sees anything.
class PustaCanvas : public Canvas {
protected:
    void drawRectangle(double, double, double, double) override {}
    void drawEllipse(double, double, double, double) override {}
    void drawLine(double, double, double, double) override {}
    void drawText(double, double, const QString&) override {}
    void startPage() override {}
    void applyOrientation(QPageLayout::Orientation) override {}
};

// strona: the device's page in mm; an empty size for the paper each form assumes (A4).
bool rysuj(Canvas& canvas, int rodzaj, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust,
           const ProgramFolder& folder, QString* blad, const QMarginsF& niedrukowalne, bool orientacja,
           const QSizeF& strona = {})
{
    // This also rejects unknown kinds, whose report list is empty, so the code below only sees a
    // known kind with a position inside its list.
    if (!raport_dostepny(rodzaj, pozycja, blad))
        return false;

    if (jest_pasmowy(rodzaj)) {
        ProjektRaportu projekt;
        // The project is read from disk on every call, so a dry run and the real draw each read
        // it.
        if (!wczytaj_projekt_raportu(sciezka_projektu_bazowego(folder), &projekt, blad))
            return false;
        // Statement positions 0 and 1 are passed on as column sets 1 and 2.
        if (rodzaj == RapZbiorowka)
            drukuj_zbiorowke(canvas, projekt, niedrukowalne, dane.przelewy, dane.par);
        else
            drukuj_zestawienie(canvas, projekt, niedrukowalne, pozycja + 1, dane.przelewy, dane.par);
        return true;
    }

    // Personal data prints the contractor list and every other kind the transfers; an empty one
    // fails before any page is drawn.
    const bool brakDanych = rodzaj == RapDaneOsobowe ? dane.kontrahenci.isEmpty() : dane.przelewy.isEmpty();
    if (brakDanych)
        return ustaw_blad(blad, QStringLiteral("Brak danych do wydruku."));
    // Only the direct canvas entry point asks for this. The device path sets the orientation on
    // the device before painting begins and passes false, as the dry run does.
    if (orientacja)
        canvas.setPageOrientation(orientacja_raportu(rodzaj, pozycja));

    switch (rodzaj) {
    case RapPrzelew:
        // The single-transfer kinds print only przelewy.first(), which the emptiness check above
        // guarantees exists. Only the bank printers receive the device page size.
        if (const auto bankowy = uklad_bankowy(rodzaj, pozycja))
            return drukuj_przelew_bankowy(canvas, dane.przelewy.first(), ust, *bankowy, 0, blad, strona);
        return drukuj_przelew_pocztowy(canvas, dane.przelewy.first(), ust, *uklad_pocztowy(rodzaj, pozycja), 0, blad);
    case RapPrzelewLista:
        if (const auto bankowy = uklad_bankowy(rodzaj, pozycja))
            return drukuj_przelewy_bankowe(canvas, dane.przelewy, ust, *bankowy, blad, strona);
        return drukuj_przelewy_pocztowe(canvas, dane.przelewy, ust, *uklad_pocztowy(rodzaj, pozycja), blad);
    case RapPrzelewZus:
        return drukuj_przelew_zus(canvas, dane.przelewy.first(), ust, uklad_zus_us(pozycja), blad);
    case RapPrzelewUs:
        return drukuj_przelew_us(canvas, dane.przelewy.first(), ust, uklad_zus_us(pozycja), blad);
    case RapPrzelewZusLista:
        return drukuj_przelewy_zus(canvas, dane.przelewy, ust, uklad_zus_us(pozycja), blad);
    case RapPrzelewUsLista:
        return drukuj_przelewy_us(canvas, dane.przelewy, ust, uklad_zus_us(pozycja), blad);
    case RapDaneOsobowe:
        return drukuj_na_stronach(canvas, int(dane.kontrahenci.size()), 1, 0, [&](int i, double) {
            drukuj_dane_osobowe(canvas, dane.kontrahenci.at(i));
            return true;
        });
    }
    return ustaw_blad(blad, QStringLiteral("Nie wybrano raportu."));
}

// Inserts a separator wherever the count of digits still to the right is a multiple of three. For
// "1234567", n = 7, so separators go before indexes 1 and 4, giving 1 234 567. Any sign must be
// removed first or it counts as a digit.
QString z_grupami(const QString& cyfry)
{
    QString out;
    const int n = int(cyfry.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(0x00A0); // the Polish thousands separator
        out += cyfry.at(i);
    }
    return out;
}

} // namespace

// These names are both what the print window lists and the valid position range for
// raport_dostepny. The ZUS single and list kinds share their two names, as do the tax kinds.
QStringList lista_raportow(int rodzaj_rap)
{
    switch (rodzaj_rap) {
    case RapPrzelew:
        return raporty_bankowe_pojedyncze();
    case RapPrzelewZus:
    case RapPrzelewZusLista:
        return {QStringLiteral("Przelew ZUS - wydruk 2 kopie"), QStringLiteral("Przelew ZUS nadruk 2 kopie - na formularzu")};
    case RapPrzelewUs:
    case RapPrzelewUsLista:
        return {QStringLiteral("Przelew US - wydruk 2 kopie"), QStringLiteral("Przelew US nadruk 2 kopie - na formularzu")};
    case RapZbiorowka:
        return {QStringLiteral("Zbiorcze polecenie przelewu")};
    case RapZestawienie:
        return {QStringLiteral("Zestawienie operacji"), QStringLiteral("Zestawienie operacji wersja 2")};
    case RapPrzelewLista:
        return raporty_bankowe_lista();
    case RapDaneOsobowe:
        return {QStringLiteral("Zestawienie danych osobowych")};
    }
    return {};
}

QString tytul_rodzaju(int rodzaj_rap)
{
    switch (rodzaj_rap) {
    case RapZbiorowka:
        return QStringLiteral("Zbiorówka");
    case RapZestawienie:
        return QStringLiteral("Zestawienie");
    case RapDaneOsobowe:
        return QStringLiteral("Dane osobowe");
    }
    // Kinds 1, 2, 3, 6, 7, 8 and any unknown kind fall through to "Przelew".
    return QStringLiteral("Przelew");
}

bool raport_dostepny(int rodzaj_rap, int pozycja, QString* powod)
{
    // An unknown kind yields an empty list, so every position fails for it.
    if (pozycja < 0 || pozycja >= lista_raportow(rodzaj_rap).size())
        return ustaw_blad(powod, QStringLiteral("Nie wybrano raportu."));
    return true;
}

QPageLayout::Orientation orientacja_raportu(int rodzaj_rap, int pozycja)
{
    // Position 4 of kind 1 is the four-copy bank form. Position 4 of kind 6 is a postal serial
    // form and stays portrait.
    return rodzaj_rap == RapPrzelew && pozycja == 4 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool drukuj_raport(Canvas& canvas, int rodzaj_rap, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust,
                   const ProgramFolder& folder, QString* blad, const QMarginsF& niedrukowalneCale)
{
    // Draws straight onto the caller's canvas with no dry run, so a failure can leave it partly
    // drawn.
    return rysuj(canvas, rodzaj_rap, pozycja, dane, ust, folder, blad, niedrukowalneCale, true);
}

bool sprawdz_raport(int rodzaj_rap, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust,
                    const ProgramFolder& folder, QString* blad)
{
    PustaCanvas proba;
    // No margins and no orientation: the dry run only has to reach every failure point of rysuj.
    return rysuj(proba, rodzaj_rap, pozycja, dane, ust, folder, blad, QMarginsF(), false);
}

bool drukuj_raport(QPagedPaintDevice& device, int rodzaj_rap, int pozycja, const DaneWydruku& dane,
                   const TUstPrzelew& ust, const ProgramFolder& folder, QString* blad)
{
    QPageLayout uklad = device.pageLayout();
    // Inches, because the band reports measure everything in inches. This copy is only read; the
    // device gets its layout below.
    uklad.setUnits(QPageLayout::Inch);
    const QMarginsF niedrukowalne = uklad.minimumMargins();

    PustaCanvas proba;
    // The dry run catches a bad position, missing data or a broken project before setPageLayout or
    // a painter touches the device.
    if (!rysuj(proba, rodzaj_rap, pozycja, dane, ust, folder, blad, niedrukowalne, false))
        return false;

    if (jest_pasmowy(rodzaj_rap)) {
        // The band reports count from the paper's corner and keep their own margins.
        ProjektRaportu projekt;
        if (!wczytaj_projekt_raportu(sciezka_projektu_bazowego(folder), &projekt, blad))
            return false;
        // The page size comes from the project with zero margins. Full page mode, together with
        // setFullPage on a QPrinter, counts positions from the paper's corner rather than from the
        // printable area.
        QPageLayout strona(QPageSize(QSizeF(projekt.szerokoscStrony, projekt.wysokoscStrony), QPageSize::Inch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Inch);
        strona.setMode(QPageLayout::FullPageMode);
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->setFullPage(true);
        device.setPageLayout(strona);
    } else {
        device.setPageOrientation(orientacja_raportu(rodzaj_rap, pozycja));
    }

    PainterCanvas canvas(&device);
    // drukuj_raport_do_pdf recognises this exact message and turns it into a file error, so
    // changing the text breaks that mapping.
    if (!canvas.isActive())
        return ustaw_blad(blad, QStringLiteral("Nie można rozpocząć wydruku."));
    // What the canvas can reach: the paper for a PDF, the printable area for a printer.
    const QSizeF strona(device.width() * 25.4 / device.logicalDpiX(), device.height() * 25.4 / device.logicalDpiY());
    return rysuj(canvas, rodzaj_rap, pozycja, dane, ust, folder, blad, niedrukowalne, false, strona);
}

bool drukuj_raport_do_pdf(const QString& plikPdf, int rodzaj_rap, int pozycja, const DaneWydruku& dane,
                          const TUstPrzelew& ust, const ProgramFolder& folder, QString* blad)
{
    // Checked before the writer exists, so a failed report leaves no file (nor clobbers one).
    if (!sprawdz_raport(rodzaj_rap, pozycja, dane, ust, folder, blad))
        return false;
    bool ok = false;
    {
        // The writer lives in its own block so it is destroyed, and lets go of the file, before
        // QFile::remove below deletes it.
        QPdfWriter pdf(plikPdf);
        pdf.setCreator(QStringLiteral("Blankor"));
        // trimmed() drops the trailing space that the first bank report name carries.
        pdf.setTitle(lista_raportow(rodzaj_rap).value(pozycja).trimmed());
        // Starts on A4; drukuj_raport then replaces the layout with the project's page for the
        // band reports.
        pdf.setPageSize(QPageSize(QPageSize::A4));
        ok = drukuj_raport(pdf, rodzaj_rap, pozycja, dane, ust, folder, blad);
    }
    if (!ok) {
        // Only the "cannot start" message is rewritten to name the file; other errors pass through
        // unchanged.
        if (blad && *blad == QStringLiteral("Nie można rozpocząć wydruku."))
            *blad = QStringLiteral("Nie można zapisać pliku %1").arg(plikPdf);
        QFile::remove(plikPdf);
    }
    return ok;
}

int przelewy_bez_kodu_qr(int rodzaj_rap, int pozycja, const DaneWydruku& dane, const TUstPrzelew& ust)
{
    // Only bank layouts of kinds 1 and 6 are counted. Any other kind, an invalid position or a
    // postal form gives 0.
    if ((rodzaj_rap != RapPrzelew && rodzaj_rap != RapPrzelewLista) || !raport_dostepny(rodzaj_rap, pozycja))
        return 0;
    const auto uklad = uklad_bankowy(rodzaj_rap, pozycja);
    if (!uklad)
        return 0;
    // A single transfer's report prints only the first one.
    const qsizetype ile = rodzaj_rap == RapPrzelew ? qMin<qsizetype>(1, dane.przelewy.size()) : dane.przelewy.size();
    int bez = 0;
    for (qsizetype i = 0; i < ile; ++i)
        bez += kod_qr_pominiety_dla_kwoty(dane.przelewy.at(i), ust, *uklad);
    return bez;
}

QString kwota_raportu(Money kwota)
{
    QString t = kwota.toString(2);
    QString znak;
    // The sign is removed before grouping so it is not grouped as a digit. For example,
    // "-1234567,50" becomes "-" + "1 234 567" + ",50".
    if (t.startsWith(u'-')) {
        znak = QStringLiteral("-");
        t.remove(0, 1);
    }
    const qsizetype przecinek = t.indexOf(u',');
    // Everything from the decimal comma on is appended unchanged.
    return znak + z_grupami(t.left(przecinek)) + t.mid(przecinek);
}

Money suma_kwot(const QList<TPrzelew>& przelewy)
{
    Money s;
    for (const TPrzelew& p : przelewy)
        s += p.kwota_money;
    return s;
}

TParZbiorowka parametry_zestawienia(const QList<TPrzelew>& wiersze, const QDate& od, const QDate& do_)
{
    TParZbiorowka par;
    par.par_data_od = od.toString(QStringLiteral("yyyy-MM-dd"));
    par.par_data_do = do_.toString(QStringLiteral("yyyy-MM-dd"));
    par.par_sztuk = QString::number(wiersze.size());
    // The sum is formatted with toString(2) without thousands grouping, unlike the row amounts
    // from kwota_raportu.
    par.par_suma = suma_kwot(wiersze).toString(2);
    return par;
}

TParZbiorowka parametry_zbiorowki(const QList<TPrzelew>& wiersze, const QDate& data, const QString& rachunek)
{
    TParZbiorowka par;
    par.par_data = data.toString(QStringLiteral("yyyy-MM-dd"));
    par.par_sztuk = QString::number(wiersze.size());
    par.par_suma = suma_kwot(wiersze).toString(2);
    // Unlike a statement, this has a single date, and the account number is copied as given.
    par.par_rachunek = rachunek;
    return par;
}
