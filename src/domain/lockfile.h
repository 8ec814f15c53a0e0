// The lock file beside an open database, named as Jet names its own (przDB.mdb → przDB.ldb).
// While a program holds the database open its entry stays in the file; the migration tool
// reads the file to learn whether the program is running. One line per holder:
//   <process id> TAB <process start ticks, 0 if unknown> TAB <host name>
// so a lock left behind by a crashed process on this machine can be told from a live one.
// A holder on another machine cannot be checked and always counts as live.
#pragma once

#include <QString>

class LockFile {
public:
    enum class State {
        None,  // no lock file, or one without entries
        Live,  // at least one holder may still be running
        Stale, // every holder is a finished process of this machine
    };

    explicit LockFile(const QString& databasePath);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // "x/przDB.mdb" → "x/przDB.ldb" (the extension's letter case kept: ".MDB" → ".LDB");
    // any other name gets ".ldb" appended.
    static QString lockPathFor(const QString& databasePath);
    static State state(const QString& databasePath);

    // Adds this process's entry and drops the entries of finished processes of this machine.
    // False when the file could not be written.
    bool acquire();
    // Removes this process's entry; the file goes when no entry is left. Harmless when not held.
    void release();
    bool isHeld() const { return m_held; }
    QString path() const { return m_path; }

    // This process's entry line, as written into the file.
    static QString ownEntry();

private:
    QString m_path;
    bool m_held = false;
};
