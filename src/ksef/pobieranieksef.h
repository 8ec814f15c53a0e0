// Downloading one own company's received invoices from KSeF into the register: the settings of
// the service (ust_przelew.ini [ksef]), the point where the company's next run starts (kept in
// the store), and each invoice put into the register as it arrives, so that a run that fails
// half-way keeps what it brought. No widgets: the window and the command line use it alike. The
// token comes from the caller and is only handed to the client.
#pragma once

#include "domain/programfolder.h"
#include "domain/records.h"
#include "ksef/klientksef.h"
#include "ksef/przelewyzfaktur.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TdataWspolne;

// ust_przelew.ini section [ksef]: srodowisko (produkcyjne|demo|testowe, default produkcyjne), adres (override, empty = the environment's).
struct UstawieniaKsef { SrodowiskoKSeF srodowisko = SrodowiskoKSeF::Produkcyjne; QString adres; };
UstawieniaKsef czytaj_ustawienia_ksef(const ProgramFolder& folder);
bool zapisz_ustawienia_ksef(const ProgramFolder& folder, const UstawieniaKsef& u);

struct WynikPobieraniaFirmy {
    int nowe = 0;
    int juzByly = 0;
    int odrzucone = 0;
    QStringList odrzuconeOpisy;
    WynikPobieraniaKSeF klient;
    bool ok() const;
    QString opis() const; // one Polish line
};

// One own company's download: the client run from the point kept in the store (or `od`), each invoice put into the
// register as it arrives (faktura_do_rejestru + zapisz_fakture_ksef; one for none of the own companies is skipped),
// the point saved after the run whatever its end, so nothing downloaded is lost.
class PobieranieKsef : public QObject {
    Q_OBJECT
public:
    PobieranieKsef(TdataWspolne& dw, const ProgramFolder& folder, QObject* parent = nullptr);
    ~PobieranieKsef() override;
    void zacznij(const TPrzKth& firma, const QString& token, std::optional<QDate> od = std::nullopt);
    void anuluj();
signals:
    void stan(const QString& opis);
    void postep(int zrobione, int wszystkie);
    void zakonczone(const WynikPobieraniaFirmy& wynik);

private:
    struct Przebieg;
    std::unique_ptr<Przebieg> m_p;
};

WynikPobieraniaFirmy pobierz_faktury_firmy(TdataWspolne& dw, const ProgramFolder& folder, const TPrzKth& firma,
                                          const QString& token, std::optional<QDate> od = std::nullopt); // blocking, for the CLI
// The plan saved through save_przelewy_z_faktur; the plan's transfers get their nr_id.
bool zapisz_plan_przelewow(TdataWspolne& dw, PlanPrzelewowZFaktur& plan);
