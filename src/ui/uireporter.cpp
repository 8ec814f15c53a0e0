#include "uireporter.h"

#include "messageservice.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>

void UiStoreReporter::statementFailed(const QString& statement, const QString& engineError)
{
    // The box carries only the statement; the engine's words go to the log for whoever debugs.
    qWarning().noquote() << "Statement failed:" << engineError;
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(statement);
    MessageService::error(QApplication::activeWindow(), statement);
}

void UiStoreReporter::connectionFailed(const QString& message)
{
    MessageService::error(nullptr, message);
}
