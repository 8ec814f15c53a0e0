/*
 * Hashes user passwords with libsodium's Argon2id and checks typed passwords against them. hashNow
 * makes two hashes, one of the case-folded text and one of the exact text, and joins them behind
 * the "pwh1$" prefix. split takes a stored text apart again, and passwordMatches verifies the half
 * chosen by the case rule. The empty password can be hashed ahead of time on a background thread:
 * prepareEmptyPasswordHash stores the future, and the next hashPassword of an empty text takes it
 * under the same mutex.
 */
#include "passwords.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

#include <future>
#include <mutex>

namespace {

const QString Prefix = QStringLiteral("pwh1$");

bool sodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    // sodium_init runs once per process. A negative result marks libsodium as unusable, and from
    // then on every hash and every check fails.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

QString hashOne(const QString& plain)
{
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Uses the interactive limits with Argon2id. If the call fails, for example when memory is
    // refused, the empty result tells the caller there is nothing to store.
    if (crypto_pwhash_str_alg(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyOne(const QString& hash, const QString& plain)
{
    const QByteArray h = hash.toLatin1();
    // libsodium reads the hash as a NUL-terminated string shorter than crypto_pwhash_STRBYTES
    // bytes, so a longer one is refused before the call.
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
    // Example: "pwh1$A|B" gives the parts A and B. A text with no '|', or with a second one, gives
    // a part count other than two and is refused.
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

namespace {

std::mutex preparedMutex;
std::future<QString> preparedEmpty;

QString hashNow(const QString& plain)
{
    if (!sodiumReady())
        return {};
    const QString foldedPlain = plain.toCaseFolded();
    const QString folded = hashOne(foldedPlain);
    // Folding changes nothing (no capitals): both halves would hash the same text.
    const QString exact = foldedPlain == plain ? folded : hashOne(plain);
    if (folded.isEmpty() || exact.isEmpty())
        return {};
    return Prefix + folded + u'|' + exact;
}

} // namespace

void prepareEmptyPasswordHash()
{
    std::lock_guard lock(preparedMutex);
    if (!preparedEmpty.valid())
        preparedEmpty = std::async(std::launch::async, [] { return hashNow(QString()); });
}

QString hashPassword(const QString& plain)
{
    if (plain.isEmpty()) {
        std::future<QString> prepared;
        {
            std::lock_guard lock(preparedMutex);
            // Moving the future out leaves the shared one empty. Only one caller gets the prepared
            // hash, and the next prepareEmptyPasswordHash starts a fresh one.
            prepared = std::move(preparedEmpty);
        }
        if (prepared.valid()) {
            const QString h = prepared.get();
            // If the background hash failed, the code falls through to hashing now.
            if (!h.isEmpty())
                return h;
        }
    }
    return hashNow(plain);
}

bool passwordMatches(const QString& stored, const QString& typed, Qt::CaseSensitivity cs)
{
    QString folded, exact;
    if (!sodiumReady() || !split(stored, &folded, &exact))
        return false;
    // Example: for a hash stored from "Ala", typed "ALA" matches case-insensitively, since both
    // fold to "ala". It does not match case-sensitively, because it is checked against the exact
    // hash.
    return cs == Qt::CaseInsensitive ? verifyOne(folded, typed.toCaseFolded()) : verifyOne(exact, typed);
}

bool isPasswordHash(const QString& stored)
{
    QString folded, exact;
    return split(stored, &folded, &exact);
}
