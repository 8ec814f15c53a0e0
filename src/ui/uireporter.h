// The program's answer to a store failure: an error box that names the cause first, in
// Polish, then the statement, which also goes to the clipboard so the user can pass it on.
#pragma once

#include "store/reporter.h"


#include <functional>
#include <memory>

class UiStoreReporter : public StoreReporter {
public:
    void statementFailed(const StoreFailure& failure) override;
    void connectionFailed(const QString& message) override;

    // Called once per run after the first report of a damaged database file (the shell offers
    // the latest archive there).
    void setOnDamaged(std::function<void(const StoreFailure&)> onDamaged) { m_onDamaged = std::move(onDamaged); }

    // The text of the box for a failure.
    static QString boxText(const StoreFailure& failure);

private:
    std::function<void(const StoreFailure&)> m_onDamaged;
    bool m_damageHandled = false;
    QString m_lastCause;
    bool m_inAction = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
