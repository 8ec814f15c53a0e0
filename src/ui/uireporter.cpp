#include "uireporter.h"

#include "messageservice.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QTimer>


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
    // One action that meets a broken database fails statement after statement: the user hears
    // the same cause once per action, and again when trying once more.
    const bool repeat = m_inAction && failure.cause == m_lastCause;
    if (!repeat)
        MessageService::error(QApplication::activeWindow(), boxText(failure));
    m_lastCause = failure.cause;
    if (!m_inAction) {
        m_inAction = true;
        // The action ends when control is back in the event loop.
        std::weak_ptr<int> zyje = m_alive;
        QTimer::singleShot(0, qApp, [this, zyje] {
            if (zyje.lock())
                m_inAction = false;
        });
    }
    if (failure.kind == engine::Failure::Damaged && !m_damageHandled && m_onDamaged) {
        m_damageHandled = true;
        m_onDamaged(failure);
    }
}

void UiStoreReporter::connectionFailed(const QString& message)
{
    MessageService::error(nullptr, message);
}
