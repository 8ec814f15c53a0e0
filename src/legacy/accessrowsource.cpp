/*
 * Adapts an AccessFile to the imports' LegacyRowSource. open wraps a file only when
 * AccessFile::open succeeds. rows turns the asked column names into row positions, streams the
 * table through readRows and converts each cell with engineValue. The registration function hands
 * open to registerLegacyOpener.
 */
#include "accessrowsource.h"

#include "accessfile.h"

#include "store/sqliteengine.h"

AccessRowSource::AccessRowSource(std::unique_ptr<AccessFile> file)
    : m_file(std::move(file))
{
}

AccessRowSource::~AccessRowSource() = default;

std::unique_ptr<AccessRowSource> AccessRowSource::open(const QString& path)
{
    auto file = AccessFile::open(path);
    return file ? std::make_unique<AccessRowSource>(std::move(file)) : nullptr;
}

QVariant AccessRowSource::engineValue(const QVariant& accessValue)
{
    // A cell with no value (an invalid QVariant) is returned as such, without going through the
    // engine's conversion.
    if (!accessValue.isValid())
        return {};
    return sqliteengine::toEngineValue(accessValue);
}

std::optional<QList<QVariantMap>> AccessRowSource::rows(const QString& table, const QStringList& columns)
{
    if (!m_file->hasTable(table) || columns.isEmpty())
        return std::nullopt;
    // at[k] is the row position of columns[k]; an unknown column or an empty list gives nullopt
    // before any row is read.
    QList<int> at;
    at.reserve(columns.size());
    for (const QString& c : columns) {
        const int i = m_file->columnIndex(table, c);
        if (i < 0)
            return std::nullopt;
        at.append(i);
    }
    QList<QVariantMap> out;
    AccessTableRead odczyt;
    const bool ok = m_file->readRows(
        table,
        [&](const QVariantList& row) {
            QVariantMap m;
            for (qsizetype k = 0; k < columns.size(); ++k)
                m.insert(columns.at(k), engineValue(row.at(at.at(k))));
            out.append(m);
            return true;
        },
        nullptr, &odczyt);
    // Part of a damaged table would pass for the whole of it.
    if (!ok || !odczyt.complete())
        return std::nullopt;
    return out;
}

void zarejestruj_odczyt_access()
{
    registerLegacyOpener([](const QString& path) -> std::unique_ptr<LegacyRowSource> {
        return AccessRowSource::open(path);
    });
}
