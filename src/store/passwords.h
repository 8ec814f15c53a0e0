// Stored passwords of the users (tb_uzytkownicy.uz_haslo): salted slow hashes, never the
// password itself or anything that turns back into it. Login ignores letter case, the
// old-password check of the password window respects it, so one stored text holds two
// hashes: of the case-folded password and of the password as typed.
//   "pwh1$" + argon2id hash of the folded password + "|" + argon2id hash of the exact one
// Trimming is the caller's business; these functions take the password as given.
#pragma once

#include <QString>

// The stored form of a password (the empty password too); a null string if hashing failed,
// which the caller must not store.
QString hashPassword(const QString& plain);
// Starts hashing the empty password on another thread, for a step that is known to come (the
// upgrade of an old file creates Admin without a password); the next hashPassword(QString())
// takes that hash instead of waiting for its own. Each prepared hash is used once.
void prepareEmptyPasswordHash();
// True when `typed` is the password behind `stored`. Only a stored hash matches anything.
bool passwordMatches(const QString& stored, const QString& typed, Qt::CaseSensitivity cs);
// True when `stored` is in the form hashPassword writes.
bool isPasswordHash(const QString& stored);
