// The _metadata.json of a KSeF export package: an object whose "invoices" array holds one
// InvoiceMetadata per invoice of the package (as POST /invoices/query/metadata returns it). The
// package names each invoice file "<ksefNumber>.xml"; the invoice itself never carries its KSeF
// number, so this file is where an invoice read from the package gets it, and where repeated
// invoices of overlapping packages are recognised.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

struct MetadaneFakturyKSeF {
    QString numerKSeF;      // ksefNumber
    QString numerFaktury;   // invoiceNumber (P_2)
    QDate dataWystawienia;  // issueDate
    QString nipSprzedawcy;  // seller.nip
    QString nazwaSprzedawcy;
    QString waluta;         // currency
    QString kodSystemowy;   // formCode.systemCode: "FA (3)", "FA (2)", "PEF (3)", ...
    bool operator==(const MetadaneFakturyKSeF&) const = default;
};

struct MetadanePaczkiKSeF {
    QList<MetadaneFakturyKSeF> faktury;
    QString blad; // in Polish, naming the file and the entry; empty when read

    bool ok() const { return blad.isEmpty(); }
    // The entry of a file of the package ("<ksefNumber>.xml", any folder before it); null if none.
    const MetadaneFakturyKSeF* wedlugPliku(const QString& plik) const;
    // The entry of the seller's invoice number; null if none.
    const MetadaneFakturyKSeF* wedlugFaktury(const QString& nipSprzedawcy, const QString& numerFaktury) const;

private:
    friend MetadanePaczkiKSeF czytaj_metadane_paczki(const QByteArray&, const QString&);
    QHash<QString, qsizetype> m_wedlugNumeru;
    QHash<QString, qsizetype> m_wedlugFaktury;
};

// Reads the file's text; nazwaPliku only names it in messages. An entry without ksefNumber,
// invoiceNumber or seller.nip, or with a KSeF number of the wrong form, refuses the whole file.
MetadanePaczkiKSeF czytaj_metadane_paczki(const QByteArray& json, const QString& nazwaPliku);
MetadanePaczkiKSeF czytaj_plik_metadanych_paczki(const QString& sciezka);

// Whether the text has the form of a KSeF number (TNumerKSeF of the schema).
bool poprawny_numer_ksef(const QString& numer);
