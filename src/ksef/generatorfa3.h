// Realistic FA(3) invoices for tests and benchmarks, valid against the ministry's schema: sellers
// with Polish names and addresses, several accounts, factoring, split payment above 15 000 zł,
// corrections of earlier invoices of the batch, partial and earlier payments, foreign currencies
// with the VAT in złoty, several payment terms, cash. The same options give the same bytes.
#pragma once

#include "faktura.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct OpcjeGeneratoraFA3 {
    int liczba = 100;
    // The buyers the invoices are spread over, in turn (10-digit NIPs); empty: one buyer.
    QStringList nipyNabywcow;
    int liczbaSprzedawcow = 25;
    quint64 ziarno = 1;
    // The first issue date; the batch spans about three months from it.
    QDate pierwszyDzien = QDate(2026, 1, 2);
};

struct WygenerowanaFakturaFA3 {
    QString numerKSeF;
    QString nazwaPliku;     // "<numerKSeF>.xml", as in an export package
    QByteArray xml;
    FakturaFA3 faktura;     // what the reader must find in xml
    QJsonObject metadane;   // its InvoiceMetadata entry of _metadata.json
};

QList<WygenerowanaFakturaFA3> generuj_faktury_fa3(const OpcjeGeneratoraFA3& opcje);

// The _metadata.json of a package holding these invoices.
QByteArray metadane_paczki_fa3(const QList<WygenerowanaFakturaFA3>& faktury);
// Writes the package as KSeF exports it, unpacked: every invoice's file and _metadata.json.
// False with the reason in Polish.
bool zapisz_paczke_fa3(const QString& folder, const QList<WygenerowanaFakturaFA3>& faktury, QString* blad = nullptr);
