// The rows of the transfer list: read once per query with only the columns the grid shows,
// then sorted, filtered and ticked in memory, so that a keystroke in the quick filter, a click
// on a column title or "select all" never goes back to the database.
#pragma once

#include "domain/money.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QVariantList>

#include <limits>
#include <optional>
#include <vector>

class TGlAdoDs_mod;

// One row of kartoteka as the list shows it.
struct WierszPrzelewu {
    int nr_id = 0;
    qint64 data = 0; // Julian day; BrakDaty when the row has none
    qint64 kwota = 0; // kwota_money, ten-thousandths
    qint8 rodzaj_przelewu = 0;
    qint8 bufor = 0;
    qint8 znacznik = 0;
    qint8 cykliczne = 0;
    qint8 mpp = 0;
    // ZlyRachunekOdbiorcy | ZlyRachunekWystawcy: a stored account number that is not valid.
    qint8 zle_rachunki = 0;
    qint8 wl_stan = 0; // the VAT white list's answer kept at save (TPrzelew::wl_stan)
    QString wl_opis;
    QString dost_nazwa;
    QString tytulem;
    QString my_nazwa;
    QString uwagi_tekst;
    QString zus_nrdecyzji;
    QString us_identyfikacjazobowiazania;

    enum : qint8 { ZlyRachunekOdbiorcy = 1, ZlyRachunekWystawcy = 2 };
    static constexpr qint64 BrakDaty = std::numeric_limits<qint64>::min();
    QDate dataJakoQDate() const { return data == BrakDaty ? QDate() : QDate::fromJulianDay(data); }
};

// The query of the list: the grid's columns of kartoteka, the condition (with "?" for the
// values) and the list's fixed order by date and key.
QString sql_listy_przelewow(const QString& warunek);
// Runs it; nothing when the query fails or breaks off halfway (the user has been told why):
// an empty or partial list must not stand for what the database holds.
std::optional<std::vector<WierszPrzelewu>> wczytaj_przelewy(TGlAdoDs_mod& ds, const QString& warunek,
                                                            const QVariantList& binds);

// "###,###,###0.00": grouped by the locale, two decimals.
QString kwota_z_grupami(Money m);
// Two decimals with the locale's separator, no grouping (the sums under the grid).
QString kwota_bez_grup(Money m);

class PrzelewListaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna {
        Lp,
        Zaznaczenie,
        Rodzaj,
        Zatwierdzenie,
        Znacznik,
        Data,
        Kontrahent,
        Kwota,
        Tytulem,
        FirmaWlasna,
        Uwagi,
        NrDecyzji,
        IdentZobowiazania,
        LiczbaKolumn
    };
    // The fields of the quick filter, in the order of its list.
    enum PoleFiltru { WgKontrahenta, WgTytulu, WgFirmyWlasnej };

    explicit PrzelewListaModel(QObject* parent = nullptr);

    // New rows from a query: the ticks go, the sort and the quick filter stay.
    void ustaw_wiersze(std::vector<WierszPrzelewu> wiersze);
    // The same rows read again (markers changed): ticks stay on the rows that are still there.
    void odswiez_wiersze(std::vector<WierszPrzelewu> wiersze);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // All rows of the query / the rows shown (after the quick filter), in grid order.
    int liczba_wszystkich() const { return int(m_wiersze.size()); }
    const WierszPrzelewu& wiersz(int widoczny) const { return m_wiersze[size_t(m_widoczne[size_t(widoczny)])]; }
    int nr_id(int widoczny) const { return wiersz(widoczny).nr_id; }
    // The shown row holding that key, -1 when none.
    int wiersz_dla_nr_id(int nr_id) const;

    // Sorting of the loaded rows; rows that compare equal keep the query's order.
    void sortuj(int kolumna, Qt::SortOrder porzadek);
    int kolumna_sortu() const { return m_kolumnaSortu; }
    Qt::SortOrder porzadek_sortu() const { return m_porzadekSortu; }

    // Rows whose field begins with the text, letter case ignored; an empty text shows all.
    // Ticks on rows that disappear are dropped, so nothing hidden is acted on.
    void filtruj(PoleFiltru pole, const QString& tekst);

    // Ticks (the grid's multi-selection), by shown row.
    bool zaznaczony(int widoczny) const { return m_zaznaczone[size_t(m_widoczne[size_t(widoczny)])] != 0; }
    void przelacz(int widoczny);
    // Ticks every shown row from a to b (either order) and leaves the others as they are.
    void zaznacz_zakres(int a, int b);
    void zaznacz_wszystkie();
    void odznacz_wszystkie();
    int liczba_zaznaczonych() const { return m_liczbaZaznaczonych; }
    Money suma_zaznaczonych() const { return Money::fromRaw(m_sumaZaznaczonych); }
    Money suma_wszystkich() const { return Money::fromRaw(m_sumaWszystkich); }
    // The ticked rows as shown rows, in grid order.
    std::vector<int> zaznaczone_widoczne() const;

signals:
    void zaznaczenie_zmienione();

private:
    void ulozPorzadek();
    void zastosujFiltr();
    void przeliczSumy();
    void ustawZaznaczenie(int zrodlowy, bool z);
    void zaznaczenieKolumnyZmienione(int od, int doWiersza);

    std::vector<WierszPrzelewu> m_wiersze;
    std::vector<int> m_porzadek; // every row, in sort order
    std::vector<int> m_widoczne; // the rows shown, in sort order
    std::vector<quint8> m_zaznaczone;
    int m_liczbaZaznaczonych = 0;
    qint64 m_sumaZaznaczonych = 0;
    qint64 m_sumaWszystkich = 0;
    int m_kolumnaSortu = Data;
    Qt::SortOrder m_porzadekSortu = Qt::AscendingOrder;
    bool m_posortowane = false; // false: the query's own order
    PoleFiltru m_poleFiltru = WgKontrahenta;
    QString m_filtr;
};
