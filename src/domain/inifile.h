// Settings files in the Windows INI form, as the program has always kept them: sections and
// keys found without regard to letter case, values as plain text (a comma is just a character),
// a write changes one line and keeps every other line as it was, a missing file or key reads
// as the default. Files are UTF-8; each call opens, reads or writes, and closes the file.
#pragma once

#include <QList>
#include <QString>

class ProgramFolder;

// One value of a batch write.
struct IniWartosc {
    QString section;
    QString key;
    QString value;
};

class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}

    QString read(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Replaces the file atomically; false when it could not be written (the old file stays).
    bool write(const QString& section, const QString& key, const QString& value) const;
    // Many values in one rewrite of the file, with the result of writing them one by one in
    // this order (a key named twice keeps the later value). False when it could not be written;
    // then the old file stays whole.
    bool write(const QList<IniWartosc>& values) const;

    QString path() const { return m_path; }

private:
    QString m_path;
};

// Settings-file helpers by file name in the program folder, and by full path.
QString czytaj_ini(const ProgramFolder& folder, const QString& fileName, const QString& section,
                   const QString& key, const QString& defaultValue = {});
bool zapisz_ini(const ProgramFolder& folder, const QString& fileName, const QString& section,
                const QString& key, const QString& value);
QString czytaj_ini_plik(const QString& path, const QString& section, const QString& key,
                        const QString& defaultValue = {});
bool zapisz_ini_plik(const QString& path, const QString& section, const QString& key, const QString& value);
bool zapisz_ini_plik(const QString& path, const QList<IniWartosc>& values);
