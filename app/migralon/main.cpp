// Migralon: carries the database of the 2010 program generation over to the 2017 one. It takes
// no arguments and keeps no settings of its own; everything it works with lies around the
// folder of its program file.
#include "domain/programfolder.h"
#include "migrator/kreator.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    TKreatorMainForm okno(ProgramFolder::ofExecutable().root());
    okno.show();
    return app.exec();
}
