/*
 * Keeps one process-wide runner: current() hands out the installed runner or a modal one, and each
 * ScriptedDialogRunner installs itself when built and puts back the runner it replaced when
 * destroyed.
 */
#include "dialogrunner.h"

#include <QDialog>

namespace {

class ModalDialogRunner : public DialogRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

DialogRunner* g_installed = nullptr;

} // namespace

DialogRunner& DialogRunner::current()
{
    static ModalDialogRunner modal;
    return g_installed ? *g_installed : modal;
}

void DialogRunner::install(DialogRunner* runner)
{
    g_installed = runner;
}

ScriptedDialogRunner::ScriptedDialogRunner()
    : m_previous(g_installed)
{
    install(this);
}

ScriptedDialogRunner::~ScriptedDialogRunner()
{
    if (&DialogRunner::current() == this)
        install(m_previous);
}

int ScriptedDialogRunner::run(QDialog& dialog)
{
    m_opened.append(dialog.objectName());
    // Preset so that a window closed without accept() or done() reports Rejected, whatever an
    // earlier run of the same dialog left behind.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!m_handlers.isEmpty())
        m_handlers.takeFirst()(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}
