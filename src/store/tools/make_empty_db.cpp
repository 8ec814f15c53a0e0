// Build step: writes the empty database of the program folder (data/przDB.mdb) with the
// program's own schema code. The file is made beside the target and renamed over it, so a
// half-written database never takes its place. A database that is in use, or that holds more
// than the initial rows (someone has worked with the built program), is kept: rebuilding must
// not throw away data. Delete it to get a fresh one. A new database also gets the program
// folder's starting print margins, where ust_przelew.ini has none yet.
#include "store/schema.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"

#include "domain/lockfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <filesystem>

namespace {

// Rows per table of a database that has any; empty when it cannot be read as one. An empty
// table counts as none: the empty database of an earlier version lacks the tables a later
// step adds, and is still only the initial rows.
QMap<QString, int> rowCounts(const QString& path)
{
    QMap<QString, int> counts;
    const QString name = QStringLiteral("make_empty_db_count");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (sqliteengine::inspectFile(path).kind == sqliteengine::FileKind::SQLite
            && sqliteengine::open(db, path, sqliteengine::OpenMode::ExistingOnly)) {
            for (const schema::TableInfo& t : schema::describeDatabase(db)) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)) && q.next() && q.value(0).toInt() > 0)
                    counts.insert(t.name.toLower(), q.value(0).toInt());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return counts;
}

// Keeps the existing file and marks it up to date, so the build does not ask again.
int keep(const QString& target, const char* why)
{
    QFile f(target);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    std::fprintf(stderr, "make_empty_db: %s kept (%s); delete it to get a new empty database\n",
                 qPrintable(QDir::toNativeSeparators(target)), why);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_empty_db <database file>\n");
        return 2;
    }
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const bool exists = QFileInfo::exists(target);
    if (exists && LockFile::state(target) == LockFile::State::Live)
        return keep(target, "in use by a running program");

    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    QString error;
    if (!schema::createEmptyDatabase(temporary, &error)) {
        std::fprintf(stderr, "make_empty_db: %s\n", qPrintable(error));
        return 1;
    }
    if (exists && rowCounts(target) != rowCounts(temporary)) {
        QFile::remove(temporary);
        return keep(target, "it holds data");
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        std::fprintf(stderr, "make_empty_db: %s: %s\n", qPrintable(target), ec.message().c_str());
        return 1;
    }
    // The workstation settings a new database would have had from its upgrades, so the blank-paper
    // forms print on the first try.
    QDir folder = QFileInfo(target).absoluteDir();
    folder.cdUp();
    zapisz_brakujace_ustawienia_wydruku(ProgramFolder(folder.absolutePath()));
    return 0;
}
