// The program folder: data/, rpt/, tmp/ and the settings files. One value passed down to
// whoever needs a file there; the three programs find it by one rule (ofExecutable), tests use
// their own.
#pragma once

#include <QString>

#include <optional>

class ProgramFolder {
public:
    explicit ProgramFolder(const QString& root);

    // The folder of the executable when the program may write there (the build's program/
    // folder, a copy of it); an installed program - its folder read-only, or its template
    // beside it in ../share/blankor - works in the user's $XDG_DATA_HOME/Blankor instead, made
    // from that template on first start. Empty, with a message for the user in *error, when that
    // folder cannot be made.
    static std::optional<ProgramFolder> ofExecutable(QString* error);
    // The same rule for an executable in `executableDir` and the user's folder `userDir`.
    static std::optional<ProgramFolder> forExecutableIn(const QString& executableDir, const QString& userDir,
                                                        QString* error);
    // The user's folder `root`, made or completed from the installed template: every template
    // file it lacks is copied in, none it has is replaced, and tmp/ is made. On a failure nothing
    // of this call is left behind. A missing template stops only a first start.
    static std::optional<ProgramFolder> madeFromTemplate(const QString& templateDir, const QString& root,
                                                         QString* error);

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
