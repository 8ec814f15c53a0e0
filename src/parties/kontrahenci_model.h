// The rows of the contractor list held in memory: the few columns the grid and the side panel
// show, the tick boxes (in the order they were ticked), the prefix filter and the title sort.
// A filter keystroke or a sort never runs the query again; with 20 000 contractors both stay
// well under a frame. Also the search condition of the list, built with bound values.
#pragma once

#include "store/engine.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariantList>

#include <vector>

class TGlAdoDs_mod;

struct WierszKth {
    int ID1 = 0;
    int znacznik = 0;
    QString skrot;
    QString nazwa;
    QString nip;
    QString miejscowosc;
    QString ulica;
    QString kod;
};

// A WHERE clause (empty or starting with " WHERE") and its bound values.
struct WarunekKth {
    QString sql;
    QVariantList binds;
};

// The "Szukaj" condition. pole: 0 no text search, 1 skrot, 2 nazwa, 3 Miejscowosc. In the text
// (trimmed) the first "*" decides the form: none, an exact match (letter case ignored); at the
// start, values ending in the rest; anywhere else, values beginning with the rest (a "*" in the
// middle is dropped and the rest becomes a prefix). Every other character is taken literally.
// znacznik > 0 adds the marker number. The selected group plays no part.
WarunekKth warunek_szukania(int pole, const QString& tekst, int znacznik, engine::Kind silnik = engine::Kind::SQLite);

// Escapes LIKE's own wildcards so that the text matches itself (escape character "\").
QString escape_like(const QString& tekst);

class KontrahenciModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna { Lp, Zaznacz, Z, Skrot, Nazwa, Nip, Miejscowosc, Adres, LiczbaKolumn };
    // The filter fields in the order of the "Filtruj" choice.
    enum PoleFiltru { FiltrSkrot, FiltrNazwa, FiltrNip };

    static constexpr const char* MimeType = "application/x-blankor-kontrahenci";

    explicit KontrahenciModel(QObject* parent = nullptr);

    // Replaces the rows with the contractors the condition leaves, in the order given
    // (TGlAdoDs_mod::get_lista_kontrahentow). With zachowajZaznaczenie the ticks of rows that
    // are still there stay (a refresh); otherwise every tick goes. The filter and the sort stay.
    // False when the query failed: the rows shown before stay (the user has been told why).
    bool wczytaj(TGlAdoDs_mod& ds, const QString& warunek, const QVariantList& binds, const QString& porzadek,
                 bool zachowajZaznaczenie);
    // The same from rows already read.
    void ustaw_wiersze(std::vector<WierszKth> wiersze, bool zachowajZaznaczenie);

    // Keeps the rows whose field begins with the text (trimmed, letter case ignored, taken
    // literally); an empty text shows every row.
    void ustaw_filtr(int pole, const QString& tekst);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }

    // Visible rows (after the filter, in the shown order).
    const WierszKth& wiersz(int row) const { return m_wszystkie[m_widoczne[row]]; }
    int id_wiersza(int row) const;
    // The shown row of the contractor, -1 when not shown.
    int wiersz_dla_id(int ID1) const;
    // The first shown row whose name equals the text, letter case ignored; -1 when none.
    int wiersz_dla_nazwy(const QString& nazwa) const;
    int wszystkich() const { return int(m_wszystkie.size()); }

    // Ticks: the shown ticked rows, in the order they were ticked.
    QList<int> zaznaczone() const;
    bool czy_zaznaczony(int row) const;
    void zaznacz(int row, bool tak);
    // Ticks (or unticks) every shown row.
    void zaznacz_wszystkie(bool tak);

private:
    void przelicz_widoczne();
    // Orders m_wszystkie by the remembered sort column (nothing when there is none).
    void posortuj();
    const QString& tekst_pola(const WierszKth& w, int kolumna) const;

    std::vector<WierszKth> m_wszystkie;
    std::vector<int> m_widoczne;
    QList<int> m_kolejnoscZaznaczen; // ID1 in tick order
    QSet<int> m_zaznaczone;
    int m_polefiltru = FiltrSkrot;
    QString m_filtr;
    int m_kolumnaSortu = -1;
    Qt::SortOrder m_porzadek = Qt::AscendingOrder;
};
