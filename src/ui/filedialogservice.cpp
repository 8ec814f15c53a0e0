/*
 * Wraps Qt's file and folder choosers around a remembered starting folder. A test preset answers
 * the next matching call once and is then cleared; the file preset serves both open and save
 * choosers, the folder preset only folder choosers. Otherwise the chooser starts where startPath
 * says, and a non-empty answer is stored under a per-window, per-kind settings key that later
 * calls read back.
 */
#include "filedialogservice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {
std::optional<QString> g_nextFile;
std::optional<QString> g_nextDir;

// Called only when the preset holds a value; it is handed out and emptied, so a preset answers
// exactly one chooser.
QString take(std::optional<QString>& preset)
{
    QString v = *preset;
    preset.reset();
    return v;
}

QSettings ustawienia()
{
    return QSettings(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017"));
}

QString dokumenty()
{
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents folder or that folder
    // does not exist.
    return !d.isEmpty() && QFileInfo(d).isDir() ? d : QDir::homePath();
}

} // namespace

QString FileDialogService::key(QWidget* parent, const char* kind)
{
    // Built from the class name of the top-level window, so all choosers of one kind in one window
    // share a remembered folder; with no parent the first part is "program".
    const QWidget* okno = parent ? parent->window() : nullptr;
    return QStringLiteral("ostatnie_katalogi/%1_%2")
        .arg(okno ? QString::fromLatin1(okno->metaObject()->className()) : QStringLiteral("program"),
             QString::fromLatin1(kind));
}

QString FileDialogService::startPath(const QString& klucz, const QString& dir, bool katalog)
{
    const QFileInfo podany(dir);
    // A folder chooser given an existing absolute folder starts there and ignores what was
    // remembered.
    if (katalog && !dir.isEmpty() && podany.isAbsolute() && podany.isDir())
        return dir;
    QString folder = ustawienia().value(klucz).toString();
    // A remembered folder counts only while it still exists; otherwise a file chooser tries the
    // folder of an absolute suggestion whose folder exists, and anything else gets the documents
    // folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = !katalog && !dir.isEmpty() && podany.isAbsolute() && podany.absoluteDir().exists()
            ? podany.absolutePath()
            : dokumenty();
    // For files only the name part of the suggestion is kept, joined to the folder:
    // "/tmp/a/zlecenie.pdf" with remembered "/home/u/x" starts at "/home/u/x/zlecenie.pdf".
    if (katalog || dir.isEmpty() || podany.isDir())
        return folder;
    return QDir(folder).filePath(podany.fileName());
}

void FileDialogService::remember(const QString& klucz, const QString& answer, bool katalog)
{
    // A cancelled chooser gives an empty text and leaves the remembered folder as it was.
    if (answer.isEmpty())
        return;
    const QFileInfo f(answer);
    // Folder choosers store the chosen folder itself; file choosers store the folder holding the
    // file.
    ustawienia().setValue(klucz, katalog ? f.absoluteFilePath() : f.absolutePath());
}

QString FileDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    if (g_nextFile)
        return take(g_nextFile);
    const QString klucz = key(parent, "otworz");
    const QString plik = QFileDialog::getOpenFileName(parent, caption, startPath(klucz, dir, false), filter);
    remember(klucz, plik, false);
    return plik;
}

QString FileDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    if (g_nextFile)
        return take(g_nextFile);
    const QString klucz = key(parent, "zapisz");
    const QString plik = QFileDialog::getSaveFileName(parent, caption, startPath(klucz, dir, false), filter);
    remember(klucz, plik, false);
    return plik;
}

QString FileDialogService::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (g_nextDir)
        return take(g_nextDir);
    const QString klucz = key(parent, "katalog");
    const QString katalog = QFileDialog::getExistingDirectory(parent, caption, startPath(klucz, dir, true));
    remember(klucz, katalog, true);
    return katalog;
}

void FileDialogService::setNextFileName(const QString& fileName)
{
    g_nextFile = fileName;
}

void FileDialogService::setNextDirectory(const QString& dir)
{
    g_nextDir = dir;
}

void FileDialogService::reset()
{
    g_nextFile.reset();
    g_nextDir.reset();
}
