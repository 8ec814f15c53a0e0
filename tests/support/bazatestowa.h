// Where a test's database lives: by default a copy of the empty database file in the test's
// program folder; when the test runs registered for the server (BLANKOR_TEST_ENGINE=pg), a
// schema of its own in the PostgreSQL database that BLANKOR_TEST_PG names, which the
// connection makes Blankor's on first opening, as it does an empty server database.
#pragma once

#include "domain/programfolder.h"

#include <QString>

// The test was started for the server engine.
bool test_na_serwerze();

// Makes the empty database of the folder (file, or schema with sciezka_bazy pointing at it).
// A test started for the server without BLANKOR_TEST_PG ends here with exit code 77 (skipped).
bool przygotuj_baze_testowa(const ProgramFolder& folder);

// Drops what przygotuj_baze_testowa made on the server for the folder; files go with the folder.
void usun_baze_testowa(const ProgramFolder& folder);

// A copy of the empty database file of version 48 at `path` (made once per run: making one
// hashes a password, slowly on purpose).
bool kopiuj_pusty_plik_bazy(const QString& path);

#include "store/engine.h"

#include <QStringList>

// The statements of a trigger that makes `zdarzenie` ("INSERT", "DELETE", "UPDATE OF kolumna")
// on `tabela` fail when `warunek` (on NEW or OLD; empty for always) holds: how tests make a
// statement fail on either engine. bez_odmowy removes it again.
QStringList odmowa(engine::Kind silnik, const QString& nazwa, const QString& zdarzenie, const QString& tabela,
                   const QString& warunek = {});
QString bez_odmowy(engine::Kind silnik, const QString& nazwa, const QString& tabela);
