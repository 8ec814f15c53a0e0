/*
 * Opens old program databases as row sources. openLegacySource reads the file's first bytes
 * through sqliteengine::inspectFile and picks a source. An SQLite file gets a read-only
 * SqliteLegacySource, and an Access file goes to the opener stored by registerLegacyOpener.
 * Anything else gives nullptr. Each SqliteLegacySource owns a Qt SQL connection with its own name:
 * the constructor opens it, the destructor removes it, and rows() reads whole tables through it.
 */
#include "legacysource.h"

#include "sqliteengine.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Each call takes a new number from a process-wide atomic counter, so sources opened at the same
// time, on any thread, never share a Qt connection name. The first name is blankor_legacy_1
// (fetchAndAddRelaxed returns the old 0, plus 1), the next blankor_legacy_2.
QString nowaNazwaPolaczenia()
{
    static QAtomicInt licznik;
    return QStringLiteral("blankor_legacy_%1").arg(licznik.fetchAndAddRelaxed(1) + 1);
}

// Table and column names come from the program, never from the user; anything but a plain
// identifier is refused all the same.
bool identyfikator(const QString& name)
{
    // Example: "kontrach" and "tb_Ktg" pass, while "a b", "t.x" and "" fail. Letters outside ASCII
    // pass too, because isLetterOrNumber works on all of Unicode.
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

LegacyOpener& accessOpener()
{
    // One opener for the whole process, empty until registerLegacyOpener replaces it;
    // openLegacySource reads it from here.
    static LegacyOpener opener;
    return opener;
}

} // namespace

LegacyRowSource::~LegacyRowSource() = default;

void registerLegacyOpener(LegacyOpener opener)
{
    accessOpener() = std::move(opener);
}

SqliteLegacySource::SqliteLegacySource(const QString& path)
    : m_connection(nowaNazwaPolaczenia())
{
    // For a file of any other kind, m_open stays false and no connection is added, so isOpen()
    // reports the failure.
    if (sqliteengine::inspectFile(path).kind != sqliteengine::FileKind::SQLite)
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    // Read-only: the old file is never changed, and never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_open = db.open();
}

SqliteLegacySource::~SqliteLegacySource()
{
    {
        // The handle lives in its own block so that it is gone before removeDatabase runs, as Qt
        // expects of a connection being removed.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

std::optional<QList<QVariantMap>> SqliteLegacySource::rows(const QString& table, const QStringList& columns)
{
    // Table and column names go into the statement text, not into bound values, so each one must
    // pass identyfikator. An empty column list has nothing to select.
    if (!m_open || !identyfikator(table) || columns.isEmpty())
        return std::nullopt;
    for (const QString& c : columns)
        if (!identyfikator(c))
            return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Forward-only: the rows are read once, in order, so the query need not keep the ones already
    // read.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table))
        return std::nullopt;
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        // Values are taken by position, in the order the columns were asked for, and stored under
        // the names exactly as the caller gave them.
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns.at(i), q.value(i));
        out.append(row);
    }
    // A read that fails partway ends the loop just as the last row would. This check tells the two
    // apart, so a partial list is never returned. An empty table gives an empty list, not nullopt.
    if (q.lastError().isValid())
        return std::nullopt;
    return out;
}

std::unique_ptr<LegacyRowSource> openLegacySource(const QString& path)
{
    // For SQLite the constructor inspects the file again. A file that passes here but cannot be
    // opened still gives nullptr.
    switch (sqliteengine::inspectFile(path).kind) {
    case sqliteengine::FileKind::SQLite: {
        auto src = std::make_unique<SqliteLegacySource>(path);
        if (src->isOpen())
            return src;
        return nullptr;
    }
    case sqliteengine::FileKind::Access:
        return accessOpener() ? accessOpener()(path) : nullptr;
    default:
        return nullptr;
    }
}
