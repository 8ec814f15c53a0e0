#include "lockfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QSysInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

enum class EntryState { Live, Stale, Unknown };

// The fields of /proc/<pid>/stat after the command name (the state first); none when it
// cannot be read (Linux only).
QList<QByteArray> procStat([[maybe_unused]] qint64 pid)
{
#if defined(Q_OS_LINUX)
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
#else
    return {};
#endif
}

// Start time of a process in clock ticks since boot (Linux); 0 when it cannot be read.
// A pid reused after a reboot or a wrap-around gives a different start time.
qint64 processStartTicks(qint64 pid)
{
    const QList<QByteArray> fields = procStat(pid);
    // Field 22 of the whole line is the 20th after the name (state is the 1st).
    if (fields.size() < 20)
        return 0;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    return ok ? ticks : 0;
}

// A process that has exited but whose parent has not collected it yet (a zombie) still has
// its pid: it holds nothing any more.
bool processExited(qint64 pid)
{
    const QList<QByteArray> fields = procStat(pid);
    return !fields.isEmpty() && (fields.at(0) == "Z" || fields.at(0) == "X");
}

bool processRuns(qint64 pid)
{
#if defined(Q_OS_UNIX)
    if (::kill(pid_t(pid), 0) == 0)
        return true;
    return errno == EPERM; // exists, owned by someone else
#elif defined(Q_OS_WIN)
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

EntryState entryState(const QString& line)
{
    const QStringList parts = line.split(u'\t');
    if (parts.size() != 3)
        return EntryState::Unknown;
    bool pidOk = false, startOk = false;
    const qint64 pid = parts.at(0).toLongLong(&pidOk);
    const qint64 start = parts.at(1).toLongLong(&startOk);
    if (!pidOk || !startOk || pid <= 0)
        return EntryState::Unknown;
    if (parts.at(2) != QSysInfo::machineHostName())
        return EntryState::Live;
    if (!processRuns(pid) || processExited(pid))
        return EntryState::Stale;
    if (start != 0) {
        const qint64 now = processStartTicks(pid);
        if (now != 0 && now != start)
            return EntryState::Stale;
    }
    return EntryState::Live;
}

// The non-blank lines of the lock file; a missing file has none.
QStringList readEntries(const QString& path, bool* exists = nullptr)
{
    QFile f(path);
    if (exists)
        *exists = f.exists();
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            entries.append(t);
    }
    return entries;
}

bool writeEntries(const QString& path, const QStringList& entries)
{
    if (entries.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((entries.join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

} // namespace

LockFile::LockFile(const QString& databasePath)
    : m_path(lockPathFor(databasePath))
{
}

LockFile::~LockFile()
{
    release();
}

QString LockFile::lockPathFor(const QString& databasePath)
{
    const QString ext = databasePath.right(4);
    if (ext.compare(QLatin1String(".mdb"), Qt::CaseInsensitive) == 0) {
        // Only the "m" changes, so ".MDB" gives ".LDB" and ".mdb" gives ".ldb".
        const QChar l = ext.at(1).isUpper() ? u'L' : u'l';
        return databasePath.left(databasePath.size() - 3) + l + ext.mid(2);
    }
    return databasePath + QLatin1String(".ldb");
}

QString LockFile::ownEntry()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("%1\t%2\t%3").arg(pid).arg(processStartTicks(pid)).arg(QSysInfo::machineHostName());
}

LockFile::State LockFile::state(const QString& databasePath)
{
    const QStringList entries = readEntries(lockPathFor(databasePath));
    if (entries.isEmpty())
        return State::None;
    for (const QString& e : entries) {
        // An entry that cannot be read (another program's lock format) may well be live.
        if (entryState(e) != EntryState::Stale)
            return State::Live;
    }
    return State::Stale;
}

bool LockFile::acquire()
{
    if (m_held)
        return true;
    QStringList kept;
    for (const QString& e : readEntries(m_path)) {
        if (entryState(e) != EntryState::Stale)
            kept.append(e);
    }
    kept.append(ownEntry());
    m_held = writeEntries(m_path, kept);
    return m_held;
}

void LockFile::release()
{
    if (!m_held)
        return;
    m_held = false;
    QStringList entries = readEntries(m_path);
    entries.removeOne(ownEntry());
    writeEntries(m_path, entries);
}
