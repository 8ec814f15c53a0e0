// The file and folder choosers of the program. Tests preset the next answer (an empty text is a
// cancelled dialog) so that no chooser opens.
//
// A chooser starts in the folder it was last left in (remembered per window and kind of chooser,
// across runs), else in the user's documents folder: a program started from the menu has "/" as
// its working directory. A file name the caller suggests is kept; a folder the caller names wins
// only for folder choosers (it is the field's current value).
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

    // Where a chooser of `klucz` starts for the caller's `dir`; the rule above.
    static QString startPath(const QString& klucz, const QString& dir, bool katalog);
    // Remembers the folder of an answer for the choosers of `klucz`.
    static void remember(const QString& klucz, const QString& answer, bool katalog);
    static QString key(QWidget* parent, const char* kind);
};
