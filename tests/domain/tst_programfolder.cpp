// Which folder a program works in: its own when it may write there, otherwise the user's data
// folder made from the installed template, whose user files are never replaced.
#include "testsupport.h"

#include "domain/programfolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// An unreadable file yields an empty array, and that makes the comparison it feeds fail.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Parent folders are made first, so a nested path such as data/przDB.mdb can be written into a
// fresh tree. Opening with WriteOnly truncates any file already at the path.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// An installation under a temporary prefix: bin/ for the executables, share/blankor/ for the
// template (read-only files, as installed), home/Blankor for the user's folder (not made yet).
class Installation {
public:
    // The four template files span three subfolders and the root, so a copy has to create nested
    // folders. Each file holds "wzorzec " plus its relative path, which lets a test tell which
    // file ended up where.
    static inline const QStringList TemplateFiles{"data/przDB.mdb", "pomoc/przeniesienie-danych.html",
                                                  "rpt/projekt_bazowy.rav", "ust_przelew.ini"};

    // Without the template, share/blankor never exists, which is how a build folder looks.
    explicit Installation(bool withTemplate = true)
    {
        QDir().mkpath(bin());
        if (withTemplate)
            for (const QString& f : TemplateFiles) {
                writeAll(templ() + u'/' + f, "wzorzec " + f.toUtf8());
                // Read-only for everyone, as after an install. chosenByLayout checks that the
                // copies in the user folder become owner-writable again.
                QFile::setPermissions(templ() + u'/' + f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            }
    }
    // Gives the owner write access back on bin, undoing makeBinReadOnly before the temporary
    // prefix member is destroyed.
    ~Installation() { QFile::setPermissions(bin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    QString bin() const { return m_prefix.path() + QStringLiteral("/bin"); }
    QString templ() const { return m_prefix.path() + QStringLiteral("/share/blankor"); }
    QString user() const { return m_prefix.path() + QStringLiteral("/home/Blankor"); }
    // Only write access is dropped. Read and execute stay, so the folder can still be listed and
    // entered.
    void makeBinReadOnly() const { QFile::setPermissions(bin(), QFile::ReadOwner | QFile::ExeOwner); }

private:
    // Every path of the installation lies under this folder, so it all goes away with the object.
    QTemporaryDir m_prefix;
};

} // namespace

class TestProgramFolderRule : public QObject {
    Q_OBJECT
private slots:
    // A missing template keeps the executable's own folder. With a template, the user folder is
    // chosen whether bin is writable or not.
    void chosenByLayout_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("userFolder");
        QTest::newRow("build folder stays") << false << false << false;
        QTest::newRow("installed, read-only") << true << true << true;
        // root may write into /usr/bin and must not scatter data there
        QTest::newRow("installed, writable") << true << false << true;
    }
    void chosenByLayout()
    {
        QFETCH(bool, withTemplate);
        QFETCH(bool, readOnly);
        QFETCH(bool, userFolder);
        Installation inst(withTemplate);
        if (readOnly)
            inst.makeBinReadOnly();

        QString error;
        const std::optional<ProgramFolder> folder = ProgramFolder::forExecutableIn(inst.bin(), inst.user(), &error);
        QVERIFY2(folder, qPrintable(error));
        QCOMPARE(folder->root(), userFolder ? inst.user() : inst.bin());
        // In the build-folder case the user folder must not even be created.
        if (!userFolder) {
            QVERIFY(!QFileInfo::exists(inst.user()));
            return;
        }
        for (const QString& f : Installation::TemplateFiles) {
            QCOMPARE(readAll(folder->path(f)), "wzorzec " + f.toUtf8());
            // Copies must be owner-writable even though the template files were installed
            // read-only.
            QVERIFY2(QFile::permissions(folder->path(f)) & QFile::WriteOwner, qPrintable(f));
        }
        QVERIFY(QFileInfo(folder->tmpDir()).isDir());
        QCOMPARE(folder->defaultDatabasePath(), inst.user() + QStringLiteral("/data/przDB.mdb"));
    }

    void readOnlyFolderWithoutTemplateIsRefused()
    {
        // Root ignores the permission bits, so bin would stay writable and the refusal could never
        // happen.
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        Installation inst(false);
        inst.makeBinReadOnly();
        QString error;
        QVERIFY(!ProgramFolder::forExecutableIn(inst.bin(), inst.user(), &error));
        // The error must name the template folder in native separators, so the user sees where it
        // was looked for.
        QVERIFY2(error.contains(QDir::toNativeSeparators(inst.templ())), qPrintable(error));
        QVERIFY(!QFileInfo::exists(inst.user()));
    }

    void userFilesAreNeverReplaced()
    {
        Installation inst;
        // These contents differ from the template's, so any copy made over them shows up in the
        // comparisons below.
        const QByteArray mine[] = {"moja baza", "[program]\r\nsciezka_bazy=postgresql://a@b/c\r\n", "mój projekt"};
        writeAll(inst.user() + QStringLiteral("/data/przDB.mdb"), mine[0]);
        writeAll(inst.user() + QStringLiteral("/ust_przelew.ini"), mine[1]);
        writeAll(inst.user() + QStringLiteral("/rpt/projekt_bazowy.rav"), mine[2]);

        QString error;
        // madeFromTemplate is called directly on a user folder that already holds some files.
        const std::optional<ProgramFolder> folder = ProgramFolder::madeFromTemplate(inst.templ(), inst.user(), &error);
        QVERIFY2(folder, qPrintable(error));
        QCOMPARE(readAll(folder->defaultDatabasePath()), mine[0]);
        QCOMPARE(readAll(folder->path("ust_przelew.ini")), mine[1]);
        QCOMPARE(readAll(folder->path("rpt/projekt_bazowy.rav")), mine[2]);
        // what the user's folder lacked comes from the template
        QCOMPARE(readAll(folder->path("pomoc/przeniesienie-danych.html")), "wzorzec pomoc/przeniesienie-danych.html");
        QVERIFY(QFileInfo(folder->tmpDir()).isDir());
    }

    void missingTemplate_data()
    {
        QTest::addColumn<bool>("madeEarlier");
        QTest::newRow("first start") << false;
        QTest::newRow("folder made earlier") << true;
    }
    // A missing template only matters when the user folder has no database yet. Once one exists,
    // the folder is accepted as it is.
    void missingTemplate()
    {
        QFETCH(bool, madeEarlier);
        Installation inst(false);
        if (madeEarlier)
            writeAll(inst.user() + QStringLiteral("/data/przDB.mdb"), "moja baza");

        QString error;
        const std::optional<ProgramFolder> folder = ProgramFolder::madeFromTemplate(inst.templ(), inst.user(), &error);
        if (madeEarlier) {
            QVERIFY2(folder, qPrintable(error));
            QCOMPARE(readAll(folder->defaultDatabasePath()), "moja baza");
            QVERIFY(QFileInfo(folder->tmpDir()).isDir());
        } else {
            QVERIFY(!folder);
            // On first start the error names the template's database file, and nothing is left
            // behind in the home tree.
            QVERIFY2(error.contains(QDir::toNativeSeparators(inst.templ() + QStringLiteral("/data/przDB.mdb"))),
                     qPrintable(error));
            QVERIFY(!QFileInfo::exists(inst.user()));
        }
    }

    // A file named pomoc blocks the help folder, so copying stops partway through.
    void failedCopyLeavesNothingBehind()
    {
        Installation inst;
        // a file where the help folder must go: the copy fails after data/ has been made
        writeAll(inst.user() + QStringLiteral("/pomoc"), "plik");

        QString error;
        QVERIFY(!ProgramFolder::madeFromTemplate(inst.templ(), inst.user(), &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(inst.user())), qPrintable(error));
        // After the failure only the file that was there before remains, so folders made during
        // the attempt are removed again.
        QCOMPARE(QDir(inst.user()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pomoc"});
        // The blocking file itself is left with its contents unchanged.
        QCOMPARE(readAll(inst.user() + QStringLiteral("/pomoc")), "plik");
    }
};

BLANKOR_TEST_MAIN(TestProgramFolderRule)
#include "tst_programfolder.moc"
