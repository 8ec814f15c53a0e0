// The lock file beside an open database: its name, and telling live holders from stale ones.
#include "testsupport.h"

#include "domain/lockfile.h"

#include <QProcess>
#include <QSysInfo>

#if defined(Q_OS_LINUX)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The pid of a process that has already ended.
qint64 finishedPid()
{
    // Starts the `true` program and waits for it to end, so the pid it returns belongs to no
    // running process; if the program cannot start, 0 is returned instead.
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    if (!p.waitForStarted())
        return 0;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Builds one lock-file line of three tab-separated fields: pid, start time and host. For example,
// entry(123, 0, "pc") gives "123\t0\tpc"; the tests pass 0 or 1 as start times.
QString entry(qint64 pid, qint64 start, const QString& host)
{
    return QStringLiteral("%1\t%2\t%3").arg(pid).arg(start).arg(host);
}

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, so the trailing newline that writeLines adds does not show up as an
    // entry. A file that cannot be opened gives an empty list.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void writeLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    // A failed QVERIFY here returns only from this helper; the calling test goes on but is already
    // marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A final newline is always added, so an empty list writes a file holding just "\n", which is
    // what emptyFileHoldsNoLock relies on.
    f.write((lines.join(u'\n') + u'\n').toUtf8());
}

} // namespace

// Registered so that LockFile::State can be a QTest data column in states_data.
Q_DECLARE_METATYPE(LockFile::State)

class TestLockFile : public QObject {
    Q_OBJECT

private:
    // The database file in this directory is never created; the tests only pass its path to
    // LockFile, which derives the lock path from it.
    QTemporaryDir m_dir;
    QString db() const { return m_dir.filePath(QStringLiteral("przDB.mdb")); }
    QString lock() const { return m_dir.filePath(QStringLiteral("przDB.ldb")); }

private slots:
    // init runs before every test function and before each data row, so each case starts with no
    // lock file.
    void init() { QFile::remove(lock()); }

    // A .mdb extension in any letter case becomes .ldb in the same case ("MDB" gives "LDB", "Mdb"
    // gives "Ldb"). Any other name, including a bare "mdb" with no dot, gets ".ldb" appended.
    void lockPath_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("lock");
        QTest::newRow("mdb") << "/dane/przDB.mdb" << "/dane/przDB.ldb";
        QTest::newRow("MDB") << "/dane/PRZDB.MDB" << "/dane/PRZDB.LDB";
        QTest::newRow("Mdb") << "/dane/baza.Mdb" << "/dane/baza.Ldb";
        QTest::newRow("other extension") << "/dane/baza.db" << "/dane/baza.db.ldb";
        QTest::newRow("accdb") << "/dane/baza.accdb" << "/dane/baza.accdb.ldb";
        QTest::newRow("no extension") << "/dane/mdb" << "/dane/mdb.ldb";
    }
    void lockPath()
    {
        QFETCH(QString, database);
        QFETCH(QString, lock);
        QCOMPARE(LockFile::lockPathFor(database), lock);
    }

    // The dead pid and this process's pid are taken once, when the rows are built, not when each
    // row runs.
    void states_data()
    {
        const QString here = QSysInfo::machineHostName();
        const qint64 dead = finishedPid();
        const qint64 self = QCoreApplication::applicationPid();
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<LockFile::State>("state");
        QTest::newRow("no file") << QStringList() << LockFile::State::None;
        QTest::newRow("this process") << QStringList{LockFile::ownEntry()} << LockFile::State::Live;
        QTest::newRow("finished process here") << QStringList{entry(dead, 0, here)} << LockFile::State::Stale;
        // An entry from another host cannot be checked on this machine, so it counts as live even
        // though its pid has ended here.
        QTest::newRow("another machine") << QStringList{entry(dead, 0, here + QStringLiteral("-inny"))} << LockFile::State::Live;
        // One live entry is enough to make the whole file live, whatever the stale entries around
        // it say.
        QTest::newRow("one live among stale") << QStringList{entry(dead, 0, here), LockFile::ownEntry()} << LockFile::State::Live;
        // A line that does not parse as pid, start time and host is treated as held, not as stale.
        QTest::newRow("unreadable lock") << QStringList{QStringLiteral("KOMPUTER1 Admin")} << LockFile::State::Live;
#ifdef Q_OS_LINUX
        // The pid now belongs to another process than the one that wrote the entry.
        QTest::newRow("pid reused") << QStringList{entry(self, 1, here)} << LockFile::State::Stale;
#endif
        // self is used only in the Linux row; this keeps other platforms from warning that it is
        // unused.
        Q_UNUSED(self);
    }
    void states()
    {
        QFETCH(QStringList, lines);
        QFETCH(LockFile::State, state);
        // The "no file" row writes nothing, so the removal done by init stands.
        if (!lines.isEmpty())
            writeLines(lock(), lines);
        QCOMPARE(LockFile::state(db()), state);
    }

#if defined(Q_OS_LINUX)
    // A program killed while its parent does not collect it stays a zombie for a while; its
    // lock does not keep the migration from running.
    void exitedButNotCollectedIsStale()
    {
        // The pipe carries the child's own entry back to the parent, because only the child can
        // produce an entry with its own pid and start time.
        int kanal[2];
        QCOMPARE(::pipe(kanal), 0);
        const pid_t dziecko = ::fork();
        QVERIFY(dziecko >= 0);
        // In the child, _exit ends the forked copy without running atexit handlers or Qt's
        // teardown.
        if (dziecko == 0) {
            const QByteArray wpis = LockFile::ownEntry().toUtf8();
            [[maybe_unused]] const auto n = ::write(kanal[1], wpis.constData(), size_t(wpis.size()));
            ::_exit(0);
        }
        ::close(kanal[1]);
        char bufor[256];
        // This read returns once the child has written, or with 0 if the child ends without
        // writing; then the QVERIFY below fails.
        const auto n = ::read(kanal[0], bufor, sizeof bufor);
        ::close(kanal[0]);
        QVERIFY(n > 0);
        // Not collected yet: its pid and start time are still there.
        writeLines(lock(), {QString::fromUtf8(bufor, int(n))});
        // QTRY_COMPARE keeps polling because the child may not have exited at the first check. The
        // child is not reaped until waitpid below, so it is still a zombie while the state is
        // compared.
        QTRY_COMPARE(LockFile::state(db()), LockFile::State::Stale);
        int status = 0;
        ::waitpid(dziecko, &status, 0);
    }
#endif

    // acquire drops the dead entry and leaves only this process's own line. When l goes out of
    // scope, its release removes the file because no entries are left.
    void staleLockIsReplaced()
    {
        writeLines(lock(), {entry(finishedPid(), 0, QSysInfo::machineHostName())});
        QCOMPARE(LockFile::state(db()), LockFile::State::Stale);
        {
            LockFile l(db());
            QVERIFY(l.acquire());
            QCOMPARE(linesOf(lock()), QStringList{LockFile::ownEntry()});
            QCOMPARE(LockFile::state(db()), LockFile::State::Live);
        }
        QVERIFY(!QFile::exists(lock()));
        QCOMPARE(LockFile::state(db()), LockFile::State::None);
    }

    void holdersShareTheFile()
    {
        // Pid 4242 sits on a different host name, so it cannot be checked here and survives every
        // release below.
        const QString remote = entry(4242, 0, QSysInfo::machineHostName() + QStringLiteral("-stanowisko2"));
        writeLines(lock(), {remote});
        LockFile a(db()), b(db());
        // Both objects in one process append the same own entry, so the file holds two identical
        // lines after the remote one.
        QVERIFY(a.acquire());
        QVERIFY(b.acquire());
        QCOMPARE(linesOf(lock()), (QStringList{remote, LockFile::ownEntry(), LockFile::ownEntry()}));
        // release removes only one own line, and a second call on the same object does not take
        // away b's line.
        a.release();
        a.release(); // harmless twice
        QCOMPARE(linesOf(lock()), (QStringList{remote, LockFile::ownEntry()}));
        b.release();
        // The other workstation still holds the database.
        QCOMPARE(linesOf(lock()), QStringList{remote});
        // The remote entry alone keeps the database live, and the file is kept.
        QCOMPARE(LockFile::state(db()), LockFile::State::Live);
    }

    void emptyFileHoldsNoLock()
    {
        // The file exists but holds only a newline; that reads the same as no file at all.
        writeLines(lock(), {});
        QCOMPARE(LockFile::state(db()), LockFile::State::None);
    }
};

BLANKOR_TEST_MAIN(TestLockFile)
#include "tst_lockfile.moc"
