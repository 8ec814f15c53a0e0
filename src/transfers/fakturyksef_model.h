// The rows of the register of received invoices as the window shows them: read by the store's
// filter, then sorted and ticked in memory, with the sums of what is left to pay per currency.
#pragma once

#include "domain/money.h"
#include "domain/records.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// "12 345,67 PLN + 100,00 EUR"; "0,00" when empty.
QString sumy_walut(const QMap<QString, Money>& sumy);
// The state's name as the filter lists it.
QString nazwa_stanu_faktury(int stan);

class FakturyKsefModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna {
        Lp,
        Zaznaczenie,
        Stan,
        Termin,
        Firma,
        Sprzedawca,
        NipSprzedawcy,
        Numer,
        DataWystawienia,
        Brutto,
        Pozostalo,
        Waluta,
        Mpp,
        Rachunek,
        NumerKsef,
        LiczbaKolumn
    };

    explicit FakturyKsefModel(QObject* parent = nullptr);

    // New rows: ticks stay on the invoices still shown, the sort stays.
    void ustaw(QList<TFakturaKsef> faktury);
    void ustaw_firmy(const QHash<int, QString>& nazwy) { m_firmy = nazwy; }
    void ustaw_dzis(const QDate& dzis) { m_dzis = dzis; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const TFakturaKsef& faktura(int wiersz) const { return m_faktury.at(wiersz); }
    int wiersz_dla_klucza(const QString& klucz) const;

    void sortuj(int kolumna, Qt::SortOrder porzadek);
    int kolumna_sortu() const { return m_kolumnaSortu; }
    Qt::SortOrder porzadek_sortu() const { return m_porzadek; }

    bool zaznaczony(int wiersz) const { return m_zaznaczone.contains(m_faktury.at(wiersz).klucz); }
    void przelacz(int wiersz);
    void zaznacz_zakres(int a, int b);
    void zaznacz_wszystkie();
    void odznacz_wszystkie();
    int liczba_zaznaczonych() const { return int(m_zaznaczone.size()); }
    // The ticked invoices in grid order.
    QList<TFakturaKsef> zaznaczone() const;

    // What is left to pay, per currency.
    QMap<QString, Money> suma_wszystkich() const;
    QMap<QString, Money> suma_zaznaczonych() const;

signals:
    void zaznaczenie_zmienione();

private:
    void ustaw_zaznaczenie(int wiersz, bool z);
    void zmienione(int od, int doWiersza);

    QList<TFakturaKsef> m_faktury;
    QSet<QString> m_zaznaczone;
    QHash<int, QString> m_firmy;
    QDate m_dzis = QDate::currentDate();
    int m_kolumnaSortu = -1; // -1: the store's order (payment date, issue date)
    Qt::SortOrder m_porzadek = Qt::AscendingOrder;
};
