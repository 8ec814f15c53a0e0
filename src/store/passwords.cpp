#include "passwords.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

#include <mutex>

namespace {

const QString Prefix = QStringLiteral("pwh1$");

bool sodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

QString hashOne(const QString& plain)
{
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyOne(const QString& hash, const QString& plain)
{
    const QByteArray h = hash.toLatin1();
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = plain.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

// The two hashes of a stored text, or false when it is not one.
bool split(const QString& stored, QString* folded, QString* exact)
{
    if (!stored.startsWith(Prefix))
        return false;
    const QStringList parts = stored.mid(Prefix.size()).split(u'|');
    if (parts.size() != 2)
        return false;
    for (const QString& p : parts) {
        if (!p.startsWith(QLatin1String("$argon2id$")) || p.size() >= int(crypto_pwhash_STRBYTES))
            return false;
    }
    *folded = parts.at(0);
    *exact = parts.at(1);
    return true;
}

} // namespace

QString hashPassword(const QString& plain)
{
    if (!sodiumReady())
        return {};
    const QString folded = hashOne(plain.toCaseFolded());
    const QString exact = hashOne(plain);
    if (folded.isEmpty() || exact.isEmpty())
        return {};
    return Prefix + folded + u'|' + exact;
}

bool passwordMatches(const QString& stored, const QString& typed, Qt::CaseSensitivity cs)
{
    QString folded, exact;
    if (!sodiumReady() || !split(stored, &folded, &exact))
        return false;
    return cs == Qt::CaseInsensitive ? verifyOne(folded, typed.toCaseFolded()) : verifyOne(exact, typed);
}

bool isPasswordHash(const QString& stored)
{
    QString folded, exact;
    return split(stored, &folded, &exact);
}
