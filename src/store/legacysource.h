// Where the import from a version 1.2 database reads its rows. The old program kept them in an
// Access file; a database in the engine's own format (a converted copy, the tests' files) is
// read here, and an Access reader plugs in behind the same interface.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class LegacyRowSource {
public:
    virtual ~LegacyRowSource();
    // Every row of the table with the named columns, keyed by the names as asked; nullopt when
    // the table or one of the columns cannot be read.
    virtual std::optional<QList<QVariantMap>> rows(const QString& table, const QStringList& columns) = 0;
};

// An old database in the SQLite format, opened read-only.
class SqliteLegacySource : public LegacyRowSource {
public:
    explicit SqliteLegacySource(const QString& path);
    ~SqliteLegacySource() override;
    SqliteLegacySource(const SqliteLegacySource&) = delete;
    SqliteLegacySource& operator=(const SqliteLegacySource&) = delete;

    bool isOpen() const { return m_open; }
    std::optional<QList<QVariantMap>> rows(const QString& table, const QStringList& columns) override;

private:
    QString m_connection;
    bool m_open = false;
};

// Opens an Access file as a row source; nullptr when it cannot be read. The store does not read
// Access files itself: the program registers the reader at start (src/legacy).
using LegacyOpener = std::function<std::unique_ptr<LegacyRowSource>(const QString& path)>;
// Replaces the reader; an empty function removes it.
void registerLegacyOpener(LegacyOpener opener);

// The row source for an old database file, chosen by its first bytes; nullptr when the file is
// missing, damaged or of a format that cannot be read (an Access file while no reader is
// registered).
std::unique_ptr<LegacyRowSource> openLegacySource(const QString& path);
