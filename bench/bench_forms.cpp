// Forms drawn to PDF: 1 000 transfers of each form (bank, ZUS up to 2017, tax, postal with its
// stub), two copies each on blank paper, one page per transfer, into one file per form through
// the QPainter canvas on a QPdfWriter. The baseline of each is the same forms on the recording
// canvas: what the engine itself costs without any output.
#include "datagen.h"
#include "harness.h"

#include "domain/money.h"
#include "domain/records.h"
#include "domain/texthelpers.h"
#include "printing/canvas.h"
#include "printing/przelewbankowy.h"
#include "printing/przelewpocztowy.h"
#include "printing/przelewzusus.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <functional>

namespace {

QList<TPrzelew> przelewy(int n)
{
    const QStringList nazwy = {QStringLiteral("Jan Kowalski"), QStringLiteral("Zakład Usług Różnych Łukasz Śliwa"),
                               QStringLiteral("Przedsiębiorstwo Handlowe \"Żuraw\" Sp. z o.o."),
                               QStringLiteral("Anna Nowak-Wiśniewska")};
    const QStringList ulice = {QStringLiteral("ul. Łąkowa 5"), QStringLiteral("al. Jerozolimskie 123/45"),
                               QStringLiteral("Polna 1")};
    const QStringList miasta = {QStringLiteral("00-950 Warszawa"), QStringLiteral("30-001 Kraków"),
                                QStringLiteral("80-180 Gdańsk")};
    QList<TPrzelew> out;
    quint64 seed = 42;
    auto los = [&](quint64 mod) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % mod;
    };
    auto konto = [&] {
        QString k;
        for (int i = 0; i < 26; ++i)
            k += QChar(u'0' + int(los(10)));
        return formatuj_rachunek(k, 0);
    };
    for (int i = 0; i < n; ++i) {
        TPrzelew p;
        p.dost_nazwa = nazwy.at(int(los(nazwy.size())));
        p.dost_adres = ulice.at(int(los(ulice.size()))) + u' ' + miasta.at(int(los(miasta.size())));
        p.dost_konto_na_wydruk = konto();
        p.dost_konto = p.dost_konto_na_wydruk; // as entered, for the postal stub
        p.my_nazwa = QStringLiteral("Biuro Rachunkowe \"Bilans\" s.c.");
        p.my_adres = QStringLiteral("Rynek Główny 7 31-042 Kraków");
        p.my_konto_na_wydruk = konto();
        p.waluta = QStringLiteral("PLN");
        p.kwota_money = Money::fromRaw(qint64(los(100000000)) * 100);
        p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
        p.tytulem = QStringLiteral("Faktura VAT nr %1/2024").arg(i + 1);
        p.tytulemcd = QStringLiteral("zapłata za usługi księgowe");
        p.p_w = int(los(4) == 0); // now and then a cash deposit, with the amount in digit words
        out.append(p);
    }
    return out;
}

// ZUS (rodzaj 1) or tax (rodzaj 2) transfers from the generator: NIP, REGON or PESEL, payment
// type, declaration month and year, tax period, form symbol ("VAT-7", "PIT-4R", ...), customs
// now and then; prepared for print as the transfer windows prepare them.
QList<TPrzelew> przelewy_rodzaju(int rodzaj, int n)
{
    QRandomGenerator rng(benchdata::Ziarno + quint32(rodzaj));
    QList<TPrzelew> out;
    for (int i = 1; out.size() < n; ++i) {
        TPrzelew p = benchdata::losowyPrzelew(rng, i);
        if (p.rodzaj_przelewu != rodzaj)
            continue;
        p.my_konto_na_wydruk = formatuj_rachunek(p.my_konto, 0);
        p.dost_konto_na_wydruk = formatuj_rachunek(p.dost_konto, 0);
        p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
        out.append(p);
    }
    return out;
}

using DrukujListe = std::function<bool(Canvas&, const QList<TPrzelew>&)>;
using DrukujJeden = std::function<bool(Canvas&, const TPrzelew&)>;

// Forms per second into one PDF file, beside the same forms on the recording canvas.
bool zmierz(const char* nazwa, const QList<TPrzelew>& lista, const DrukujListe& doPdf, const DrukujJeden& jeden,
            const QString& path)
{
    const int n = int(lista.size());
    bool ok = true;
    const double pdfMs = bench::timeMs(
        [&] {
            QPdfWriter pdf(path);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            PainterCanvas canvas(&pdf);
            ok = doPdf(canvas, lista) && ok;
        },
        3);

    volatile qsizetype sink = 0;
    const double recMs = bench::timeMs(
        [&] {
            RecordingCanvas canvas;
            drukuj_na_stronach(canvas, n, 1, 0, [&](int i, double) {
                canvas.clear(); // keep one form's record; the cost is in drawing, not in memory
                const bool r = jeden(canvas, lista.at(i));
                sink = sink + canvas.entries().size();
                return r;
            });
        },
        3);

    if (!ok) {
        std::fprintf(stderr, "bench_forms: the %s forms could not be drawn\n", nazwa);
        return false;
    }
    bench::reportWithBaseline(nazwa, n / (pdfMs / 1000.0), n / (recMs / 1000.0), "forms/s");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and paint devices need a platform; a machine without a screen runs it offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const int n = 1000;
    const QList<TPrzelew> lista = przelewy(n);
    TUstPrzelew ust;
    ust.bankowy_wydruk_top = QStringLiteral("4");
    ust.bankowy_wydruk_left = QStringLiteral("20");
    for (QString* m : {&ust.zus_wydruk_top, &ust.us_wydruk_top})
        *m = QStringLiteral("4");
    for (QString* m : {&ust.zus_wydruk_left, &ust.us_wydruk_left})
        *m = QStringLiteral("20");
    const auto wydruk = UkladPrzelewuZusUs::Wydruk2Kopie;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("forms.pdf"));
    const bool ok =
        zmierz(
            "forms_pdf", lista,
            [&](Canvas& c, const QList<TPrzelew>& l) {
                return drukuj_przelewy_bankowe(c, l, ust, UkladPrzelewuBankowego::Wydruk2Kopie);
            },
            [&](Canvas& c, const TPrzelew& p) {
                return drukuj_przelew_bankowy(c, p, ust, UkladPrzelewuBankowego::Wydruk2Kopie);
            },
            path)
        && zmierz(
            "forms_pdf_zus", przelewy_rodzaju(1, n),
            [&](Canvas& c, const QList<TPrzelew>& l) { return drukuj_przelewy_zus(c, l, ust, wydruk); },
            [&](Canvas& c, const TPrzelew& p) { return drukuj_przelew_zus(c, p, ust, wydruk); }, path)
        && zmierz(
            "forms_pdf_us", przelewy_rodzaju(2, n),
            [&](Canvas& c, const QList<TPrzelew>& l) { return drukuj_przelewy_us(c, l, ust, wydruk); },
            [&](Canvas& c, const TPrzelew& p) { return drukuj_przelew_us(c, p, ust, wydruk); }, path)
        && zmierz(
            "forms_pdf_pocztowy", lista,
            [&](Canvas& c, const QList<TPrzelew>& l) {
                return drukuj_przelewy_pocztowe(c, l, ust, UkladPrzelewuPocztowego::Wydruk2Kopie);
            },
            [&](Canvas& c, const TPrzelew& p) {
                return drukuj_przelew_pocztowy(c, p, ust, UkladPrzelewuPocztowego::Wydruk2Kopie);
            },
            path);
    return ok ? 0 : 1;
}
