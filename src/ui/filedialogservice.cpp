#include "filedialogservice.h"

#include <QFileDialog>

#include <optional>

namespace {
std::optional<QString> g_nextFile;
std::optional<QString> g_nextDir;

QString take(std::optional<QString>& preset)
{
    QString v = *preset;
    preset.reset();
    return v;
}
} // namespace

QString FileDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    if (g_nextFile)
        return take(g_nextFile);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    if (g_nextFile)
        return take(g_nextFile);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString FileDialogService::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (g_nextDir)
        return take(g_nextDir);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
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
