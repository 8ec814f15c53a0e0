// The database location window: what it shows, the file chooser, the restart reminder before
// the path is stored trimmed, and a write that fails saying so instead of closing.
#include "testsupport.h"

#include "domain/inifile.h"
#include "shell/frmbazadanych.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kPrzypomnienie =
    QStringLiteral("Jeśli zmieniłeś ustawienia bazy danych pamiętaj aby zrestartować program");

QString sciezka(const ProgramFolder& f)
{
    return czytaj_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                      QStringLiteral("<brak>"));
}

QLineEdit* edit1(QWidget& w)
{
    return w.findChild<QLineEdit*>(QStringLiteral("Edit1"));
}

void klik(QWidget& w, const char* name)
{
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

} // namespace

class TestBazaDanych : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileDialogService::reset(); }
    void pokazujeSciezke();
    void wyborPliku();
    void zapisPrzycietej();
    void wyjdzNieZapisuje();
    void nieudanyZapis();
};

void TestBazaDanych::pokazujeSciezke()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    {
        TfrmBazaDanych okno(f);
        QCOMPARE(okno.windowTitle(), QStringLiteral("Baza danych"));
        QCOMPARE(okno.findChild<QTabWidget*>()->tabText(0), QStringLiteral("Konfiguracja Bazy"));
        QCOMPARE(okno.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Ścieżka do bazy"));
        QCOMPARE(okno.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("......"));
        QCOMPARE(edit1(okno)->text(), f.defaultDatabasePath());
    }
    QVERIFY(zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                       QStringLiteral("/srv/biuro/przDB.mdb")));
    TfrmBazaDanych okno(f);
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/srv/biuro/przDB.mdb"));
}

void TestBazaDanych::wyborPliku()
{
    TestProgramFolder tpf;
    TfrmBazaDanych okno{ProgramFolder(tpf.root())};
    okno.show();
    FileDialogService::setNextFileName(QStringLiteral("/mnt/kopia/baza.mdb"));
    klik(okno, "Button1");
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/mnt/kopia/baza.mdb"));
    // Cancelled: the text stays.
    FileDialogService::setNextFileName(QString());
    klik(okno, "Button1");
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/mnt/kopia/baza.mdb"));
}

void TestBazaDanych::zapisPrzycietej()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("  /srv/biuro/przDB.mdb \t"));
    // Esc is a label only.
    QTest::keyClick(edit1(okno), Qt::Key_Escape);
    QVERIFY(okno.isVisible());
    klik(okno, "save_btn");
    QCOMPARE(messages.texts(), QStringList{kPrzypomnienie});
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.result(), int(QDialog::Accepted));
    QCOMPARE(sciezka(f), QStringLiteral("/srv/biuro/przDB.mdb"));
}

void TestBazaDanych::wyjdzNieZapisuje()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("/inna.mdb"));
    klik(okno, "esc_btn");
    QVERIFY(!okno.isVisible());
    QCOMPARE(sciezka(f), QStringLiteral("<brak>"));
    QVERIFY(messages.texts().isEmpty());
}

void TestBazaDanych::nieudanyZapis()
{
    TestProgramFolder tpf;
    ProgramFolder f(tpf.root());
    // A folder where the settings file should be: it cannot be written, whoever runs the test.
    QVERIFY(QDir(tpf.root()).mkdir(QStringLiteral("ust_przelew.ini")));
    RecordingMessageService messages;
    TfrmBazaDanych okno(f);
    okno.show();
    edit1(okno)->setText(QStringLiteral("/srv/nowa.mdb"));
    klik(okno, "save_btn");
    QCOMPARE(messages.entries().size(), 2);
    QCOMPARE(messages.entries()[0].text, kPrzypomnienie);
    QCOMPARE(messages.entries()[1].kind, MessageKind::Error);
    QVERIFY(messages.entries()[1].text.startsWith(QStringLiteral("Nie można zapisać ścieżki do bazy")));
    QVERIFY(okno.isVisible());
    QCOMPARE(edit1(okno)->text(), QStringLiteral("/srv/nowa.mdb"));
}

BLANKOR_TEST_MAIN(TestBazaDanych)
#include "tst_bazadanych.moc"
