// The ministry's FA(3) schema check by xmllint (Debian package libxml2-utils), for the tests that
// show our invoices and fixtures are valid FA(3) documents.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString schemat_fa3()
{
    return QStringLiteral(BLANKOR_SOURCE_DIR "/../shared/reference/ksef/schemy/schemat_FA(3)_v1-0E_lokalny.xsd");
}

// Why the check cannot run here (no xmllint, no schema); empty when it can.
inline QString brak_sprawdzenia_schematu()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        return QStringLiteral("xmllint is not installed (Debian package libxml2-utils): the FA(3) schema check cannot run");
    if (!QFile::exists(schemat_fa3()))
        return QStringLiteral("the FA(3) schema is not at %1").arg(schemat_fa3());
    return {};
}

// Validates the files in one run; empty when every one validates, else xmllint's complaints.
inline QString sprawdz_ze_schematem(const QStringList& pliki)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("xmllint")),
            QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), schemat_fa3()} + pliki);
    if (!p.waitForFinished(300000))
        return QStringLiteral("xmllint did not finish");
    const QString wyjscie = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0 || wyjscie.count(QStringLiteral(" validates")) != pliki.size())
        return wyjscie.left(4000);
    return {};
}
