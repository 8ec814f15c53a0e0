// The file and folder choosers of the program. Tests preset the next answer (an empty text is a
// cancelled dialog) so that no chooser opens.
#pragma once

#include <QString>

class QWidget;

class FileDialogService {
public:
    // Empty when cancelled.
    static QString openFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                const QString& filter = {});
    static QString saveFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                const QString& filter = {});
    static QString existingDirectory(QWidget* parent, const QString& caption = {}, const QString& dir = {});

    // The next open/save chooser returns this instead of opening.
    static void setNextFileName(const QString& fileName);
    // The next folder chooser returns this instead of opening.
    static void setNextDirectory(const QString& dir);
    // Forgets presets a test did not use.
    static void reset();
};
