// The program's answer to a store failure: a failed statement is shown in an error box whose
// text is the statement itself and is put on the clipboard, so the user can pass it on.
#pragma once

#include "store/reporter.h"

class UiStoreReporter : public StoreReporter {
public:
    void statementFailed(const QString& statement, const QString& engineError) override;
    void connectionFailed(const QString& message) override;
};
