/*
 * Checks the local SQLite database file for damage and offers to restore it from the newest
 * archive. sprawdz_baze_w_tle runs szybkie_sprawdzenie_bazy on a worker thread and hands any
 * non-empty finding to a callback on the receiver's thread. zaproponuj_archiwum reports the
 * damage, finds an archive with najnowsze_archiwum, asks the user, closes the connection, swaps
 * the files with odtworz_z_archiwum and ends the program. A server connection is only reported.
 * The helpers read zip archives with libzip.
 */
#include "uszkodzonabaza.h"

#include "domain/inifile.h"
#include "store/connection.h"
#include "store/sqliteengine.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <zip.h>

#include <atomic>
#include <memory>

namespace {

// Suffix of the entry taken as the database file inside an archive, matched without regard to
// case.
const QString kWpisBazy = QStringLiteral(".mdb");

QString nazwaPolaczenia()
{
    // Atomic, because checks can run on worker threads; each call gets a distinct connection name,
    // which QSqlDatabase requires for connections that exist at the same time.
    static std::atomic<int> n{0};
    return QStringLiteral("blankor_sprawdzenie_%1").arg(++n);
}

// The entry of the archive that holds the database file; -1 when there is none.
zip_int64_t wpisBazy(zip_t* z)
{
    // Scans in archive order and returns the first match, so "dane/BAZA.MDB" matches and any later
    // .mdb entry is ignored.
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nazwa = zip_get_name(z, zip_uint64_t(i), 0);
        if (nazwa && QString::fromUtf8(nazwa).endsWith(kWpisBazy, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool maBaze(const QString& zipPath)
{
    int err = 0;
    // Opened read-only and discarded without writing, so checking an archive never changes it.
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (!z)
        return false;
    const bool jest = wpisBazy(z) >= 0;
    zip_discard(z);
    return jest;
}

bool wypakuj(const QString& zipPath, const QString& cel, QString* blad)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (!z) {
        *blad = QStringLiteral("nie można otworzyć archiwum %1").arg(QDir::toNativeSeparators(zipPath));
        return false;
    }
    const zip_int64_t i = wpisBazy(z);
    // A missing entry and an entry that cannot be opened give the same message.
    zip_file_t* plik = i >= 0 ? zip_fopen_index(z, zip_uint64_t(i), 0) : nullptr;
    if (!plik) {
        zip_discard(z);
        *blad = QStringLiteral("archiwum %1 nie zawiera pliku bazy danych").arg(QDir::toNativeSeparators(zipPath));
        return false;
    }
    QFile wyjscie(cel);
    // If the output cannot be opened, ok starts false, the loop is skipped and the write message
    // below names the target file.
    bool ok = wyjscie.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Copies in 64 KiB chunks (1 << 16 bytes) until zip_fread returns 0 at the end of the entry.
    QByteArray bufor(1 << 16, Qt::Uninitialized);
    while (ok) {
        const zip_int64_t n = zip_fread(plik, bufor.data(), zip_uint64_t(bufor.size()));
        if (n < 0) {
            ok = false;
            *blad = QStringLiteral("archiwum %1 jest uszkodzone").arg(QDir::toNativeSeparators(zipPath));
        } else if (n == 0) {
            break;
        } else if (wyjscie.write(bufor.constData(), n) != n) {
            ok = false;
        }
    }
    if (ok && !wyjscie.flush())
        ok = false;
    // Fills in the write message only when none is set yet, so a damaged-archive message is not
    // overwritten.
    if (!ok && blad->isEmpty())
        *blad = QStringLiteral("nie można zapisać pliku %1 (%2)").arg(QDir::toNativeSeparators(cel), wyjscie.errorString());
    wyjscie.close();
    zip_fclose(plik);
    zip_discard(z);
    // A partly written target is removed, so a failed extract leaves no file behind.
    if (!ok)
        QFile::remove(cel);
    return ok;
}

} // namespace

QString szybkie_sprawdzenie_bazy(const QString& path)
{
    const QString nazwa = nazwaPolaczenia();
    QString wynik;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
        db.setDatabaseName(path);
        // Read-only and patient: the program's own connection may be writing meanwhile.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // A file that cannot be opened is reported with the open error, which the caller treats as
        // damage like any other non-empty result.
        if (!db.open()) {
            wynik = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // quick_check returns a single "ok" row for a sound file, or up to 5 rows describing
            // problems; the "ok" row is dropped, so an empty result means nothing was found.
            if (!q.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
                // "database is locked" says nothing about damage.
                if (!q.lastError().text().contains(QLatin1String("locked")))
                    wynik = q.lastError().text();
            } else {
                QStringList uwagi;
                while (q.next()) {
                    const QString w = q.value(0).toString();
                    if (w != u"ok")
                        uwagi << w;
                }
                // An error met while stepping through the rows is added to the findings unless it
                // is only a lock.
                if (q.lastError().isValid() && !q.lastError().text().contains(QLatin1String("locked")))
                    uwagi << q.lastError().text();
                wynik = uwagi.join(u'\n');
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nazwa);
    return wynik;
}

void sprawdz_baze_w_tle(const QString& path, qint64 limit, QObject* context, std::function<void(QString)> uszkodzona)
{
    const QFileInfo info(path);
    // Files over the limit, and paths that are not a regular file, are not checked at all.
    if (!info.isFile() || info.size() > limit)
        return;
    // Guards the receiver: once the context object is destroyed, the result is dropped instead of
    // being delivered to it.
    QPointer<QObject> odbiorca(context);
    QThread* watek = QThread::create([path, odbiorca, uszkodzona] {
        const QString wynik = szybkie_sprawdzenie_bazy(path);
        if (wynik.isEmpty() || !odbiorca)
            return;
        // Queued to the receiver's thread, so the callback runs there and not on the worker.
        QMetaObject::invokeMethod(
            odbiorca.data(), [wynik, uszkodzona] { uszkodzona(wynik); }, Qt::QueuedConnection);
    });
    watek->setObjectName(QStringLiteral("sprawdzenie bazy"));
    // The thread object deletes itself after it finishes, so the caller keeps no handle to it.
    QObject::connect(watek, &QThread::finished, watek, &QObject::deleteLater);
    // A program closed while the check runs waits for it (about a second at most).
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, watek, [watek] { watek->wait(); });
    watek->start(QThread::LowPriority);
}

Archiwum najnowsze_archiwum(const ProgramFolder& folder)
{
    // A blank setting falls back to the program's temporary folder, as does an empty value after
    // trimming.
    QString katalog = czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("archiwum"),
                                 QStringLiteral("sciezka"), folder.tmpDir())
                          .trimmed();
    if (katalog.isEmpty())
        katalog = folder.tmpDir();
    // Only names of the form eight digits, underscore, four digits, ".zip" count; other zip files
    // in the folder are skipped.
    static const QRegularExpression nazwa(QStringLiteral(R"(^\d{8}_\d{4}\.zip$)"), QRegularExpression::CaseInsensitiveOption);
    Archiwum najnowsze;
    // QDir::Time sorts newest first, so the first file that qualifies is the newest archive.
    const QFileInfoList pliki = QDir(katalog).entryInfoList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files,
                                                            QDir::Time);
    for (const QFileInfo& f : pliki) {
        if (!nazwa.match(f.fileName()).hasMatch() || !maBaze(f.absoluteFilePath()))
            continue;
        // Returns an empty Archiwum when no file qualifies.
        najnowsze = {f.absoluteFilePath(), f.lastModified()};
        break; // newest first
    }
    return najnowsze;
}

bool odtworz_z_archiwum(const QString& archiwum, const QString& sciezkaBazy, QString* zachowana, QString* blad)
{
    // Extracts beside the database under a separate name, so the current file is not touched until
    // the extracted copy has been checked.
    const QString tymczasowy = sciezkaBazy + QStringLiteral(".odtwarzana");
    QFile::remove(tymczasowy);
    if (!wypakuj(archiwum, tymczasowy, blad))
        return false;
    // The extracted file must be a SQLite database; anything else is removed and refused.
    if (sqliteengine::inspectFile(tymczasowy).kind != sqliteengine::FileKind::SQLite) {
        QFile::remove(tymczasowy);
        *blad = QStringLiteral("plik w archiwum %1 nie jest bazą danych programu").arg(QDir::toNativeSeparators(archiwum));
        return false;
    }
    // The damaged file is kept beside the database under a time-stamped name, so repeated restores
    // do not overwrite one another.
    const QString stara = sciezkaBazy + QStringLiteral(".uszkodzona-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(sciezkaBazy, stara)) {
        QFile::remove(tymczasowy);
        *blad = QStringLiteral("nie można przenieść uszkodzonego pliku %1").arg(QDir::toNativeSeparators(sciezkaBazy));
        return false;
    }
    if (!QFile::rename(tymczasowy, sciezkaBazy)) {
        // Puts the damaged file back under its own name, so a failed swap leaves the database path
        // as it was.
        QFile::rename(stara, sciezkaBazy);
        QFile::remove(tymczasowy);
        *blad = QStringLiteral("nie można zapisać pliku %1").arg(QDir::toNativeSeparators(sciezkaBazy));
        return false;
    }
    *zachowana = stara;
    return true;
}

void zaproponuj_archiwum(const ProgramFolder& folder, TGlAdoCn_mod& cn, const QString& opis)
{
    const QString baza = cn.sciezka_bazy();
    // On a server there is no local file to replace, so only the message is shown.
    if (cn.jest_serwer()) {
        MessageService::error(nullptr, QStringLiteral("Baza danych na serwerze %1 zgłasza uszkodzenie danych:\n%2\n\n"
                                                      "Powiadom administratora serwera: bazę odtwarza się z kopii "
                                                      "(archiwum przDB.dump) programem pg_restore.")
                                           .arg(baza, opis));
        return;
    }
    const Archiwum a = najnowsze_archiwum(folder);
    if (!a.ok()) {
        MessageService::error(nullptr, QStringLiteral("Plik bazy danych %1 jest uszkodzony:\n%2\n\n"
                                                      "Nie znaleziono archiwum bazy danych, z którego można by ją odtworzyć "
                                                      "(archiwa robi okno \"Archiwizacja\"). Nie zapisuj nowych danych, "
                                                      "dopóki plik nie zostanie naprawiony lub odtworzony z kopii.")
                                           .arg(QDir::toNativeSeparators(baza), opis));
        return;
    }
    const bool tak = MessageService::question(
        nullptr, QStringLiteral("Uszkodzona baza danych"),
        QStringLiteral("Plik bazy danych %1 jest uszkodzony:\n%2\n\n"
                       "Najnowsze archiwum bazy: %3 (z %4).\n"
                       "Czy odtworzyć bazę z tego archiwum? Dane wprowadzone po jego utworzeniu nie są w nim zapisane. "
                       "Uszkodzony plik zostanie zachowany obok, a program zakończy działanie - uruchom go ponownie.")
            .arg(QDir::toNativeSeparators(baza), opis, QDir::toNativeSeparators(a.plik),
                 a.zrobione.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
        MessageKind::Warning, true);
    if (!tak)
        return;
    // The connection is closed before the file is renamed, and reopened with polacz when the
    // restore fails, so the program can go on with the old file.
    cn.rozlacz();
    QString zachowana, blad;
    if (!odtworz_z_archiwum(a.plik, baza, &zachowana, &blad)) {
        MessageService::error(nullptr, QStringLiteral("Nie odtworzono bazy danych z archiwum: %1.").arg(blad));
        cn.polacz();
        return;
    }
    MessageService::info(nullptr, QStringLiteral("Baza danych została odtworzona z archiwum %1.\n"
                                                 "Uszkodzony plik zachowano jako %2.\n"
                                                 "Program zakończy teraz działanie - uruchom go ponownie.")
                                      .arg(QDir::toNativeSeparators(a.plik), QDir::toNativeSeparators(zachowana)));
    // Every window goes: what they hold came from the damaged file.
    QCoreApplication::exit(0);
}
