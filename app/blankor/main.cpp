// Blankor: payment orders for small businesses. The program takes no arguments; --folder <dir>
// points it at another program folder, for tests and benchmarks only.
#include "domain/programfolder.h"
#include "domain/tlumaczeniaqt.h"
#include "shell/startup.h"
#include "store/connection.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    wczytaj_tlumaczenia_qt(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ikony/blankor.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("blankor"));

    std::optional<ProgramFolder> folder;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--folder"));
    if (i > 0 && i + 1 < args.size()) {
        folder = ProgramFolder(args.at(i + 1));
    } else {
        QString blad;
        folder = ProgramFolder::ofExecutable(&blad);
        if (!folder) {
            MessageService::error(nullptr, blad);
            return EXIT_FAILURE;
        }
    }

    // A database on a server without a password in libpq's password file: asked for here,
    // kept in memory for the run.
    TGlAdoCn_mod::ustaw_pytanie_o_haslo([](const QString& adres, const QString& blad) -> std::optional<QString> {
        QString tekst = QStringLiteral("Hasło do bazy danych %1:").arg(adres);
        if (!blad.isEmpty())
            tekst = QStringLiteral("Serwer nie przyjął hasła (%1).\n\n").arg(blad.trimmed()) + tekst;
        bool ok = false;
        const QString haslo = QInputDialog::getText(nullptr, QStringLiteral("Baza danych na serwerze"), tekst,
                                                    QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return haslo;
    });

    Startup startup(*folder);
    return startup.run();
}
