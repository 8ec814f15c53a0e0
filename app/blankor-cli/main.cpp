// blankor-cli: Blankor's bank export, printing, transfer list and VAT white list for scripts and
// scheduled jobs, the move of the database file to a PostgreSQL server, and the import and
// download of invoices received through KSeF. It works on the program folder of Blankor (found by
// Blankor's rule, or --katalog), with its settings and database, and writes nothing to that
// database (copy-db writes only to the server it is given) but the received invoices of
// ksef-import and ksef-pobierz (with where each company's next download starts) and
// for converting an Access database of an earlier generation, as Blankor's start does.
// Messages go to standard error in Polish; any failure gives a non-zero exit status.
#include "bialalista/bialalista.h"
#include "bialalista/generator.h"
#include "bialalista/import.h"
#include "domain/adresserwera.h"
#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/texthelpers.h"
#include "export/eksport.h"
#include "ksef/importfaktur.h"
#include "ksef/pobieranieksef.h"
#include "ksef/tokenksef.h"
#include "legacy/konwersja.h"
#include "printing/canvas.h"
#include "printing/raporty.h"
#include "printing/ustprzelew.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/engine.h"
#include "store/kopiabazy.h"
#include "store/reporter.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <optional>

namespace {

// Exit statuses.
constexpr int Ok = 0;
// General failure: export, print and list return it for unreadable transfers or a bad profile,
// ksef-import when any file was rejected, ksef-pobierz when some company's download failed, and
// main when the program folder or the database cannot be opened.
constexpr int Blad = 1;        // the database, a file, a profile or a report failed
// whitelist-check does not use this value: there 2 means "no data" and 3 a wrong call, so main
// picks the code by the command before parsing.
constexpr int ZleWywolanie = 2; // wrong command line, or a command not available
// Used by export when no transfer matched or all were skipped, by print when nothing is left to
// print, and by ksef-pobierz when no company exists or none has a token.
constexpr int BrakDanych = 3;   // no transfer or contractor matched, or none could go to the file
// Only polecenie_export returns it, and only after the file names have been printed, so a job can
// read the written files and still see the partial result.
constexpr int CzescPominieta = 4; // export: the file written without some of the transfers

// Every message is one call, written as UTF-8 and ended with a newline, so each one stays a
// separate line on standard error whatever the terminal's locale.
void blad(const QString& tekst)
{
    std::fputs(tekst.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// No newline is added here: callers end their own lines, and list builds its whole table first and
// writes it in one call.
void wypisz(const QString& tekst)
{
    std::fputs(tekst.toUtf8().constData(), stdout);
}

// The store's failures, on standard error.
class ReporterKonsoli : public StoreReporter {
public:
    // Cause, SQL statement and engine error each get their own line, so a scheduled job's log
    // shows which statement failed and why.
    void statementFailed(const StoreFailure& f) override
    {
        blad(QStringLiteral("%1\nPolecenie SQL: %2\n%3").arg(f.cause, f.statement, f.engineError));
    }
    // Connection failures are printed as given; otworz adds nothing of its own when the connection
    // is missing.
    void connectionFailed(const QString& message) override { blad(message); }
};

// Printed by --help ahead of the parser's option list; the exit codes it lists mirror the
// constants above and KodSprawdzenia below, so a change to one needs the other.
const char* const Pomoc = R"(Użycie: blankor-cli <polecenie> [opcje]

Polecenia:
  export   zapisuje plik dla banku tak, jak okno "Profile eksportu":
             --profil NAZWA (domyślnie profil zapamiętany w ep.ini),
             przelewy: --od DATA [--do DATA] albo --nr NR[,NR...],
             data przelewów: --data DATA (domyślnie dzisiejsza) albo --data-wystawienia,
             --wyjscie PLIK zamiast pliku z profilu.
           Na standardowym wyjściu nazwy zapisanych plików. Przelew, którego plik nie
           przyjmie, jest pomijany (podzielona płatność w formacie banku bez niej, w walucie
           innej niż PLN albo bez kwoty VAT), z powodem na standardowym wyjściu błędów: plik
           zapisuje się bez niego (kod wyjścia 4), a gdy pominięto wszystkie - nie zapisuje
           się żaden plik (kod wyjścia 3).
  print    zapisuje wydruk okna wydruku do pliku PDF:
             --rodzaj N (rodzaj wydruku 1-9, domyślnie 1, a 9 z --kontrahent;
               2 i 7 - formularz ZUS do 2017, 3 i 8 - formularz podatkowy: tylko
               przelewy tego rodzaju; 1, 2 i 3 drukują po jednym przelewie - kilka
               przelewów trafia do pliku jeden po drugim, każdy od nowej strony),
             --raport NAZWA albo numer pozycji na liście (od 1, domyślnie 1),
             przelewy: --od/--do albo --nr; kontrahenci: --kontrahent ID[,ID...],
             --wyjscie PLIK.pdf (wymagane).
  list     wypisuje przelewy z zakresu dat (--od, --do; domyślnie dziś) jako tekst
           rozdzielany tabulatorami, z wierszem nagłówka.
  whitelist-import PLIK
           wczytuje plik białej listy podatników VAT (archiwum .7z z jednym plikiem JSON
           albo sam plik .json) do katalogu data programu. Plik starszego dnia nie
           zastępuje nowszej listy; uszkodzony plik zostawia dotychczasową listę.
           Wypisuje datę listy i liczby skrótów.
  whitelist-check --nip NIP --rachunek RACHUNEK [--data DATA] [--max-wiek DNI]
           sprawdza na wczytanej białej liście, czy rachunek należy do podatnika o tym
           NIP. Wypisuje "na liście", "nie ma na liście" albo "brak danych" z datą listy
           i powodem. --data - data przelewu (domyślnie dzisiejsza); lista starsza od niej
           o więcej niż --max-wiek dni (domyślnie 1) daje "brak danych".
           Kody wyjścia: 0 - na liście, 1 - nie ma na liście, 2 - brak danych,
           3 - złe wywołanie.
  whitelist-generate PLIK --data RRRRMMDD --czynne N --zwolnione N
             [--maska MASKA]... [--znany NIP:RACHUNEK[:czynny|zwolniony|wirtualny]]...
           tworzy przykładowy plik białej listy (do prób i testów): losowe skróty
           i prawdziwe skróty podanych rachunków (wirtualny - przez pierwszą pasującą
           maskę). PLIK.7z - archiwum 7z, inaczej plik JSON.
  copy-db --to postgresql://UŻYTKOWNIK@SERWER:PORT/BAZA
           przenosi bazę danych programu (plik z ustawienia sciezka_bazy) na serwer
           PostgreSQL: kopiuje każdą tabelę i wiersz do pustej bazy danych na serwerze
           (w jednej transakcji; baza, która ma już tabele, jest odrzucana), potem
           porównuje liczby wierszy i sumy każdej tabeli w pliku i na serwerze i wypisuje
           je, tabela w wierszu. Plik zostaje bez zmian. Hasło serwera - z pliku
           ~/.pgpass albo zmiennej PGPASSWORD, nigdy w adresie. Kod wyjścia 0 - skopiowano
           i wszystkie tabele są zgodne.
  ksef-import ŚCIEŻKA...
           wczytuje do rejestru faktur otrzymanych faktury FA(3) z KSeF: pliki XML,
           foldery (z podfolderami), archiwa .zip z plikami XML i rozpakowane paczki
           eksportu KSeF (numer KSeF z pliku _metadata.json paczki albo z nazwy pliku
           <numerKSeF>.xml). Zapisuje tylko faktury, których nabywcą (NIP) jest jedna
           z firm programu; faktury już zapisanej nie zmienia. Dla każdego pliku wypisuje
           wiersz: "dodano", "już jest", "odrzucono" z powodem albo "pominięto" (nabywca
           nie jest żadną z firm), a na standardowym wyjściu błędów podsumowanie.
           Kod wyjścia 0 - żadnego pliku nie odrzucono, 1 - któryś odrzucono.
  ksef-pobierz [--firma ID] [--od DATA]
           pobiera z KSeF do rejestru faktur otrzymanych nowe faktury każdej firmy
           programu (albo tylko firmy o numerze --firma), która ma token KSeF zapisany
           w schowku kluczy użytkownika (token zapisuje się w programie Blankor; w wierszu
           poleceń się go nie podaje). Każda firma zaczyna tam, gdzie skończyło jej
           poprzednie pobieranie (pierwsze - od początku poprzedniego miesiąca), albo od
           dnia --od. Środowisko KSeF i adres usługi - z sekcji [ksef] pliku
           ust_przelew.ini (srodowisko=produkcyjne|demo|testowe, adres). Dla każdej firmy
           wypisuje wiersz: liczby faktur nowych, już zapisanych i odrzuconych albo powód
           niepowodzenia; faktura pobrana przed błędem zostaje zapisana.
           Kod wyjścia 0 - pobrano dla każdej firmy z tokenem, 1 - dla którejś się nie
           udało, 3 - żadna firma nie ma tokena (albo schowek kluczy nie odpowiada).

Baza danych w formacie Access (z poprzedniej wersji programu) jest przed poleceniem export,
print, list, ksef-import albo ksef-pobierz przekształcana tak, jak robi to program Blankor przy starcie:
oryginał zostaje obok jako kopia .bak. Uszkodzonej bazy, z której nie wszystkie dane dało się
odczytać, polecenie nie przekształca (plik zostaje bez zmian, kod wyjścia 1), chyba że podano
--mimo-uszkodzen: wtedy nowa baza zawiera tylko odczytane dane.

Przelewy z zakresu dat to przelewy (bez cyklicznych) z datą od --od do --do włącznie,
w kolejności dat. Daty w postaci RRRR-MM-DD.

Kody wyjścia (poza whitelist-check): 0 - wykonano, 1 - błąd, 2 - złe wywołanie,
3 - brak danych do wykonania, 4 - plik zapisany, ale pominięto część przelewów (export).
)";

struct Wywolanie {
    QString polecenie;
    QCommandLineParser parser;
};

// Three outcomes: option absent gives an engaged optional holding an invalid QDate, meaning "not
// given"; a parsable date gives that date; anything else gives nullopt with *powod set. Callers
// test isValid() on the value to tell "absent" from a real date.
std::optional<QDate> data_opcji(const QCommandLineParser& parser, const QString& nazwa, QString* powod)
{
    if (!parser.isSet(nazwa))
        return QDate();
    // The value is trimmed before parsing, so surrounding spaces are accepted, while the error
    // message quotes it untrimmed; a month of 13, for one, fails isValid().
    const QDate d = QDate::fromString(parser.value(nazwa).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        *powod = QStringLiteral("Błędna data w opcji --%1: %2 (potrzebna RRRR-MM-DD)").arg(nazwa, parser.value(nazwa));
        return std::nullopt;
    }
    return d;
}

// Every occurrence of the option is read and each is split on commas, so "--nr 5,7 --nr 9" gives
// 5, 7, 9 in that order; duplicates are kept. An absent option gives an empty list, not nullopt.
std::optional<QList<int>> numery(const QCommandLineParser& parser, const QString& nazwa, QString* powod)
{
    QList<int> wynik;
    for (const QString& wartosc : parser.values(nazwa)) {
        // SkipEmptyParts drops the empty piece of "5,,7" or a trailing comma instead of rejecting
        // it.
        for (const QString& s : wartosc.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = s.trimmed().toInt(&ok);
            // toInt reports failure for text and for numbers beyond int, and zero or negatives are
            // refused too; one bad piece rejects the whole option.
            if (!ok || n <= 0) {
                *powod = QStringLiteral("Błędny numer w opcji --%1: %2").arg(nazwa, s);
                return std::nullopt;
            }
            wynik << n;
        }
    }
    return wynik;
}

// The three modules as Blankor opens them, without the schema upgrade and the login.
struct Baza {
    // The folder is kept so otworz and every command can read the program's settings files without
    // passing it separately.
    explicit Baza(const ProgramFolder& f) : folder(f) {}
    ProgramFolder folder;
    ReporterKonsoli reporter;
    // Members are destroyed in reverse order of declaration: dw, then ds, then cn, then the
    // reporter they were given, so each goes before what it was built on; reordering these fields
    // changes that.
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;

    // `aktualizuj`: a database just converted from Access is upgraded as Blankor's start would.
    bool otworz(const QString& login, bool aktualizuj = false)
    {
        // A failed connection returns false without a message of its own; main then exits with
        // Blad.
        cn = std::make_unique<TGlAdoCn_mod>(folder, &reporter);
        if (!cn->jest_polaczenie())
            return false;
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &reporter, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
        // The upgrade runs only for a database converted just now; any other out-of-date database
        // is refused by the version check below rather than upgraded here.
        if (aktualizuj)
            uruchom_aktualizacje(*ds, *dw, folder);
        const int wersja = SchemaUpgrade(*ds, *dw, folder).version();
        // The comparison is exact, so a database newer than TargetVersion is refused as well as an
        // older one.
        if (wersja != SchemaUpgrade::TargetVersion) {
            blad(QStringLiteral("Baza danych %1 ma wersję %2, a potrzebna jest %3. Uruchom raz program Blankor, "
                                "aby ją uaktualnił, i powtórz polecenie.")
                     .arg(QDir::toNativeSeparators(cn->sciezka_bazy()))
                     .arg(wersja)
                     .arg(SchemaUpgrade::TargetVersion));
            return false;
        }
        // No one logs in: whatever would carry a login carries the one given.
        TUzytkownicy u;
        // From --login; an unset option gives an empty string, which is then what the
        // dodal/edytowal columns receive.
        u.uz_login = login;
        ds->set_zalogowany(u);
        return true;
    }
};

// An Access database of an earlier generation is converted in place before the command, by
// the conversion Blankor's start runs; the damage question is answered by --mimo-uszkodzen
// (refused without it, the file staying as it was). *przeksztalcono: converted now.
bool przeksztalc_baze_access_cli(const ProgramFolder& folder, bool mimoUszkodzen, bool* przeksztalcono)
{
    *przeksztalcono = false;
    // Nothing is done, and true returned with *przeksztalcono still false, when the settings name
    // no file, name a server, or the file is not an Access database.
    const QString plik = TGlAdoCn_mod::plik_bazy(folder);
    if (plik.isEmpty() || engine::isServerAddress(plik)
        || sqliteengine::inspectFile(plik).kind != sqliteengine::FileKind::Access)
        return true;
    const QString pokaz = QDir::toNativeSeparators(plik);
    // The callback receives the tables read incompletely and decides: true lets the conversion go
    // on with partial data, false stops it with the file unchanged. The warning is printed only on
    // acceptance; a refusal surfaces below through w.blad and w.przerwano.
    const WynikKonwersji w = przeksztalc_baze_access(plik, nazwa_kopii_zapasowej(plik), [&](const QList<AccessTableRead>& niepelne) {
        if (mimoUszkodzen)
            blad(QStringLiteral("Baza danych %1 jest uszkodzona - nie wszystkie dane dało się odczytać:\n%2\n"
                                "Przekształcono ją z odczytanymi danymi (--mimo-uszkodzen).")
                     .arg(pokaz, opis_niepelnych_tabel(niepelne)));
        return mimoUszkodzen;
    });
    // w.przerwano marks the refusal above, so only then is the --mimo-uszkodzen hint added; main
    // turns false into Blad before any database is opened.
    if (!w.ok) {
        blad(w.blad);
        if (w.przerwano)
            blad(QStringLiteral("Aby przekształcić ją z danymi, które dało się odczytać, powtórz polecenie z opcją "
                                "--mimo-uszkodzen."));
        return false;
    }
    // Reported on standard error so standard output keeps only the command's own results.
    blad(QStringLiteral("Bazę danych %1 przekształcono z formatu Access; oryginał zachowano jako %2.")
             .arg(pokaz, QDir::toNativeSeparators(w.kopia)));
    *przeksztalcono = true;
    return true;
}

// The transfers named by --nr (in that order) or those of the date range.
std::optional<QList<TPrzelew>> przelewy(Baza& baza, const QCommandLineParser& parser, QString* powod)
{
    // A bad --nr fails before anything is read; --nr and --od/--do are exclusive.
    const auto nr = numery(parser, QStringLiteral("nr"), powod);
    if (!nr)
        return std::nullopt;
    QList<TPrzelew> wynik;
    if (!nr->isEmpty()) {
        if (parser.isSet(QStringLiteral("od")) || parser.isSet(QStringLiteral("do"))) {
            *powod = QStringLiteral("Opcji --nr nie łączy się z --od ani --do");
            return std::nullopt;
        }
        // Looked up one at a time in the order given, so a repeated number prints or exports the
        // same transfer twice.
        for (int n : *nr) {
            const TPrzelew p = baza.dw->get_przelew_for_id(n);
            // A lookup of a missing number is recognised by the returned nr_id not matching the
            // number asked for.
            if (p.nr_id != n) {
                *powod = QStringLiteral("Nie ma przelewu o numerze %1").arg(n);
                return std::nullopt;
            }
            wynik << p;
        }
        return wynik;
    }
    const auto od = data_opcji(parser, QStringLiteral("od"), powod);
    const auto do_ = data_opcji(parser, QStringLiteral("do"), powod);
    if (!od || !do_)
        return std::nullopt;
    // Defaults: neither date gives today to today; only --od gives that single day; only --do
    // gives today up to --do, which is empty when --do is earlier than today.
    const QDate poczatek = od->isValid() ? *od : QDate::currentDate();
    const QDate koniec = do_->isValid() ? *do_ : (od->isValid() ? *od : QDate::currentDate());
    // get_przelewy_z_dni reports no status, so a grown failure count is the only sign a query
    // failed; an empty list with an unchanged count is a valid empty range.
    const quint64 bledy = baza.ds->failures();
    baza.dw->get_przelewy_z_dni(wynik, poczatek, koniec);
    if (baza.ds->failures() != bledy) {
        *powod = QStringLiteral("Nie można odczytać przelewów.");
        return std::nullopt;
    }
    return wynik;
}

// Tabs and line breaks inside a field become spaces, so each transfer stays one line with exactly
// twelve tab-separated fields.
QString bez_tabulatorow(QString s)
{
    for (QChar& c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

int polecenie_list(Baza& baza, const QCommandLineParser& parser)
{
    QString powod;
    const auto lista = przelewy(baza, parser, &powod);
    if (!lista) {
        blad(powod);
        return Blad;
    }
    // The twelve header names must stay in the order of the pola list below.
    QString out = QStringLiteral("nr_id\tdata\trodzaj_przelewu\tbufor\tkwota\twaluta\tmy_nazwa\tdost_nazwa\t"
                                 "dost_konto\ttytulem\ttytulemcd\tznacznik\n");
    for (const TPrzelew& p : *lista) {
        // Amounts are written with two decimals and a comma, dates as yyyy-MM-dd, regardless of
        // the default locale.
        const QStringList pola{QString::number(p.nr_id),
                               p.data.date().toString(QStringLiteral("yyyy-MM-dd")),
                               QString::number(p.rodzaj_przelewu),
                               QString::number(p.bufor),
                               p.kwota_money.toString(2, u','),
                               p.waluta,
                               p.my_nazwa,
                               p.dost_nazwa,
                               p.dost_konto,
                               p.tytulem,
                               p.tytulemcd,
                               QString::number(p.znacznik)};
        for (qsizetype i = 0; i < pola.size(); ++i) {
            out += bez_tabulatorow(pola.at(i));
            // A tab follows every field but the last, which gets the newline instead.
            out += i + 1 < pola.size() ? u'\t' : u'\n';
        }
    }
    wypisz(out);
    return Ok;
}

std::optional<TProfilExp> profil(Baza& baza, const QString& nazwa, QString* powod)
{
    // Reached with an empty name when --profil is absent and ep.ini remembers none.
    if (pusty_tekst(nazwa)) {
        *powod = QStringLiteral("Podaj profil eksportu (--profil): żaden nie jest zapamiętany w ep.ini");
        return std::nullopt;
    }
    QList<TProfilExp> profile;
    baza.dw->get_profile_list(profile);
    // The given name is trimmed and compared without regard to case; the first matching profile
    // wins.
    for (const TProfilExp& p : std::as_const(profile))
        if (p.prof_nazwa.compare(nazwa.trimmed(), Qt::CaseInsensitive) == 0)
            return p;
    *powod = QStringLiteral("Nie ma profilu eksportu o nazwie %1").arg(nazwa);
    return std::nullopt;
}

int polecenie_export(Baza& baza, const QCommandLineParser& parser)
{
    QString powod;
    // --profil overrides the default remembered in ep.ini under the profile list window's section.
    const QString nazwa = parser.isSet(QStringLiteral("profil"))
                              ? parser.value(QStringLiteral("profil"))
                              : czytaj_ini(baza.folder, QStringLiteral("ep.ini"), QStringLiteral("frmListaProfiliExportu"),
                                           QStringLiteral("domyslnyprofil"));
    const auto prof = profil(baza, nazwa, &powod);
    if (!prof) {
        blad(powod);
        return Blad;
    }
    // With neither option, wybor stays default-constructed; --data together with
    // --data-wystawienia was already refused in main.
    WyborDaty wybor;
    if (parser.isSet(QStringLiteral("data-wystawienia"))) {
        wybor.rodzaj = WyborDaty::DataWystawienia;
    } else if (parser.isSet(QStringLiteral("data"))) {
        // A malformed --data is a wrong call (2), while a malformed --od or --do reaches przelewy
        // below and gives Blad (1).
        const auto d = data_opcji(parser, QStringLiteral("data"), &powod);
        if (!d) {
            blad(powod);
            return ZleWywolanie;
        }
        wybor.data = *d;
    }
    const auto lista = przelewy(baza, parser, &powod);
    if (!lista) {
        blad(powod);
        return Blad;
    }
    // Checked before wykonaj_eksport, so an empty range writes no file and exits with 3.
    if (lista->isEmpty()) {
        blad(QStringLiteral("Brak przelewów do eksportu"));
        return BrakDanych;
    }
    // --wyjscie absent passes an empty string.
    const WynikEksportu w = wykonaj_eksport(*lista, *prof, wybor, baza.folder, parser.value(QStringLiteral("wyjscie")));
    // These messages include the reason for each skipped transfer, which the summary below refers
    // to by number only.
    for (const QString& k : w.komunikaty)
        blad(k);
    // A scheduled job must notice transfers that did not go to the bank: their numbers, the
    // reasons being among the messages above.
    QString pominiete;
    // For two skipped out of ten the line reads "Pominięte przelewy: nr 4, 9 (2 z 10)."
    if (!w.pominiete.isEmpty()) {
        QStringList nr;
        for (const PominietyPrzelew& p : w.pominiete)
            nr << QString::number(p.nr_id);
        pominiete = QStringLiteral("Pominięte przelewy: nr %1 (%2 z %3).")
                        .arg(nr.join(QStringLiteral(", ")))
                        .arg(w.pominiete.size())
                        .arg(lista->size());
    }
    // Tested before ok: when every transfer was skipped no file exists, and the exit is 3 with the
    // skipped list appended to the error.
    if (w.nicDoZapisania) {
        blad(w.blad + (pominiete.isEmpty() ? QString() : u'\n' + pominiete));
        return BrakDanych;
    }
    if (!w.ok) {
        blad(w.blad);
        return Blad;
    }
    // File names go to standard output, one per line, only once the export succeeded, so a script
    // can read them directly.
    for (const QString& p : w.pliki)
        wypisz(QDir::toNativeSeparators(p) + u'\n');
    if (!pominiete.isEmpty()) {
        blad(pominiete + QStringLiteral(" Plik zapisano bez nich."));
        return CzescPominieta;
    }
    return Ok;
}

// The print-only fields, as the transfer windows fill them before printing.
TPrzelew do_wydruku(TPrzelew p, const ProgramFolder& folder)
{
    // p is a copy, so the transfer read from the database is not changed; only print-only fields
    // are filled.
    uzupelnij_teksty_wydruku(p);
    // Kind 1 reads the ZUS key, kind 2 the tax key, any other kind the bank key.
    const QString klucz = p.rodzaj_przelewu == 1   ? QStringLiteral("drukuj_date_zus")
                          : p.rodzaj_przelewu == 2 ? QStringLiteral("drukuj_date_podatki")
                                                   : QStringLiteral("drukuj_date_bankowy");
    // The default "0" means only an explicit "1" in przel.ini turns date printing on.
    p.drukuj_date = czytaj_ini(folder, QStringLiteral("przel.ini"), QStringLiteral("lokalne"), klucz, QStringLiteral("0")) == u"1";
    return p;
}

// Kinds 1-3 print the first transfer they are given, so each transfer of a range or of a list
// of numbers is printed on its own, one after another into one file, a new page each, as the
// list kinds print theirs.
bool drukuj_kazdy_do_pdf(const QString& plikPdf, int rodzaj, int pozycja, const QList<TPrzelew>& przelewy,
                         const TUstPrzelew& ust, const ProgramFolder& folder, QString* powod)
{
    // Every transfer is checked before the PDF is created, so one that cannot print leaves no file
    // and leaves an existing file untouched.
    QList<DaneWydruku> wydruki;
    for (const TPrzelew& p : przelewy) {
        DaneWydruku d;
        d.przelewy = {p};
        // All of them before the file exists: a failed one leaves no file (nor clobbers one).
        if (!sprawdz_raport(rodzaj, pozycja, d, ust, folder, powod))
            return false;
        wydruki << d;
    }
    bool ok = false;
    {
        QPdfWriter pdf(plikPdf);
        pdf.setCreator(QStringLiteral("Blankor"));
        // value() gives an empty title when the position is out of range.
        pdf.setTitle(lista_raportow(rodzaj).value(pozycja).trimmed());
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(orientacja_raportu(rodzaj, pozycja));
        PainterCanvas canvas(&pdf);
        // An inactive canvas means the file could not be opened for writing; the loop then does
        // not run.
        ok = canvas.isActive();
        if (!ok)
            *powod = QStringLiteral("Nie można zapisać pliku %1").arg(plikPdf);
        // Stops at the first report that fails, with *powod set by drukuj_raport.
        for (qsizetype i = 0; ok && i < wydruki.size(); ++i) {
            if (i > 0)
                canvas.newPage();
            ok = drukuj_raport(canvas, rodzaj, pozycja, wydruki.at(i), ust, folder, powod);
        }
    }
    // Any failure removes the partial PDF rather than leave half a document.
    if (!ok)
        QFile::remove(plikPdf);
    return ok;
}

int polecenie_print(Baza& baza, const QCommandLineParser& parser)
{
    QString powod;
    // The output file is required and checked before any database read, so a missing --wyjscie
    // costs nothing.
    const QString plik = parser.value(QStringLiteral("wyjscie"));
    if (plik.isEmpty()) {
        blad(QStringLiteral("Podaj plik PDF (--wyjscie)"));
        return ZleWywolanie;
    }
    // Parsed for every kind, so a malformed --kontrahent is a wrong call even where contractors
    // are not used.
    const auto kontrahenci = numery(parser, QStringLiteral("kontrahent"), &powod);
    if (!kontrahenci) {
        blad(powod);
        return ZleWywolanie;
    }
    bool ok = true;
    // Without --rodzaj the kind follows --kontrahent: a transfer print without it, the
    // personal-data print with it. A non-numeric --rodzaj clears ok; an unknown number shows up as
    // an empty report list.
    const int rodzaj = parser.isSet(QStringLiteral("rodzaj")) ? parser.value(QStringLiteral("rodzaj")).toInt(&ok)
                                                              : (kontrahenci->isEmpty() ? RapPrzelew : RapDaneOsobowe);
    const QStringList raporty = lista_raportow(rodzaj);
    if (!ok || raporty.isEmpty()) {
        blad(QStringLiteral("Nieznany rodzaj wydruku: %1").arg(parser.value(QStringLiteral("rodzaj"))));
        return ZleWywolanie;
    }
    // Position 0, the first report, unless --raport says otherwise.
    int pozycja = 0;
    if (parser.isSet(QStringLiteral("raport"))) {
        const QString r = parser.value(QStringLiteral("raport")).trimmed();
        bool liczba = false;
        const int n = r.toInt(&liczba);
        // A number is taken as a 1-based position: "1" selects 0, "0" gives -1 and is refused. A
        // numeric --raport never matches by name.
        pozycja = liczba ? n - 1 : -1;
        // The loop runs through all names, so when two report names match the later one is chosen;
        // no match leaves -1.
        for (int i = 0; !liczba && i < raporty.size(); ++i)
            if (raporty.at(i).trimmed().compare(r, Qt::CaseInsensitive) == 0)
                pozycja = i;
        if (pozycja < 0 || pozycja >= raporty.size()) {
            blad(QStringLiteral("Nie ma wydruku %1 dla rodzaju %2. Dostępne:\n%3")
                     .arg(r)
                     .arg(rodzaj)
                     .arg(raporty.join(u'\n')));
            return ZleWywolanie;
        }
    }
    // Checked before any transfer or contractor is read.
    if (!raport_dostepny(rodzaj, pozycja, &powod)) {
        blad(powod);
        return Blad;
    }

    DaneWydruku dane;
    if (rodzaj == RapDaneOsobowe) {
        // Contractors are kept in the order given; one unknown number fails the whole print.
        for (int id : *kontrahenci) {
            const TPrzKth k = baza.dw->get_przkth_for_id(id);
            if (k.ID1 != id) {
                blad(QStringLiteral("Nie ma kontrahenta o numerze %1").arg(id));
                return Blad;
            }
            dane.kontrahenci << k;
        }
        // Reached when the personal-data kind is chosen by --rodzaj without --kontrahent.
        if (dane.kontrahenci.isEmpty()) {
            blad(QStringLiteral("Podaj kontrahentów (--kontrahent)"));
            return BrakDanych;
        }
    } else {
        const auto lista = przelewy(baza, parser, &powod);
        if (!lista) {
            blad(powod);
            return Blad;
        }
        // The ZUS and tax forms print fields only transfers of their own kind carry: a transfer
        // named by number must be of that kind, a date range prints only those of that kind.
        const int wlasciwy = rodzaj == RapPrzelewZus || rodzaj == RapPrzelewZusLista ? 1
                             : rodzaj == RapPrzelewUs || rodzaj == RapPrzelewUsLista ? 2
                                                                                     : -1;
        // przelewy already refused --nr with --od or --do, so this tells exactly how the list was
        // chosen.
        const bool wedlugNumerow = parser.isSet(QStringLiteral("nr"));
        for (const TPrzelew& p : *lista) {
            if (wlasciwy >= 0 && p.rodzaj_przelewu != wlasciwy) {
                if (!wedlugNumerow)
                    continue;
                blad(QStringLiteral("Przelew %1 nie jest przelewem %2 - wydruk \"%3\" jest tylko dla nich")
                         .arg(p.nr_id)
                         .arg(wlasciwy == 1 ? QStringLiteral("ZUS do 2017") : QStringLiteral("podatkowym"))
                         .arg(raporty.at(pozycja).trimmed()));
                return ZleWywolanie;
            }
            dane.przelewy << do_wydruku(p, baza.folder);
        }
        if (dane.przelewy.isEmpty()) {
            blad(QStringLiteral("Brak przelewów do wydruku"));
            return BrakDanych;
        }
        if (rodzaj == RapZestawienie) {
            // The summary runs from the first to the last transfer in list order: date order for a
            // range, the given order for --nr.
            const QDate od = dane.przelewy.first().data.date();
            dane.par = parametry_zestawienia(dane.przelewy, od, dane.przelewy.last().data.date());
        } else if (rodzaj == RapZbiorowka) {
            // The collective print is dated today and shows the first transfer's own account.
            dane.par = parametry_zbiorowki(dane.przelewy, QDate::currentDate(),
                                           formatuj_rachunek(dane.przelewy.first().my_konto, 0));
        }
    }
    const TUstPrzelew ust = get_ust_przelew(baza.folder);
    // Only the three single-transfer kinds with more than one transfer go through
    // drukuj_kazdy_do_pdf; everything else prints all its data as one report.
    const bool jedenNaRaport = rodzaj == RapPrzelew || rodzaj == RapPrzelewZus || rodzaj == RapPrzelewUs;
    if (!(jedenNaRaport && dane.przelewy.size() > 1
              ? drukuj_kazdy_do_pdf(plik, rodzaj, pozycja, dane.przelewy, ust, baza.folder, &powod)
              : drukuj_raport_do_pdf(plik, rodzaj, pozycja, dane, ust, baza.folder, &powod))) {
        blad(powod);
        return Blad;
    }
    // As the print window says it: the code holds amounts only up to 9 999,99 zł.
    if (const int bezKodu = przelewy_bez_kodu_qr(rodzaj, pozycja, dane, ust); bezKodu > 0)
        blad(QStringLiteral("Kod QR pominięto na przelewach na kwotę 10 000 zł lub wyższą (%1 z %2): kod mieści kwoty "
                            "tylko do 9 999,99 zł.")
                 .arg(bezKodu)
                 .arg(dane.przelewy.size()));
    // The written path is the only line on standard output.
    wypisz(QDir::toNativeSeparators(plik) + u'\n');
    return Ok;
}

// whitelist-check's own exit statuses: scripts branch on the answer.
namespace KodSprawdzenia {
constexpr int NaLiscie = 0;
constexpr int NieMaNaLiscie = 1;
constexpr int BrakDanych = 2;
constexpr int ZleWywolanie = 3;
} // namespace KodSprawdzenia

int polecenie_copy_db(const ProgramFolder& folder, const QCommandLineParser& parser)
{
    // The address is trimmed; anything not recognised as a server address is a wrong call before
    // the file is touched.
    const QString adres = parser.value(QStringLiteral("to")).trimmed();
    if (!engine::isServerAddress(adres)) {
        blad(QStringLiteral("Podaj adres serwera: --to postgresql://użytkownik@serwer:port/baza"));
        return ZleWywolanie;
    }
    // A password on the command line would be seen by every user of the machine; the address
    // is not repeated, whatever it holds.
    const AdresSerwera odczytany = AdresSerwera::odczytaj(adres);
    // The password check applies only to an address that parses; other faults fall to
    // addressProblem below, and neither message repeats the address.
    if (odczytany.ok() && odczytany.maHaslo) {
        blad(QStringLiteral("Hasła nie podaje się w adresie: zapisz je w pliku ~/.pgpass albo w zmiennej PGPASSWORD."));
        return ZleWywolanie;
    }
    if (const QString problem = engine::addressProblem(adres); !problem.isEmpty()) {
        blad(problem);
        return ZleWywolanie;
    }
    const QString plik = TGlAdoCn_mod::plik_bazy(folder);
    // The source must be a file: settings already naming a server give Blad, shown without its
    // password.
    if (engine::isServerAddress(plik)) {
        blad(QStringLiteral("Baza danych programu jest już na serwerze: %1").arg(engine::withoutPassword(plik)));
        return Blad;
    }
    // A percentage on a terminal only, so scripts get clean output.
    const bool terminal = isatty(fileno(stderr));
    int ostatni = -1;
    const WynikKopiiBazy w = kopiuj_baze_na_serwer(plik, adres, {}, [&](int zrobione, int razem) {
        // The product is taken in 64 bits so large row counts cannot overflow; 50 of 200 gives 25.
        // A zero total shows 0%, and a line is redrawn only when the percentage changes.
        const int procent = razem > 0 ? int(qint64(zrobione) * 100 / razem) : 0;
        if (terminal && procent != ostatni) {
            std::fprintf(stderr, "\r%3d%%", procent);
            ostatni = procent;
        }
    });
    if (terminal)
        std::fputs("\r    \r", stderr);
    // On failure the table report is still printed when some tables were handled, so the partial
    // comparison is visible.
    if (w.ok || !w.tabele.isEmpty())
        wypisz(w.raport());
    if (!w.ok) {
        blad(w.blad);
        return Blad;
    }
    return Ok;
}

int polecenie_ksef_import(Baza& baza, const QStringList& sciezki)
{
    // A percentage on a terminal only, so scripts get clean output.
    const bool terminal = isatty(fileno(stderr));
    int ostatni = -1;
    OpcjeImportuKsef opcje;
    opcje.postep = [&](qint64 zrobione, qint64 razem) {
        const int procent = razem > 0 ? int(zrobione * 100 / razem) : 0;
        if (terminal && procent != ostatni) {
            std::fprintf(stderr, "\r%3d%%", procent);
            ostatni = procent;
        }
    };
    const WynikImportuKsef w = importuj_faktury_ksef(*baza.dw, sciezki, opcje);
    if (terminal)
        std::fputs("\r    \r", stderr);
    QString out;
    for (const WynikPlikuKsef& p : w.pliki) {
        // The KSeF number, when known, follows the file name in parentheses.
        const QString numer = p.numer.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(p.numer);
        switch (p.stan) {
        case WynikPlikuKsef::Stan::Dodana: out += QStringLiteral("dodano: %1%2\n").arg(p.plik, numer); break;
        case WynikPlikuKsef::Stan::JuzJest: out += QStringLiteral("już jest: %1%2\n").arg(p.plik, numer); break;
        // A rejected file is shown by its reason only.
        case WynikPlikuKsef::Stan::Odrzucona: out += QStringLiteral("odrzucono: %1\n").arg(p.powod); break;
        case WynikPlikuKsef::Stan::InnaFirma: out += QStringLiteral("pominięto: %1%2 - %3\n").arg(p.plik, numer, p.powod); break;
        }
    }
    wypisz(out);
    // The summary goes to standard error every time, so standard output keeps just the per-file
    // lines.
    blad(QStringLiteral("Dodano: %1, już były: %2, odrzucono: %3, pominięto (nie dla żadnej z firm): %4.")
             .arg(w.dodane)
             .arg(w.juzSa)
             .arg(w.odrzucone)
             .arg(w.pominiete));
    // Only rejections fail the command; files already present or meant for another company do not.
    return w.odrzucone > 0 ? Blad : Ok;
}

// The tokens come from the user's keyring only: one on the command line would show in the
// process list.
int polecenie_ksef_pobierz(Baza& baza, const QCommandLineParser& parser)
{
    QString powod;
    // A malformed --od is a wrong call; an absent one is an invalid QDate and becomes an empty
    // optional below, so each company resumes where its last download ended.
    const auto od = data_opcji(parser, QStringLiteral("od"), &powod);
    if (!od) {
        blad(powod);
        return ZleWywolanie;
    }
    QList<TPrzKth> firmy;
    if (parser.isSet(QStringLiteral("firma"))) {
        bool ok = false;
        const int id = parser.value(QStringLiteral("firma")).trimmed().toInt(&ok);
        // Text, zero or a negative number skip the lookup; an ID1 of 0 is taken as no such
        // company.
        const TPrzKth f = ok && id > 0 ? baza.dw->get_my_for_id(id) : TPrzKth();
        if (f.ID1 == 0) {
            blad(QStringLiteral("Nie ma firmy o numerze %1 (--firma).").arg(parser.value(QStringLiteral("firma"))));
            return ZleWywolanie;
        }
        firmy << f;
    } else {
        // All companies in ID1 order, so the output lines follow a stable order.
        baza.dw->get_my_where(firmy, QStringLiteral("ORDER BY ID1"));
    }
    if (firmy.isEmpty()) {
        blad(QStringLiteral("W bazie nie ma żadnej firmy."));
        return BrakDanych;
    }

    // zTokenem counts companies actually downloaded for, porazka records any failed download,
    // bezSchowka any keyring that did not answer.
    int zTokenem = 0;
    bool porazka = false;
    bool bezSchowka = false;
    for (const TPrzKth& f : std::as_const(firmy)) {
        const QString nazwa = QStringLiteral("%1 (NIP %2)").arg(f.nazwa.trimmed(), f.nip.trimmed());
        // A company without NIP is skipped with a message and does not count towards zTokenem.
        if (f.nip.trimmed().isEmpty()) {
            blad(QStringLiteral("%1: firma nie ma NIP - pominięta.").arg(f.nazwa.trimmed()));
            continue;
        }
        const OdczytTokenuKsef t = czytaj_token_ksef(f.nip);
        // A token read error is reported and the company skipped; it is not counted as a failed
        // download.
        if (!t.blad.isEmpty()) {
            blad(QStringLiteral("%1: %2").arg(nazwa, t.blad));
            continue;
        }
        if (!t.token) {
            // A process of its own has nothing in memory: without a keyring no token is found.
            bezSchowka = bezSchowka || t.bezSchowka;
            if (!t.bezSchowka)
                blad(QStringLiteral("%1: brak tokena KSeF w schowku kluczy - pominięta.").arg(nazwa));
            continue;
        }
        ++zTokenem;
        // --od given applies to every company; otherwise an empty optional.
        const WynikPobieraniaFirmy w = pobierz_faktury_firmy(*baza.dw, baza.folder, f, *t.token, od->isValid() ? *od : std::optional<QDate>());
        wypisz(QStringLiteral("%1: %2\n").arg(nazwa, w.opis()));
        for (const QString& o : w.odrzuconeOpisy)
            blad(QStringLiteral("%1: odrzucono: %2").arg(nazwa, o));
        // A failure does not stop the loop: the remaining companies are still downloaded.
        porazka = porazka || !w.ok();
    }
    if (bezSchowka)
        blad(QStringLiteral("Schowek kluczy (keyring) nie odpowiada: tokenów KSeF nie da się odczytać. Uruchom polecenie "
                            "w sesji użytkownika ze schowkiem kluczy."));
    // Checked first, so when no company had a token the result is 3 even if the keyring did not
    // answer.
    if (zTokenem == 0) {
        blad(QStringLiteral("Żadna firma nie ma tokena KSeF - nic nie pobrano."));
        return BrakDanych;
    }
    return porazka ? Blad : Ok;
}

int polecenie_whitelist_import(const ProgramFolder& folder, const QString& plik)
{
    // A percentage on a terminal only, so scripts get clean output.
    const bool terminal = isatty(fileno(stderr));
    int ostatni = -1;
    // The callback always returns true, so the import is never cancelled from here; progress is
    // shown as in copy-db.
    const auto w = importuj_biala_liste(plik, folder, [&](qint64 zrobione, qint64 razem) {
        const int procent = razem > 0 ? int(zrobione * 100 / razem) : 0;
        if (terminal && procent != ostatni) {
            std::fprintf(stderr, "\r%3d%%", procent);
            ostatni = procent;
        }
        return true;
    });
    if (terminal)
        std::fputs("\r    \r", stderr);
    if (!w.ok()) {
        blad(w.blad);
        return Blad;
    }
    // The list date and the three counts go to standard output, one per line.
    wypisz(QStringLiteral("Wczytano białą listę z dnia %1\nskrotyPodatnikowCzynnych: %2\nskrotyPodatnikowZwolnionych: %3\n"
                          "maski: %4\n")
               .arg(w.data.toString(QStringLiteral("yyyy-MM-dd")))
               .arg(w.czynne)
               .arg(w.zwolnione)
               .arg(w.maski));
    return Ok;
}

int polecenie_whitelist_check(const ProgramFolder& folder, const QCommandLineParser& parser)
{
    // Both options are required and checked first, giving 3.
    if (!parser.isSet(QStringLiteral("nip")) || !parser.isSet(QStringLiteral("rachunek"))) {
        blad(QStringLiteral("Podaj NIP (--nip) i rachunek (--rachunek)"));
        return KodSprawdzenia::ZleWywolanie;
    }
    QString powod;
    // Absent --data passes an invalid QDate on to the check; a malformed one is a wrong call.
    const auto data = data_opcji(parser, QStringLiteral("data"), &powod);
    if (!data) {
        blad(powod);
        return KodSprawdzenia::ZleWywolanie;
    }
    // Default 1 day; 0 is accepted, negatives and text are refused.
    int maxWiek = 1;
    if (parser.isSet(QStringLiteral("max-wiek"))) {
        bool ok = false;
        maxWiek = parser.value(QStringLiteral("max-wiek")).trimmed().toInt(&ok);
        if (!ok || maxWiek < 0) {
            blad(QStringLiteral("Błędna liczba dni w opcji --max-wiek: %1").arg(parser.value(QStringLiteral("max-wiek"))));
            return KodSprawdzenia::ZleWywolanie;
        }
    }
    const SprawdzenieBialejListy w = sprawdz_na_bialej_liscie(folder, parser.value(QStringLiteral("nip")),
                                                               parser.value(QStringLiteral("rachunek")), *data, maxWiek);
    wypisz(w.opis() + u'\n');
    // NaLiscie and NieMaNaLiscie return their own codes; BrakDanych and any other state end at the
    // return after the switch.
    switch (w.stan) {
    case SprawdzenieBialejListy::Stan::NaLiscie:
        return KodSprawdzenia::NaLiscie;
    case SprawdzenieBialejListy::Stan::NieMaNaLiscie:
        return KodSprawdzenia::NieMaNaLiscie;
    case SprawdzenieBialejListy::Stan::BrakDanych:
        break;
    }
    return KodSprawdzenia::BrakDanych;
}

int polecenie_whitelist_generate(const QString& plik, const QCommandLineParser& parser)
{
    const QString tekstDaty = parser.value(QStringLiteral("data")).trimmed();
    // RRRRMMDD is tried first, then RRRR-MM-DD, so both forms are accepted.
    QDate data = QDate::fromString(tekstDaty, QStringLiteral("yyyyMMdd"));
    if (!data.isValid())
        data = QDate::fromString(tekstDaty, QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid()) {
        blad(QStringLiteral("Podaj datę listy (--data RRRRMMDD)"));
        return ZleWywolanie;
    }
    // An absent count leaves ok true and the count 0; a given one must be a non-negative integer.
    qint64 liczby[2] = {};
    const QString nazwy[2] = {QStringLiteral("czynne"), QStringLiteral("zwolnione")};
    for (int i = 0; i < 2; ++i) {
        bool ok = !parser.isSet(nazwy[i]);
        if (!ok)
            liczby[i] = parser.value(nazwy[i]).trimmed().toLongLong(&ok);
        if (!ok || liczby[i] < 0) {
            blad(QStringLiteral("Błędna liczba w opcji --%1: %2").arg(nazwy[i], parser.value(nazwy[i])));
            return ZleWywolanie;
        }
    }
    QList<ZnanyWpisBialejListy> znane;
    for (const QString& z : parser.values(QStringLiteral("znany"))) {
        // Exactly two or three colon-separated parts are accepted, so a NIP or account containing
        // a colon is refused. The kind defaults to czynny and is compared in lower case; NIP and
        // account are passed untrimmed.
        const QStringList czesci = z.split(u':');
        const QString rodzaj = czesci.value(2, QStringLiteral("czynny")).trimmed().toLower();
        if (czesci.size() < 2 || czesci.size() > 3 || !QStringList{"czynny", "zwolniony", "wirtualny"}.contains(rodzaj)) {
            blad(QStringLiteral("Błędna opcja --znany %1 (potrzebne NIP:RACHUNEK[:czynny|zwolniony|wirtualny])").arg(z));
            return ZleWywolanie;
        }
        znane << ZnanyWpisBialejListy{czesci.at(0), czesci.at(1),
                                      rodzaj == u"zwolniony"   ? RodzajWpisu::Zwolniony
                                      : rodzaj == u"wirtualny" ? RodzajWpisu::Wirtualny
                                                               : RodzajWpisu::Czynny};
    }
    // Format follows the extension alone: .7z in any case gives an archive, anything else JSON.
    const auto format = plik.endsWith(QStringLiteral(".7z"), Qt::CaseInsensitive) ? FormatPlikuBialejListy::Archiwum7z
                                                                                   : FormatPlikuBialejListy::Json;
    QString powod;
    if (!generuj_plik_bialej_listy(plik, data, liczby[0], liczby[1], parser.values(QStringLiteral("maska")), znane, format, &powod)) {
        blad(powod);
        return Blad;
    }
    wypisz(QDir::toNativeSeparators(plik) + u'\n');
    return Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Printing needs fonts and paint devices: a GUI application, on no screen unless asked.
    bool drukowanie = false;
    // The first argument not starting with '-' is taken as the command, before any Qt object
    // exists.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            drukowanie = qstrcmp(argv[i], "print") == 0;
            break;
        }
    }
    std::unique_ptr<QCoreApplication> app;
    if (drukowanie) {
        // Offscreen is set only when QT_QPA_PLATFORM is unset, so printing works without a display
        // and a user's own choice still wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Polish as default locale for every QLocale built afterwards.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Eksport, wydruki, lista przelewów, biała lista, przeniesienie bazy na serwer i faktury z KSeF "
                       "programu Blankor"));
    // Added by hand instead of addHelpOption, so --help can print Pomoc ahead of the generated
    // option list.
    const QCommandLineOption pomoc({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Ta pomoc."));
    parser.addOption(pomoc);
    parser.addOptions({
        {{QStringLiteral("katalog"), QStringLiteral("folder")}, QStringLiteral("Katalog programu (domyślnie ten, którego używa Blankor)."), QStringLiteral("KATALOG")},
        {QStringLiteral("login"), QStringLiteral("Login zapisywany w kolumnach dodal/edytowal."), QStringLiteral("LOGIN")},
        {QStringLiteral("profil"), QStringLiteral("Profil eksportu."), QStringLiteral("NAZWA")},
        {QStringLiteral("od"), QStringLiteral("Pierwszy dzień przelewów."), QStringLiteral("DATA")},
        {QStringLiteral("do"), QStringLiteral("Ostatni dzień przelewów."), QStringLiteral("DATA")},
        {QStringLiteral("nr"), QStringLiteral("Numery przelewów (nr_id)."), QStringLiteral("NR")},
        {QStringLiteral("data"), QStringLiteral("Data przelewów w pliku."), QStringLiteral("DATA")},
        {QStringLiteral("data-wystawienia"), QStringLiteral("Każdy przelew ze swoją datą.")},
        {QStringLiteral("wyjscie"), QStringLiteral("Plik wynikowy."), QStringLiteral("PLIK")},
        {QStringLiteral("rodzaj"), QStringLiteral("Rodzaj wydruku (1-9)."), QStringLiteral("N")},
        {QStringLiteral("raport"), QStringLiteral("Wydruk: nazwa albo pozycja od 1."), QStringLiteral("RAPORT")},
        {QStringLiteral("kontrahent"), QStringLiteral("Numery kontrahentów (ID1)."), QStringLiteral("ID")},
        {QStringLiteral("nip"), QStringLiteral("Biała lista: NIP odbiorcy."), QStringLiteral("NIP")},
        {QStringLiteral("rachunek"), QStringLiteral("Biała lista: rachunek odbiorcy."), QStringLiteral("RACHUNEK")},
        {QStringLiteral("max-wiek"), QStringLiteral("Biała lista: o ile dni lista może być starsza od przelewu."), QStringLiteral("DNI")},
        {QStringLiteral("czynne"), QStringLiteral("Przykładowa lista: liczba skrótów podatników czynnych."), QStringLiteral("N")},
        {QStringLiteral("zwolnione"), QStringLiteral("Przykładowa lista: liczba skrótów podatników zwolnionych."), QStringLiteral("N")},
        {QStringLiteral("maska"), QStringLiteral("Przykładowa lista: maska rachunków wirtualnych."), QStringLiteral("MASKA")},
        {QStringLiteral("znany"), QStringLiteral("Przykładowa lista: wpis NIP:RACHUNEK[:rodzaj]."), QStringLiteral("WPIS")},
        {QStringLiteral("to"), QStringLiteral("copy-db: adres bazy danych na serwerze PostgreSQL (bez hasła)."), QStringLiteral("ADRES")},
        {QStringLiteral("firma"), QStringLiteral("ksef-pobierz: numer firmy (ID1)."), QStringLiteral("ID")},
        {QStringLiteral("mimo-uszkodzen"), QStringLiteral("Przekształca uszkodzoną bazę Access z danymi, które dało się odczytać.")},
    });
    parser.addPositionalArgument(QStringLiteral("polecenie"),
                                 QStringLiteral("export, print, list, whitelist-import, whitelist-check, whitelist-generate, "
                                                "copy-db, ksef-import albo ksef-pobierz"));

    QString pierwsze;
    // Found before parsing, because a parse error must already return whitelist-check's own
    // wrong-call code.
    for (int i = 1; i < argc && pierwsze.isEmpty(); ++i)
        if (argv[i][0] != '-')
            pierwsze = QString::fromLocal8Bit(argv[i]);
    const int zleWywolanie = pierwsze == u"whitelist-check" ? KodSprawdzenia::ZleWywolanie : ZleWywolanie;
    if (!parser.parse(QCoreApplication::arguments())) {
        blad(parser.errorText() + QStringLiteral("\nblankor-cli --help pokazuje pomoc."));
        return zleWywolanie;
    }
    if (parser.isSet(pomoc)) {
        // section(u'\n', 2) drops the first two lines of Qt's generated help and keeps the option
        // list after Pomoc.
        wypisz(QString::fromUtf8(Pomoc) + u'\n' + parser.helpText().section(u'\n', 2));
        return Ok;
    }
    const QStringList pozycyjne = parser.positionalArguments();
    const QString polecenie = pozycyjne.value(0);
    // The white-list commands work on their own file in the data folder, without the database.
    const bool zPlikiem = polecenie == u"whitelist-import" || polecenie == u"whitelist-generate";
    if (zPlikiem && pozycyjne.size() != 2) {
        blad(QStringLiteral("Podaj jeden plik: blankor-cli %1 PLIK").arg(polecenie));
        return ZleWywolanie;
    }
    const bool ksef = polecenie == u"ksef-import";
    if (ksef && pozycyjne.size() < 2) {
        blad(QStringLiteral("Podaj pliki albo foldery z fakturami: blankor-cli ksef-import ŚCIEŻKA..."));
        return ZleWywolanie;
    }
    // Every other command takes no positional argument beyond its name and must be one of the
    // listed ones.
    if (!zPlikiem && !ksef
        && (pozycyjne.size() != 1
            || !QStringList{"export", "print", "list", "whitelist-check", "copy-db", "ksef-pobierz"}.contains(polecenie))) {
        blad(pozycyjne.isEmpty() ? QStringLiteral("Podaj polecenie: export, print, list, whitelist-import, whitelist-check, "
                                                  "whitelist-generate, copy-db, ksef-import albo ksef-pobierz.")
                                 : QStringLiteral("Nieznane polecenie: %1").arg(pozycyjne.join(u' ')));
        blad(QStringLiteral("blankor-cli --help pokazuje pomoc."));
        return zleWywolanie;
    }
    QString bladFolderu;
    // --katalog is used as given; otherwise the folder comes from ProgramFolder::ofExecutable,
    // which fills bladFolderu on failure.
    const std::optional<ProgramFolder> wybrany = parser.isSet(QStringLiteral("katalog"))
                                                     ? ProgramFolder(parser.value(QStringLiteral("katalog")))
                                                     : ProgramFolder::ofExecutable(&bladFolderu);
    if (!wybrany) {
        blad(bladFolderu);
        return polecenie == u"whitelist-check" ? KodSprawdzenia::BrakDanych : Blad;
    }
    const ProgramFolder& folder = *wybrany;
    // The white-list commands and copy-db return before the Access conversion and the database
    // opening, so they run even when the database cannot be opened.
    if (polecenie == u"whitelist-import")
        return polecenie_whitelist_import(folder, pozycyjne.at(1));
    if (polecenie == u"whitelist-check")
        return polecenie_whitelist_check(folder, parser);
    if (polecenie == u"whitelist-generate")
        return polecenie_whitelist_generate(pozycyjne.at(1), parser);
    // The file is copied as it lies: without the program's connection and its lock file.
    if (polecenie == u"copy-db")
        return polecenie_copy_db(folder, parser);
    // Checked for every database command, though only export uses these options.
    if (parser.isSet(QStringLiteral("data")) && parser.isSet(QStringLiteral("data-wystawienia"))) {
        blad(QStringLiteral("Opcji --data nie łączy się z --data-wystawienia"));
        return ZleWywolanie;
    }

    bool przeksztalcono = false;
    // The conversion runs before opening, and its result tells otworz to upgrade the freshly
    // converted database.
    if (!przeksztalc_baze_access_cli(folder, parser.isSet(QStringLiteral("mimo-uszkodzen")), &przeksztalcono))
        return Blad;
    Baza baza(folder);
    if (!baza.otworz(parser.value(QStringLiteral("login")), przeksztalcono))
        return Blad;
    if (polecenie == u"export")
        return polecenie_export(baza, parser);
    if (polecenie == u"print")
        return polecenie_print(baza, parser);
    if (ksef)
        return polecenie_ksef_import(baza, pozycyjne.mid(1));
    if (polecenie == u"ksef-pobierz")
        return polecenie_ksef_pobierz(baza, parser);
    // After the checks above, list is the only command left to reach this line.
    return polecenie_list(baza, parser);
}
