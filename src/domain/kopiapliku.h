// The name a file's copy keeps beside it before the file is replaced (the conversion of an old
// database, Migralon copying over a database with data).
#pragma once

#include <QDateTime>
#include <QString>

// "przDB.mdb" → "przDB_2026-12-13_1230.mdb.bak", with "_2", "_3" … before the extension when
// that name is taken already.
QString nazwa_kopii_zapasowej(const QString& sciezka, const QDateTime& kiedy = QDateTime::currentDateTime());
