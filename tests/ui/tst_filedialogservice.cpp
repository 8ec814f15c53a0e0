// Where the file and folder choosers start: the folder last used by that chooser (kept across
// runs), else the documents folder; never the process's working directory.
#include "testsupport.h"

#include "ui/filedialogservice.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestFileDialogService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QSettings(QStringLiteral("Veldmar"), QStringLiteral("Blankor 2017")).remove(QStringLiteral("ostatnie_katalogi"));
    }

    void poczatek()
    {
        QTemporaryDir tmp;
        const QString ostatni = tmp.filePath(QStringLiteral("wydruki"));
        QVERIFY(QDir().mkpath(ostatni));
        const QString dokumenty = [] {
            const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return QDir(d).exists() ? d : QDir::homePath();
        }();
        const QString k = QStringLiteral("ostatnie_katalogi/Okno_zapisz");

        // Nothing remembered: the documents folder, with the suggested name.
        QCOMPARE(FileDialogService::startPath(k, {}, false), dokumenty);
        QCOMPARE(FileDialogService::startPath(k, QStringLiteral("przelew.pdf"), false),
                 QDir(dokumenty).filePath(QStringLiteral("przelew.pdf")));
        QCOMPARE(FileDialogService::startPath(k, tmp.filePath(QStringLiteral("a.pdf")), false), tmp.filePath(QStringLiteral("a.pdf")));

        // Once a file was chosen in a folder, that folder, for this chooser only.
        FileDialogService::remember(k, QDir(ostatni).filePath(QStringLiteral("stary.pdf")), false);
        QCOMPARE(FileDialogService::startPath(k, QStringLiteral("przelew.pdf"), false),
                 QDir(ostatni).filePath(QStringLiteral("przelew.pdf")));
        QCOMPARE(FileDialogService::startPath(k, QDir(dokumenty).filePath(QStringLiteral("przelew.pdf")), false),
                 QDir(ostatni).filePath(QStringLiteral("przelew.pdf")));
        QCOMPARE(FileDialogService::startPath(QStringLiteral("ostatnie_katalogi/Inne_zapisz"), {}, false), dokumenty);

        // A folder chooser: the field's folder when it names one, else the remembered one.
        const QString kk = QStringLiteral("ostatnie_katalogi/Okno_katalog");
        FileDialogService::remember(kk, ostatni, true);
        QCOMPARE(FileDialogService::startPath(kk, tmp.path(), true), tmp.path());
        QCOMPARE(FileDialogService::startPath(kk, QStringLiteral("eksport/"), true), ostatni);

        // A remembered folder since removed: the documents folder again.
        QVERIFY(QDir(ostatni).removeRecursively());
        QCOMPARE(FileDialogService::startPath(k, {}, false), dokumenty);
    }
};

QTEST_GUILESS_MAIN(TestFileDialogService)
#include "tst_filedialogservice.moc"
