// Blankor: payment orders for small businesses. The program takes no arguments; --folder <dir>
// points it at another program folder, for tests and benchmarks only.
#include "domain/programfolder.h"
#include "shell/startup.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    ProgramFolder folder = ProgramFolder::ofExecutable();
    const QStringList args = QCoreApplication::arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--folder"));
    if (i > 0 && i + 1 < args.size())
        folder = ProgramFolder(args.at(i + 1));

    Startup startup(folder);
    return startup.run();
}
