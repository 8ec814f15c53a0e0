// The schema upgrade's statements are written in the Access dialect the program always used.
// This turns one of them into the statement the engine runs, with the column types mapped by
// the schema description (schema::accessTypeToEngine), so there is one type mapping only.
#pragma once

#include "store/schema.h"

#include <QString>
#include <QStringList>

// "CREATE TABLE …" and "ALTER TABLE … ADD COLUMN …": the column types are replaced, everything
// else (names in brackets, "primary key", "null", spacing) stays as written.
// "ALTER TABLE … ALTER COLUMN …" widens a text column, which the engine's texts never need:
// returns a null string (nothing to run).
// Any other statement is returned unchanged.
QString accessDdlToEngine(const QString& statement, engine::Kind kind = engine::Kind::SQLite);

// The engine cannot add a primary key to an existing table. These statements rebuild `table`
// (as schema::describeDatabase lists it) with `keyColumn` as its primary key, keeping every
// row and the columns' order and types; run them in one transaction. They fail on duplicate
// or empty keys, as adding the key always did.
QStringList primaryKeyRebuild(const schema::TableInfo& table, const QString& keyColumn);
