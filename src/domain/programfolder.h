// The program folder: data/, rpt/, tmp/ and the settings files. One value passed down to
// whoever needs a file there; the default is the folder of the executable, tests use their own.
#pragma once

#include <QString>

class ProgramFolder {
public:
    explicit ProgramFolder(const QString& root);
    static ProgramFolder ofExecutable();

    QString root() const { return m_root; }
    // A file or folder relative to the root ("ust_przelew.ini", "tmp/x.tmp").
    QString path(const QString& relative) const;
    QString dataDir() const { return path(QStringLiteral("data")); }
    QString tmpDir() const { return path(QStringLiteral("tmp")); }
    QString rptDir() const { return path(QStringLiteral("rpt")); }
    QString defaultDatabasePath() const { return path(QStringLiteral("data/przDB.mdb")); }

private:
    QString m_root;
};
