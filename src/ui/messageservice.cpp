/*
 * Routes every message and question through one installed service. The static helpers fill in the
 * caption and call current(), which gives the installed service or one showing real QMessageBoxes.
 * RecordingMessageService installs itself when built, records each call as an entry instead of
 * showing it, answers questions from m_answers in order and then from m_default, and when
 * destroyed reinstates the service it replaced.
 */
#include "messageservice.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the four listed kinds.
    return QMessageBox::NoIcon;
}

QString captionOr(const QString& caption)
{
    // Applied both in the static helpers and in the screen service, so a caller reaching show()
    // directly with an empty caption still gets the program title.
    return caption.isEmpty() ? tytul_aplikacji() : caption;
}

// Real boxes; button texts are set here because no Qt translations are shipped.
class ScreenMessageService : public MessageService {
public:
    void show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) override
    {
        QMessageBox box(iconFor(kind), captionOr(caption), text, QMessageBox::NoButton, parent);
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        // OK is both the default and the escape button, so Enter and Escape both just close the
        // box.
        box.setEscapeButton(ok);
        box.exec();
    }

    bool ask(QWidget* parent, MessageKind icon, const QString& caption, const QString& text, bool domyslnieNie) override
    {
        QMessageBox box(iconFor(icon), captionOr(caption), text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        box.setDefaultButton(domyslnieNie ? no : yes);
        // Escape or closing the frame always answers no; domyslnieNie only decides what Enter
        // picks, and any close without "Tak" gives false.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
};

MessageService* g_installed = nullptr;

} // namespace

QString tytul_aplikacji()
{
    return QStringLiteral("Blankor 2017");
}

MessageService& MessageService::current()
{
    static ScreenMessageService screen;
    // The screen service is built on first use and serves whenever nothing is installed.
    return g_installed ? *g_installed : screen;
}

void MessageService::install(MessageService* service)
{
    g_installed = service;
}

void MessageService::info(QWidget* parent, const QString& text, const QString& caption)
{
    current().show(parent, MessageKind::Information, captionOr(caption), text);
}

void MessageService::warning(QWidget* parent, const QString& text, const QString& caption)
{
    current().show(parent, MessageKind::Warning, captionOr(caption), text);
}

void MessageService::error(QWidget* parent, const QString& text, const QString& caption)
{
    current().show(parent, MessageKind::Error, captionOr(caption), text);
}

bool MessageService::question(QWidget* parent, const QString& caption, const QString& text, MessageKind icon,
                              bool domyslnieNie)
{
    return current().ask(parent, icon, captionOr(caption), text, domyslnieNie);
}

RecordingMessageService::RecordingMessageService()
    : m_previous(g_installed)
{
    install(this);
}

RecordingMessageService::~RecordingMessageService()
{
    // Restores only while it is still the installed service, so one installed after it and still
    // current is not replaced.
    if (g_installed == this)
        install(m_previous);
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.text;
    return out;
}

void RecordingMessageService::show(QWidget*, MessageKind kind, const QString& caption, const QString& text)
{
    // A message is recorded marked as not a question; questions are recorded with the default flag
    // as well.
    m_entries.append({kind, caption, text, false});
}

bool RecordingMessageService::ask(QWidget*, MessageKind icon, const QString& caption, const QString& text,
                                  bool domyslnieNie)
{
    m_entries.append({icon, caption, text, true, domyslnieNie});
    // Queued answers are used in order; once they run out every question gets m_default.
    return m_answers.isEmpty() ? m_default : m_answers.takeFirst();
}
