// Start-up: from the first step of start-up to a painted, usable main window, on a database of
// 100 000 transfers and 20 000 contractors and, as the baseline, on the empty database (start-up
// must not grow with the data). The login dialog is answered at once; the password check it
// runs (a slow hash, on purpose) is reported on its own line, since the user waits for it after
// pressing Enter, not at start.
#include "harness.h"
#include "datagen.h"

#include "domain/programfolder.h"
#include "shell/main_frm.h"
#include "shell/startup.h"
#include "store/schema.h"
#include "ui/dialogrunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Pomiar {
    double doLogowania = 0; // start to the login dialog on screen
    double logowanie = 0;   // pressing "Otwórz": the password check
    double poLogowaniu = 0; // login accepted to the main window painted
};

class Malowanie : public QObject {
public:
    bool namalowane = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            namalowane = true;
        return QObject::eventFilter(o, e);
    }
};

bool zmierz(const ProgramFolder& folder, Pomiar* wynik)
{
    QElapsedTimer zegar;
    ScriptedDialogRunner runner;
    double chwilaLogowania = 0;
    runner.expect([&](QDialog& d) {
        QCoreApplication::processEvents();
        wynik->doLogowania = zegar.nsecsElapsed() / 1e6;
        QElapsedTimer t;
        t.start();
        d.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("Admin"));
        d.findChild<QLineEdit*>(QStringLiteral("edtHaslo"))->clear();
        d.findChild<QPushButton*>(QStringLiteral("btnWejdz"))->click();
        wynik->logowanie = t.nsecsElapsed() / 1e6;
        chwilaLogowania = zegar.nsecsElapsed() / 1e6;
    });

    zegar.start();
    Startup s(folder);
    if (s.start() != Startup::Dziala || !s.mainWindow())
        return false;
    Malowanie m;
    s.mainWindow()->installEventFilter(&m);
    QElapsedTimer limit;
    limit.start();
    while (!m.namalowane && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    wynik->poLogowaniu = zegar.nsecsElapsed() / 1e6 - chwilaLogowania;
    s.mainWindow()->removeEventFilter(&m);
    return m.namalowane;
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

bool serie(const ProgramFolder& folder, Pomiar* med)
{
    QList<double> a, b, c;
    for (int i = 0; i < 5; ++i) {
        Pomiar p;
        if (!zmierz(folder, &p))
            return false;
        a << p.doLogowania;
        b << p.logowanie;
        c << p.poLogowaniu;
    }
    med->doLogowania = mediana(a);
    med->logowanie = mediana(b);
    med->poLogowaniu = mediana(c);
    return true;
}

ProgramFolder nowyFolder(const QString& root)
{
    QDir d(root);
    d.mkpath(QStringLiteral("data"));
    d.mkpath(QStringLiteral("rpt"));
    d.mkpath(QStringLiteral("tmp"));
    return ProgramFolder(root);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir tmp;
    const ProgramFolder pusty = nowyFolder(tmp.filePath(QStringLiteral("pusty")));
    const ProgramFolder duzy = nowyFolder(tmp.filePath(QStringLiteral("duzy")));
    QString blad;
    if (!schema::createEmptyDatabase(pusty.defaultDatabasePath(), &blad)
        || !benchdata::wypelnijBaze(duzy.defaultDatabasePath(), 100000, 20000, 3, &blad)) {
        std::fprintf(stderr, "bench_start: %s\n", qPrintable(blad));
        return 1;
    }

    Pomiar p0, p1;
    if (!serie(pusty, &p0) || !serie(duzy, &p1)) {
        std::fprintf(stderr, "bench_start: the main window did not come up\n");
        return 1;
    }
    bench::reportWithBaseline("start_to_main_window_100k", p1.doLogowania + p1.poLogowaniu,
                              p0.doLogowania + p0.poLogowaniu, "ms");
    bench::report("start_to_login_dialog_100k", p1.doLogowania, "ms");
    bench::report("login_to_main_window_painted_100k", p1.poLogowaniu, "ms");
    bench::report("login_password_check", p1.logowanie, "ms");
    bench::report("start_peak_memory", bench::peakMemoryMb(), "MB");
    return 0;
}
