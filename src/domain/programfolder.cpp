#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Where the package puts the template (data/, rpt/, pomoc/, ust_przelew.ini), seen from the
// executables: bin/ -> share/blankor/, under any prefix (packaging/CMakeLists.txt).
const QString TemplateBesideExecutable = QStringLiteral("../share/blankor");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What one call has made, removed again when a later step fails.
class Made {
public:
    // The folder with every missing parent; false when one cannot be made or is not a folder.
    bool folder(const QString& path)
    {
        QStringList missing;
        for (QString p = QDir::cleanPath(path); !QFileInfo::exists(p) && !QFileInfo(p).isSymLink();
             p = QFileInfo(p).path())
            missing.prepend(p);
        for (const QString& p : missing) {
            if (!QDir().mkdir(p))
                return false;
            m_folders.append(p);
        }
        return QFileInfo(path).isDir();
    }
    void file(const QString& path) { m_files.append(path); }
    void undo()
    {
        for (const QString& f : m_files)
            QFile::remove(f);
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir().rmdir(*it);
    }

private:
    QStringList m_folders;
    QStringList m_files;
};

} // namespace

ProgramFolder::ProgramFolder(const QString& root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
{
}

std::optional<ProgramFolder> ProgramFolder::ofExecutable(QString* error)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return forExecutableIn(QCoreApplication::applicationDirPath(),
                           data.isEmpty() ? QString() : data + QStringLiteral("/Blankor"), error);
}

std::optional<ProgramFolder> ProgramFolder::forExecutableIn(const QString& executableDir, const QString& userDir,
                                                            QString* error)
{
    const QDir program(executableDir);
    const QString templateDir = QDir::cleanPath(program.absoluteFilePath(TemplateBesideExecutable));
    // Root may write into /usr/bin as well: an installed program is known by its template too.
    if (QFileInfo(program.absolutePath()).isWritable() && !QFileInfo(templateDir).isDir())
        return ProgramFolder(program.absolutePath());
    if (userDir.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nie można ustalić folderu danych użytkownika (brak katalogu domowego).");
        return std::nullopt;
    }
    return madeFromTemplate(templateDir, userDir, error);
}

std::optional<ProgramFolder> ProgramFolder::madeFromTemplate(const QString& templateDir, const QString& root,
                                                             QString* error)
{
    const QDir source(templateDir);
    const QString folder = QDir::cleanPath(QDir(root).absolutePath());
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::optional<ProgramFolder>();
    };

    // A folder made earlier goes on without its template; a new one is not made half.
    const QString templateDatabase = source.absoluteFilePath(QStringLiteral("data/przDB.mdb"));
    if (!QFileInfo::exists(folder) && !QFileInfo(templateDatabase).isFile())
        return fail(QStringLiteral("Nie znaleziono wzorca danych programu: %1\n"
                                   "Zainstaluj program Blankor ponownie.")
                        .arg(native(templateDatabase)));

    QStringList files;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(source.relativeFilePath(it.next()));
    files.sort();

    Made made;
    const auto failed = [&](const QString& reason) {
        made.undo();
        return fail(QStringLiteral("Nie udało się utworzyć folderu danych programu %1:\n%2").arg(native(folder), reason));
    };
    for (const QString& file : files) {
        const QString copy = folder + u'/' + file;
        const QFileInfo info(copy);
        if (info.exists() || info.isSymLink())
            continue;
        if (!made.folder(info.path()))
            return failed(QStringLiteral("nie można utworzyć folderu %1").arg(native(info.path())));
        QFile original(source.filePath(file));
        if (!original.copy(copy))
            return failed(QStringLiteral("%1: %2").arg(native(copy), original.errorString()));
        made.file(copy);
        // The installed template belongs to root; the user's copy is the user's to change.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString tmp = folder + QStringLiteral("/tmp");
    if (!made.folder(tmp))
        return failed(QStringLiteral("nie można utworzyć folderu %1").arg(native(tmp)));
    return ProgramFolder(folder);
}

QString ProgramFolder::path(const QString& relative) const
{
    return m_root + u'/' + relative;
}
