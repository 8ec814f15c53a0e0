// Why writing a file failed, in Polish, for the messages of the export, the archive and the
// like: the user must learn that the disk is full or the folder read-only, not "Unknown error".
#pragma once

#include <QFileDevice>
#include <QString>

// A system error number (errno) as the cause of a failed write, in lower case for the middle
// of a sentence: ENOSPC "brak miejsca na dysku", EROFS "dysk jest tylko do odczytu", EACCES
// "brak prawa zapisu" ... Empty for 0 and for numbers it has no words for.
QString opis_bledu_systemowego(int errnum);

// The system error behind a failed write into the file `sciezka`: errnum when it has words
// (Qt reports a short write without any), else what the file's folder shows now: missing
// (ENOENT), read-only (EROFS), not writable (EACCES), full (ENOSPC). 0 when nothing is found.
// Ask before the half-written file is removed, or the space it took is free again.
int blad_systemowy_zapisu(const QString& sciezka, int errnum);

// The cause for a message after a failed write into `sciezka`: the words of
// blad_systemowy_zapisu; else the kind of Qt's error, with Qt's text when it says something.
QString przyczyna_bledu_zapisu(const QString& sciezka, int errnum,
                               QFileDevice::FileError blad = QFileDevice::UnspecifiedError,
                               const QString& opisQt = QString());

// The same for a file device that has just failed: errno and the device's own error.
QString przyczyna_bledu_zapisu(const QFileDevice& plik, int errnum);
