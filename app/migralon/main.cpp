// Migralon: carries the database of the 2010 program generation over to the 2017 one. It takes
// no arguments and keeps no settings of its own; everything it works with lies around Blankor's
// program folder, found by Blankor's own rule.
#include "domain/programfolder.h"
#include "domain/tlumaczeniaqt.h"
#include "migrator/kreator.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    wczytaj_tlumaczenia_qt(app);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ikony/migralon.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("migralon"));

    QString blad;
    const std::optional<ProgramFolder> folder = ProgramFolder::ofExecutable(&blad);
    if (!folder) {
        UslugiKreatora().komunikat(nullptr, UslugiKreatora::Rodzaj::Blad, QStringLiteral("Migralon"), blad);
        return EXIT_FAILURE;
    }
    TKreatorMainForm okno(folder->root());
    okno.show();
    return app.exec();
}
