// Tests of the command-line companion: runs the blankor-cli built beside the tests and returns
// its exit code (-1 when it crashed or hung) and both outputs.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Wynik {
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

inline Wynik cli(const QStringList& argumenty)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../program/blankor-cli"));
    p.setArguments(argumenty);
    p.start();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

