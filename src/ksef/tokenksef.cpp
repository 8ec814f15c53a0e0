/*
 * Keeps one KSeF token per company NIP in the system keyring through QtKeychain, waiting for each
 * job in a local event loop so that callers get a plain result. When the keyring has no service or
 * answers OtherError, the token lives only in this process's memory, which a mutex guards. A
 * successful keyring write drops the memory copy, and a delete clears both places.
 */
#include "ksef/tokenksef.h"

#include <QEventLoop>
#include <QHash>
#include <QMutex>

#include <qt6keychain/keychain.h>

namespace {

const QString Usluga = QStringLiteral("Blankor KSeF");

// Only the digits count, so "123-456-78-90" and "1234567890" give the same key, "token NIP
// 1234567890".
QString klucz(const QString& nip)
{
    QString cyfry;
    for (const QChar c : nip)
        if (c.isDigit())
            cyfry += c;
    return QStringLiteral("token NIP %1").arg(cyfry);
}

// Tokens of this run when there is no keyring.
QHash<QString, QString>& pamiec()
{
    static QHash<QString, QString> p;
    return p;
}
QMutex g_pamiec;

void czekaj(QKeychain::Job& job)
{
    // The jobs live on the caller's stack, so auto-delete after finishing would delete a stack
    // object.
    job.setAutoDelete(false);
    // Never the plain-text file QtKeychain could fall back to.
    job.setInsecureFallback(false);
    QEventLoop petla;
    QObject::connect(&job, &QKeychain::Job::finished, &petla, &QEventLoop::quit);
    job.start();
    // Blocks until the job finishes; user input is not processed meanwhile.
    petla.exec(QEventLoop::ExcludeUserInputEvents);
}

bool brak_uslugi(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented;
}

QString opis(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("Odmówiono dostępu do magazynu haseł (pęku kluczy).");
    case QKeychain::AccessDenied:
        return QStringLiteral("Magazyn haseł (pęk kluczy) nie pozwolił na dostęp: %1").arg(job.errorString());
    default:
        return QStringLiteral("Błąd magazynu haseł (pęku kluczy): %1").arg(job.errorString());
    }
}

} // namespace

OdczytTokenuKsef czytaj_token_ksef(const QString& nipFirmy)
{
    OdczytTokenuKsef w;
    const QString k = klucz(nipFirmy);
    QKeychain::ReadPasswordJob job(Usluga);
    job.setKey(k);
    czekaj(job);
    if (job.error() == QKeychain::NoError) {
        w.token = job.textData();
        return w;
    }
    if (job.error() == QKeychain::EntryNotFound)
        return w;
    // OtherError is treated like a missing service, so the run still works from memory.
    if (brak_uslugi(job.error()) || job.error() == QKeychain::OtherError) {
        // No Secret Service on this session (or it cannot be reached): this run's memory only.
        w.bezSchowka = true;
        QMutexLocker l(&g_pamiec);
        if (pamiec().contains(k))
            w.token = pamiec().value(k);
        return w;
    }
    w.blad = opis(job);
    return w;
}

ZapisTokenuKsef zapisz_token_ksef(const QString& nipFirmy, const QString& token)
{
    ZapisTokenuKsef w;
    const QString k = klucz(nipFirmy);
    QKeychain::WritePasswordJob job(Usluga);
    job.setKey(k);
    job.setTextData(token);
    czekaj(job);
    if (job.error() == QKeychain::NoError) {
        w.zapisany = true;
        QMutexLocker l(&g_pamiec);
        // The keyring now holds the token, so a memory copy could only be a stale one.
        pamiec().remove(k);
        return w;
    }
    if (brak_uslugi(job.error()) || job.error() == QKeychain::OtherError) {
        w.zapisany = true;
        w.bezSchowka = true;
        QMutexLocker l(&g_pamiec);
        pamiec().insert(k, token);
        return w;
    }
    w.blad = opis(job);
    return w;
}

bool usun_token_ksef(const QString& nipFirmy, QString* blad)
{
    const QString k = klucz(nipFirmy);
    {
        QMutexLocker l(&g_pamiec);
        pamiec().remove(k);
    }
    QKeychain::DeletePasswordJob job(Usluga);
    job.setKey(k);
    czekaj(job);
    const QKeychain::Error e = job.error();
    // Nothing to delete, or no keyring, still counts as removed, since the memory copy is already
    // gone.
    if (e == QKeychain::NoError || e == QKeychain::EntryNotFound || brak_uslugi(e) || e == QKeychain::OtherError)
        return true;
    if (blad)
        *blad = opis(job);
    return false;
}
