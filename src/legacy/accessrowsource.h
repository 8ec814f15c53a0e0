// The imports' row source over an Access file, and its registration with the store, which
// reads only its own engine's files by itself.
#pragma once

#include "store/legacysource.h"

#include <QVariant>

#include <memory>

class AccessFile;

// Rows of an Access file in the form the engine gives them: money as its ten-thousandths,
// date-times as 'yyyy-MM-dd HH:mm:ss' text, NULL and empty text alike as empty text.
class AccessRowSource : public LegacyRowSource {
public:
    explicit AccessRowSource(std::unique_ptr<AccessFile> file);
    ~AccessRowSource() override;
    AccessRowSource(const AccessRowSource&) = delete;
    AccessRowSource& operator=(const AccessRowSource&) = delete;

    // nullptr when the file is not a readable Access database.
    static std::unique_ptr<AccessRowSource> open(const QString& path);

    // Names are found without regard to letter case; the map is keyed by the names as asked.
    // A table a damaged file cannot give whole gives nullopt.
    std::optional<QList<QVariantMap>> rows(const QString& table, const QStringList& columns) override;

    // One Access value in its engine form (see above).
    static QVariant engineValue(const QVariant& accessValue);

private:
    std::unique_ptr<AccessFile> m_file;
};

// Lets openLegacySource read Access files; called once at start, before any window opens.
void zarejestruj_odczyt_access();
