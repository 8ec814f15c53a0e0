#include "uireporter.h"

#include "messageservice.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>

namespace {
// One action that meets a broken database fails statement after statement: the user is told once.
constexpr qint64 RepeatQuietMs = 2000;
}

QString UiStoreReporter::boxText(const StoreFailure& failure)
{
    if (failure.statement.isEmpty())
        return failure.cause;
    return failure.cause + QStringLiteral("\n\nPolecenie (skopiowane do schowka):\n") + failure.statement;
}

void UiStoreReporter::statementFailed(const StoreFailure& failure)
{
    // The engine's own words go to the log for whoever debugs.
    qWarning().noquote() << "Statement failed:" << failure.statement << "-" << failure.engineError;
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(failure.statement);
    const bool repeat = failure.cause == m_lastCause && m_lastShown.isValid() && m_lastShown.elapsed() < RepeatQuietMs;
    if (!repeat)
        MessageService::error(QApplication::activeWindow(), boxText(failure));
    m_lastCause = failure.cause;
    m_lastShown.start();
    if (failure.kind == engine::Failure::Damaged && !m_damageHandled && m_onDamaged) {
        m_damageHandled = true;
        m_onDamaged(failure);
    }
}

void UiStoreReporter::connectionFailed(const QString& message)
{
    MessageService::error(nullptr, message);
}
