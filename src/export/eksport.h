// The export run: the chosen transfers written as a bank import file of an export profile.
// The profile list window and blankor-cli both call wykonaj_eksport, so a script gets the
// very bytes the window would write.
#pragma once

#include "domain/records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class ProgramFolder;

// The date the lines carry; it always overrides the profile's stored date mode and date.
struct WyborDaty {
    static constexpr int UstawDate = 0;       // every line carries `data`
    static constexpr int DataWystawienia = 1; // each line its transfer's own date
    int rodzaj = UstawDate;
    QDate data = QDate::currentDate();
};

// A transfer the run left out of the files, with its line among the messages.
struct PominietyPrzelew {
    int nr_id = 0;
    QString komunikat;
};

struct WynikEksportu {
    bool ok = false;
    // The files written, in order.
    QStringList pliki;
    // Warnings, one per line: the account numbers that fail the check (transfer order), the
    // transfers off the white list, then the transfers left out (split payments a layout
    // without their form cannot take, and those that cannot be split payments at all), then
    // the writers' messages about accounts they could not write.
    QStringList komunikaty;
    // The transfers left out, in transfer order.
    QList<PominietyPrzelew> pominiete;
    // How many transfers the files hold.
    qsizetype zapisane = 0;
    // No transfer given, or every one left out: no file was written (and !ok).
    bool nicDoZapisania = false;
    // Why nothing was written (when !ok); every earlier file is then as it was.
    QString blad;
};

// The run's messages by what they tell, for showing them under their own headings.
enum class RodzajKomunikatu {
    PustePole,          // an account the writer could not write: its field is empty in the file
    PominietaMppFormat, // a split payment left out: the layout has no form for it
    Pominiety,          // a transfer left out for another reason
    Uwaga,              // about a transfer that was written (account check, white list)
};
struct GrupaKomunikatow {
    RodzajKomunikatu rodzaj;
    QStringList linie;
};
// The lines of WynikEksportu::komunikaty (as the caller may have thinned them) grouped by
// kind, in the order of RodzajKomunikatu; only kinds that have lines, each in its given order.
// A writer's message broken by a line break in a name stays whole in its group.
QList<GrupaKomunikatow> pogrupuj_komunikaty(const QStringList& komunikaty);

// The file path of a profile: folder text + fixed name, or folder text + "yyyyMMdd_HHmmss." +
// extension for generated names (`teraz` gives the time); the root's plik_przelew.txt for any
// other name mode.
QString sciezka_pliku_eksportu(const TProfilExp& profil, const QDateTime& teraz);
// The files of an export split into `ile` parts: the path itself first, then the path with
// "_2", "_3", ... before the extension.
QStringList sciezki_czesci(const QString& sciezka, int ile);
// The limit of transfers per file; 0 (no limit) for "0", an empty or a non-numeric text.
int maks_w_pliku(const TProfilExp& profil);

// The lines of the transfers in order (one per transfer, empty for a kind without a layout, for
// a split payment in a layout without its form and for one that cannot be a split payment),
// without the file header; the writers' messages go to *komunikaty. Empty when the layout
// number is unknown.
QStringList linie_eksportu(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                           const QString& jaknazwacd, QStringList* komunikaty = nullptr);

// The run's lines for transfers at the white list's threshold kept as off the list (split
// payments exempt), as wykonaj_eksport lists them: for asking before anything is written.
QStringList przelewy_poza_biala_lista(const QList<TPrzelew>& przelewy, const TProfilExp& profil,
                                      const WyborDaty& wybor, const ProgramFolder& folder);

// The whole run: the account checks, lines, the header of the layout at the top of each file,
// the split by the profile's limit, the encoding, then every file written atomically (all of
// them or, on an error before the first rename, none). Split payments go only to a layout
// that has their form (elixir::obsluguje_mpp), and never one that cannot be a split payment
// (elixir::mpp_odrzucona); when that leaves nothing to write, no file is written (nor replaced).
// `sciezkaWyjscia` replaces the profile's file path when not empty. The address order is read
// from the print settings of `folder`.
WynikEksportu wykonaj_eksport(const QList<TPrzelew>& przelewy, const TProfilExp& profil, const WyborDaty& wybor,
                              const ProgramFolder& folder, const QString& sciezkaWyjscia = {},
                              const QDateTime& teraz = QDateTime::currentDateTime());
