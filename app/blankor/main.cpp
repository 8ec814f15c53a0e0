// Blankor: payment orders for small businesses. Start-up grows here as the shell lands.
#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>

#include "domain/platform.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Blankor 2017"));
    w.statusBar()->showMessage(QStringLiteral("Blankor 2017    %1").arg(wersja_programu()));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
