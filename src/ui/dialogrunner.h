// How a window opens a modal child window. The program runs it modally; tests install a
// ScriptedDialogRunner that shows the window without a nested event loop and hands it to the
// test, which acts on it and closes it.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;

    static DialogRunner& current();
    // nullptr restores modal windows.
    static void install(DialogRunner* runner);
    static int exec(QDialog& dialog) { return current().run(dialog); }
};

// Windows are handed, in the order they open, to the queued handlers; a window left open by its
// handler (or without a handler) is closed as if by its frame.
class ScriptedDialogRunner : public DialogRunner {
public:
    using Handler = std::function<void(QDialog&)>;

    ScriptedDialogRunner();
    ~ScriptedDialogRunner() override;
    ScriptedDialogRunner(const ScriptedDialogRunner&) = delete;
    ScriptedDialogRunner& operator=(const ScriptedDialogRunner&) = delete;

    void expect(Handler handler) { m_handlers.append(std::move(handler)); }
    // objectNames of the windows opened so far.
    const QStringList& opened() const { return m_opened; }
    int pending() const { return int(m_handlers.size()); }

    int run(QDialog& dialog) override;

private:
    QList<Handler> m_handlers;
    QStringList m_opened;
    DialogRunner* m_previous = nullptr;
};
