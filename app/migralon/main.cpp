// Migralon: carries a database of the previous program generation over.
#include <QApplication>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Migralon"));
    w.resize(640, 480);
    w.show();
    return app.exec();
}
