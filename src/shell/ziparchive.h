// Writing a zip archive of one file (libzip). The archive appears whole or not at all: it is
// written under a temporary name beside its final one and renamed when complete, and an
// archive that is already there is never replaced.
#pragma once

#include <QString>

// Packs `filePath` as the single entry `entryName` into a new archive `zipPath`. False when
// the archive exists already or anything failed; *error (if given) then says why and no file
// of this call is left behind.
bool zipOneFile(const QString& zipPath, const QString& filePath, const QString& entryName, QString* error);
