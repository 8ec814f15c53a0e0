// Test databases: copies of one freshly made empty database (making one hashes the Admin
// password, which is slow on purpose, so each test run makes it once).
#pragma once

#include <QString>

// Writes a copy of the empty database of version 46 to `path`; false if that failed.
bool copyEmptyDatabase(const QString& path);
