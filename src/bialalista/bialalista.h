// The white list's own store (data/biala_lista.dat beside the database) and the check of a NIP
// and account against it.
//
// The file: a 64-byte header (magic "BLKBLIST", format version, the list's date as the number
// YYYYMMDD, the counts of active hashes, exempt hashes and masks), then the sorted 64-bit keys of
// the active hashes, the sorted keys of the exempt hashes (little-endian), then the masks, 26
// characters each, sorted by their sort code. It is mapped into memory and searched by binary
// search; nothing is read at opening but the header.
//
// A key is the first 64 bits of a hash. Against n keys of a list a hash that is not on it matches
// one by chance with a probability of about n / 2^64: for ten million hashes 5.4e-13 per look-up.
#pragma once

#include "domain/programfolder.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// Where an account found on the list stands on it.
enum class RodzajWpisu {
    Czynny,     // an active VAT payer
    Zwolniony,  // a VAT-exempt payer
    Wirtualny,  // a virtual account, through one of the list's masks
};

class BialaLista {
public:
    static constexpr uint32_t WersjaFormatu = 1;

    BialaLista() = default;
    BialaLista(const BialaLista&) = delete;
    BialaLista& operator=(const BialaLista&) = delete;

    // The store file of a program folder.
    static QString sciezka(const ProgramFolder& folder);
    // The date of the list in a store file, without mapping it; invalid when there is no file or
    // it is no store of this format.
    static QDate data_pliku(const QString& plik);

    // Maps a store file. False, with the reason in Polish, for no file or a damaged one.
    bool otworz(const QString& plik, QString* blad = nullptr);
    bool otworz(const ProgramFolder& folder, QString* blad = nullptr) { return otworz(sciezka(folder), blad); }
    void zamknij();
    bool otwarta() const { return m_mapa != nullptr; }

    QDate data() const { return m_data; }
    QByteArray data_tekst() const { return m_data.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }
    qint64 liczba_czynnych() const { return qint64(m_czynne.size()); }
    qint64 liczba_zwolnionych() const { return qint64(m_zwolnione.size()); }
    qint64 liczba_masek() const { return m_liczbaMasek; }

    // Where the account stands for the NIP (10 digits and 26 digits, already cleaned): the hash
    // chain for the account itself, then for each mask of its sort code. nullopt when not on it.
    std::optional<RodzajWpisu> szukaj(QByteArrayView nip, QByteArrayView rachunek) const;
    // Which list holds a hash of 128 hex characters (active first); nullopt when neither.
    std::optional<RodzajWpisu> szukaj_skrotu(const char* hex128) const;

    // Writes a store file whole or not at all (a temporary file renamed when complete). The key
    // ranges are sorted here. False with the reason in Polish when the file cannot be written.
    static bool zapisz(const QString& plik, QDate data, std::span<uint64_t> czynne, std::span<uint64_t> zwolnione,
                       QList<QByteArray> maski, QString* blad);

    ~BialaLista() { zamknij(); }

private:
    QFile m_plik;
    uchar* m_mapa = nullptr;
    QDate m_data;
    std::span<const uint64_t> m_czynne;
    std::span<const uint64_t> m_zwolnione;
    const char* m_maski = nullptr;
    qint64 m_liczbaMasek = 0;
};

// The answer of a check, with the list's date it was given by.
struct SprawdzenieBialejListy {
    enum class Stan { NaLiscie, NieMaNaLiscie, BrakDanych };
    enum class Powod {
        Brak,              // an answer was given
        BrakListy,         // no list has been read in (or its file is damaged)
        BrakNip,           // the recipient has no NIP
        BlednyNip,         // not 10 digits, or a wrong check digit
        BlednyRachunek,    // not a Polish account number (26 digits with right check digits)
        ListaNieaktualna,  // the list is older than the transfer date by more than allowed
    };
    Stan stan = Stan::BrakDanych;
    RodzajWpisu rodzaj = RodzajWpisu::Czynny; // when NaLiscie
    Powod powod = Powod::BrakListy;           // when BrakDanych
    QDate dataListy;                          // invalid when there is no list

    // "na liście", "nie ma na liście" or "brak danych".
    QString tekst() const;
    // The answer for a person: the text above with what it rests on (which list, why no data)
    // and the list's date.
    QString opis() const;
};

// NIP and account as typed: blanks and dashes are ignored, and "PL" before the account.
// dataPrzelewu invalid means today. The hash uses the list's own date.
SprawdzenieBialejListy sprawdz_na_bialej_liscie(const BialaLista& lista, const QString& nip, const QString& rachunek,
                                                QDate dataPrzelewu, int maxWiekDni = 1);
// The same on the store of a program folder, opened for this one check.
SprawdzenieBialejListy sprawdz_na_bialej_liscie(const ProgramFolder& folder, const QString& nip, const QString& rachunek,
                                                QDate dataPrzelewu, int maxWiekDni = 1);
