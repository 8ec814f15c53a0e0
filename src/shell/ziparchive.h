// Writing a zip archive of one file (libzip). The archive appears whole or not at all: it is
// written under a temporary name beside its final one and renamed when complete, and an
// archive that is already there is never replaced.
#pragma once

#include <QString>

// How writing the archive itself failed, as opposed to reading the file packed into it: the
// caller can then name the cause (a full disk, a read-only folder) instead of a guess.
struct ArchiveWriteError {
    bool failed = false;
    int systemError = 0; // errno behind it; 0 when libzip gave none
};

// Packs `filePath` as the single entry `entryName` into a new archive `zipPath`. False when
// the archive exists already or anything failed; *error (if given) then says why and no file
// of this call is left behind, and *writeError (if given) tells whether writing the archive
// was what failed.
bool zipOneFile(const QString& zipPath, const QString& filePath, const QString& entryName, QString* error,
                ArchiveWriteError* writeError = nullptr);
