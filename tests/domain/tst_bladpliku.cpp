// The cause of a failed write in Polish: from the system's error number, from what the folder
// shows when the number is lost, and from Qt's kind of error when neither says anything.
#include "testsupport.h"

#include "domain/bladpliku.h"

#include <cerrno>

class TestBladPliku : public QObject {
    Q_OBJECT
private slots:
    void przyczyna_data()
    {
        QTest::addColumn<QString>("gdzie"); // "folder": a writable folder; "brak": a missing one; "plik": a file
        QTest::addColumn<int>("errnum");
        QTest::addColumn<int>("blad"); // QFileDevice::FileError
        QTest::addColumn<QString>("opisQt");
        QTest::addColumn<QString>("przyczyna");
        const int zapis = QFileDevice::WriteError;
        QTest::newRow("full disk") << "folder" << ENOSPC << zapis << "Unknown error" << "brak miejsca na dysku";
        QTest::newRow("quota") << "folder" << EDQUOT << zapis << ""
                               << "brak miejsca na dysku (wyczerpany przydział użytkownika)";
        QTest::newRow("no permission") << "folder" << EACCES << int(QFileDevice::OpenError) << "Permission denied"
                                       << "brak prawa zapisu";
        QTest::newRow("not permitted") << "folder" << EPERM << zapis << "" << "brak prawa zapisu";
        QTest::newRow("read-only disk") << "folder" << EROFS << zapis << "" << "dysk jest tylko do odczytu";
        QTest::newRow("missing folder") << "folder" << ENOENT << int(QFileDevice::OpenError) << "" << "folder nie istnieje";
        QTest::newRow("name too long") << "folder" << ENAMETOOLONG << int(QFileDevice::OpenError) << ""
                                       << "za długa nazwa pliku";
        QTest::newRow("disk error") << "folder" << EIO << zapis << "" << "błąd odczytu lub zapisu dysku";
        // The number lost (a short write): the folder tells.
        QTest::newRow("lost number, folder missing") << "brak" << 0 << zapis << "Unknown error" << "folder nie istnieje";
        QTest::newRow("lost number, path through a file")
            << "plik" << 0 << zapis << "" << "ścieżka prowadzi przez plik, a nie folder";
        QTest::newRow("number without words, folder missing") << "brak" << EINVAL << zapis << "" << "folder nie istnieje";
        // Nothing found: Qt's kind of error, with its own text unless that says nothing.
        QTest::newRow("unknown error") << "folder" << 0 << zapis << "Unknown error" << "błąd zapisu";
        QTest::newRow("rename failed") << "folder" << 0 << int(QFileDevice::RenameError) << "Device busy"
                                       << "nie można zastąpić pliku nowym (Device busy)";
        QTest::newRow("no text at all") << "folder" << 0 << int(QFileDevice::OpenError) << "" << "nie można otworzyć pliku";
    }
    void przyczyna()
    {
        QFETCH(QString, gdzie);
        QFETCH(int, errnum);
        QFETCH(int, blad);
        QFETCH(QString, opisQt);
        QFETCH(QString, przyczyna);
        TestProgramFolder dir;
        QString sciezka = dir.path(QStringLiteral("tmp/eksport.txt"));
        if (gdzie == u"brak") {
            sciezka = dir.path(QStringLiteral("brak/eksport.txt"));
        } else if (gdzie == u"plik") {
            QFile f(dir.path(QStringLiteral("tmp/plik")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            sciezka = dir.path(QStringLiteral("tmp/plik/eksport.txt"));
        }
        QCOMPARE(przyczyna_bledu_zapisu(sciezka, errnum, QFileDevice::FileError(blad), opisQt), przyczyna);
    }
};

BLANKOR_TEST_MAIN(TestBladPliku)
#include "tst_bladpliku.moc"
