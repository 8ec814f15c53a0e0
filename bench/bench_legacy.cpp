// Reading a legacy Access database whole: every row of every table of the large 2010 fixture
// (10 000 transfers, 2 000 contractors) through AccessFile, against libmdb alone reading the
// same rows with every column bound, as mdb-export does. Then what Blankor does at start with
// such a file: the conversion into the engine's format and the upgrade from version 17 to 46,
// against the same libmdb read.
//   bench_legacy [path of v2010_large_przDb.mdb]
#include "harness.h"

#include "legacy/accessfile.h"
#include "legacy/konwersja.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <glib.h>
// glib first: mdbtools.h uses its types.
#include <mdbtools.h>

#include <cstdio>
#include <vector>

namespace {

QString defaultFixture()
{
#ifdef BLANKOR_FIXTURES_DIR
    return QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v2010_large_przDb.mdb");
#else
    // The shared fixtures lie beside the source tree.
    const QDir source = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    return source.absoluteFilePath(QStringLiteral("../../shared/fixtures/legacy/v2010_large_przDb.mdb"));
#endif
}

// Cells read through AccessFile; the values are touched so nothing is skipped.
qint64 readAllThroughAccessFile(const QString& path)
{
    QString error;
    auto db = AccessFile::open(path, &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    qint64 cells = 0;
    for (const QString& table : db->tables()) {
        db->readRows(table, [&](const QVariantList& row) {
            for (const QVariant& v : row)
                cells += v.isValid() ? 1 : 0;
            return true;
        });
    }
    return cells;
}

// The same rows with libmdb alone: every column bound to a text buffer.
qint64 readAllThroughLibmdb(const QString& path)
{
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        return -1;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    qint64 cells = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table)
            continue;
        mdb_read_columns(table);
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(mdb->bind_size));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, int(c) + 1, buffers[c].data(), &lengths[c]);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            for (unsigned c = 0; c < table->num_cols; ++c)
                cells += lengths[c] >= 0 ? 1 : 0;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return cells;
}

// One start on a fresh copy of the file: conversion, then the connection, the modules and the
// upgrade to 46. The time in ms, or -1 when something failed.
double convertAndUpgradeMs(const QString& fixture)
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const QString path = folder.defaultDatabasePath();
    if (!QFile::copy(fixture, path))
        return -1;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QElapsedTimer timer;
    timer.start();
    const WynikKonwersji wynik = przeksztalc_baze_access(path, nazwa_kopii_zapasowej(path));
    if (!wynik.ok) {
        std::fprintf(stderr, "bench_legacy: %s\n", qPrintable(wynik.blad));
        return -1;
    }
    RecordingReporter reporter;
    TGlAdoCn_mod cn(folder, &reporter);
    if (!cn.jest_polaczenie())
        return -1;
    TGlAdoDs_mod ds(cn, &reporter, folder);
    TdataWspolne dw(ds);
    const int version = uruchom_aktualizacje(ds, dw, folder);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (version != SchemaUpgrade::TargetVersion || !reporter.statements.isEmpty()) {
        std::fprintf(stderr, "bench_legacy: upgrade reached %d, %d statements failed\n", version,
                     int(reporter.statements.size()));
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultFixture();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "bench_legacy: no fixture at %s\n", qPrintable(path));
        return 0;
    }

    qint64 ours = 0, raw = 0;
    const double rawMs = bench::timeMs([&] { raw = readAllThroughLibmdb(path); });
    const double oursMs = bench::timeMs([&] { ours = readAllThroughAccessFile(path); });
    if (ours != raw) {
        std::fprintf(stderr, "bench_legacy: %lld cells through AccessFile, %lld through libmdb\n",
                     static_cast<long long>(ours), static_cast<long long>(raw));
        return 1;
    }
    bench::reportWithBaseline("legacy_read_all", oursMs, rawMs, "ms");

    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        const double ms = convertAndUpgradeMs(path);
        if (ms < 0)
            return 1;
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    bench::reportWithBaseline("legacy_convert_upgrade", runs[runs.size() / 2], rawMs, "ms");
    bench::report("legacy_peak_memory", bench::peakMemoryMb(), "MB");
    return 0;
}
