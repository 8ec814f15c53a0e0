/*
 * Rewrites one Access-dialect DDL statement for the engine. accessDdlToEngine tells the
 * statement's shape by regular expression: ALTER COLUMN gives a null string, ADD COLUMN has its
 * definition retyped, and CREATE TABLE has its body cut by splitDefinitions and each piece retyped
 * by translateColumnDefinition. Every type goes through schema::accessTypeToEngine, and a type it
 * gives a null for stays as written. primaryKeyRebuild instead returns a copy, drop and rename
 * sequence of statements.
 */
#include "store/ddltranslate.h"

#include "store/schema.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A name, bracketed or plain.
const QString Name = QStringLiteral(R"((?:\[[^\]]+\]|\w+))");
// A type word with an optional width: "integer", "text(150)", "text (150)".
const QString Type = QStringLiteral(R"(\w+(?:\s*\(\s*\d+\s*\))?)");

// "name type rest" → "name engine-type rest"; anything else (a table constraint) unchanged.
QString translateColumnDefinition(const QString& definition, engine::Kind kind)
{
    // Group 1 keeps the leading blanks, the name and the gap, group 3 everything after the type,
    // so "[kwota] currency null" keeps "[kwota] " and " null" around the mapped type; a width such
    // as "(150)" goes to the mapping with its type word.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*%1\s+)(%2)(.*)$)").arg(Name, Type),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(definition);
    if (!m.hasMatch())
        return definition;
    const QString typ = schema::accessTypeToEngine(m.captured(2), kind);
    // A null from the mapping means no engine type for that word, so the definition is left
    // exactly as written.
    if (typ.isNull())
        return definition;
    return m.captured(1) + typ + m.captured(3);
}

// Splits a column list at the commas outside parentheses and brackets.
QStringList splitDefinitions(const QString& body)
{
    QStringList parts;
    int depth = 0;
    bool inBracket = false;
    int start = 0;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (inBracket) {
            // Inside a bracketed name only ']' counts, so commas and parentheses in a name such as
            // "[a,b]" never split.
            inBracket = c != u']';
        } else if (c == u'[') {
            inBracket = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts.append(body.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is always appended: an empty body gives one empty definition, a trailing
    // comma an empty last one.
    parts.append(body.mid(start));
    return parts;
}

} // namespace

QString accessDdlToEngine(const QString& statement, engine::Kind kind)
{
    static const QRegularExpression alterColumn(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+%1\s+ALTER\s+COLUMN\b)").arg(Name),
        QRegularExpression::CaseInsensitiveOption);
    if (alterColumn.match(statement).hasMatch())
        return QString();

    static const QRegularExpression addColumn(
        QStringLiteral(R"(^(\s*ALTER\s+TABLE\s+%1\s+ADD\s+COLUMN\s+)(.*)$)").arg(Name),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Everything after ADD COLUMN is treated as one definition.
    if (const auto m = addColumn.match(statement); m.hasMatch())
        return m.captured(1) + translateColumnDefinition(m.captured(2), kind);

    static const QRegularExpression createTable(
        QStringLiteral(R"(^(\s*CREATE\s+TABLE\s+%1\s*\()(.*)(\)\s*)$)").arg(Name),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The greedy body stops at the last ')', so nested parentheses stay in group 2 and the closing
    // one with its trailing blanks lands in group 3.
    if (const auto m = createTable.match(statement); m.hasMatch()) {
        QStringList definitions = splitDefinitions(m.captured(2));
        for (QString& d : definitions)
            d = translateColumnDefinition(d, kind);
        // Pieces keep their own leading blanks, so joining with a bare comma restores the original
        // spacing.
        return m.captured(1) + definitions.join(u',') + m.captured(3);
    }
    return statement;
}

QStringList primaryKeyRebuild(const schema::TableInfo& table, const QString& keyColumn)
{
    auto quoted = [](const QString& name) { return u'[' + name + u']'; };
    // For table "tb_x" the copy is "tb_x_z_kluczem"; the first DROP clears one left by an
    // interrupted earlier run.
    const QString rebuilt = table.name + QStringLiteral("_z_kluczem");
    QStringList definitions, names;
    for (const schema::ColumnInfo& c : table.columns) {
        QString d = quoted(c.name) + u' ' + c.type;
        // The key column is matched ignoring letter case; NOT NULL PRIMARY KEY is what makes the
        // copying INSERT fail on duplicate or empty keys.
        if (c.name.compare(keyColumn, Qt::CaseInsensitive) == 0)
            d += QStringLiteral(" NOT NULL PRIMARY KEY");
        definitions << d;
        names << quoted(c.name);
    }
    // Column types are written as the description gives them, untranslated, and one name list
    // serves both sides of INSERT … SELECT, keeping the columns' order.
    return {
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(rebuilt)),
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(rebuilt), definitions.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
            .arg(quoted(rebuilt), names.join(QStringLiteral(", ")), quoted(table.name)),
        QStringLiteral("DROP TABLE %1").arg(quoted(table.name)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(rebuilt), quoted(table.name)),
    };
}
