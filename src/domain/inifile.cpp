/*
 * Reads and writes INI-style settings by passing over the whole file on each call. readLines loads
 * the file as UTF-8 lines, drops a leading byte-order mark and notes whether the file ends its
 * lines with CR LF. A read scans for the first key line inside a section whose name matches. A
 * write loads the lines, applies each value with setValue in the given order and saves them
 * through QSaveFile, keeping the file's own newline style. Section and key names match without
 * regard to letter case after trimming.
 */
#include "inifile.h"

#include "programfolder.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// *readable turns false only when the file exists but will not open; a missing file gives no lines
// and stays readable. If the text holds any CR LF, CR LF becomes the file's newline; otherwise it
// is LF.
QStringList readLines(const QString& path, QString* newline, bool* readable = nullptr)
{
    QFile f(path);
    if (readable)
        *readable = true;
    if (!f.open(QIODevice::ReadOnly)) {
        // A missing file is an empty one; a file that is there but cannot be read is not.
        if (readable)
            *readable = !f.exists();
        return {};
    }
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (newline)
        *newline = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // "a=1\n" splits into "a=1" and an empty tail; dropping the tail stops saveLines, which adds a
    // newline after the last line, from growing a blank line on every rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null string.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

// The name is what stands before the first '=', so a value may itself hold '='. A name starting
// with ';' is a comment and never matches.
bool isKeyLine(const QString& line, const QString& key, QString* value = nullptr)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    const QString name = line.left(eq).trimmed();
    if (name.startsWith(u';') || name.compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // Windows drops one pair of surrounding quotes.
        if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

} // namespace

// A later section line with another name turns inSection off again, so a key is looked up only
// between a matching section line and the next section line.
QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    bool inSection = false;
    for (const QString& line : readLines(m_path, nullptr)) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && isKeyLine(line, key, &value))
            return value;
    }
    return defaultValue;
}

namespace {

// Sets one key in the lines of a file, as a single write would.
void setValue(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    // lastInSection follows the last non-blank line of the section, so a new key lands after the
    // section's content and before the blank lines that part it from the next one. For "[A]",
    // "x=1", "", "[B]" and a new key y in A, lastInSection is 1 and y goes in at index 2.
    qsizetype sectionLine = -1, lastInSection = -1, keyLine = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            if (inSection)
                break; // the first matching section is the one that is read
            inSection = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        if (isKeyLine(lines[i], key)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine >= 0) {
        // The key keeps the spelling of its name as it is in the file; spaces around '=' are
        // dropped.
        const QString existingName = lines[keyLine].left(lines[keyLine].indexOf(u'=')).trimmed();
        lines[keyLine] = existingName + u'=' + value;
    } else if (sectionLine >= 0) {
        lines.insert(lastInSection + 1, key + u'=' + value);
    } else {
        // A new section gets a blank line before it unless the file is empty or already ends with
        // a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
    }
}

bool saveLines(const QString& path, const QStringList& lines, const QString& newline)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The joined lines carry no newline after the last one; the next write adds it. commit
    // replaces the file only when everything went through.
    f.write(lines.join(newline).toUtf8());
    f.write(newline.toUtf8());
    return f.commit();
}

} // namespace

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    return write(QList<IniWartosc>{{section, key, value}});
}

bool IniFile::write(const QList<IniWartosc>& values) const
{
    if (values.isEmpty())
        return true;
    // CR LF stays the newline for a file that does not exist yet, because readLines sets it only
    // after the file opens.
    QString newline = QStringLiteral("\r\n");
    bool readable = true;
    QStringList lines = readLines(m_path, &newline, &readable);
    if (!readable)
        return false; // rewriting it would lose every other line
    for (const IniWartosc& v : values)
        setValue(lines, v.section, v.key, v.value);
    return saveLines(m_path, lines, newline);
}

QString czytaj_ini(const ProgramFolder& folder, const QString& fileName, const QString& section,
                   const QString& key, const QString& defaultValue)
{
    return IniFile(folder.path(fileName)).read(section, key, defaultValue);
}

bool zapisz_ini(const ProgramFolder& folder, const QString& fileName, const QString& section,
                const QString& key, const QString& value)
{
    return IniFile(folder.path(fileName)).write(section, key, value);
}

QString czytaj_ini_plik(const QString& path, const QString& section, const QString& key,
                        const QString& defaultValue)
{
    return IniFile(path).read(section, key, defaultValue);
}

bool zapisz_ini_plik(const QString& path, const QString& section, const QString& key, const QString& value)
{
    return IniFile(path).write(section, key, value);
}

bool zapisz_ini_plik(const QString& path, const QList<IniWartosc>& values)
{
    return IniFile(path).write(values);
}
