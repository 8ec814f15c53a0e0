// Every message box and Yes/No question of the program goes through here, so that tests can
// answer the questions and read the texts instead of facing a blocking box.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

enum class MessageKind { Information, Warning, Error, Question };

class MessageService {
public:
    virtual ~MessageService() = default;

    // A box with a single OK button.
    virtual void show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) = 0;
    // A Yes/No question; true for Yes. Enter answers Yes unless domyslnieNie (for questions whose
    // hasty Yes costs money).
    virtual bool ask(QWidget* parent, MessageKind icon, const QString& caption, const QString& text,
                     bool domyslnieNie = false) = 0;

    // The service in use: boxes on screen unless a test installed another one.
    static MessageService& current();
    // nullptr restores the boxes on screen.
    static void install(MessageService* service);

    // Boxes without a caption of their own carry the application title.
    static void info(QWidget* parent, const QString& text, const QString& caption = {});
    static void warning(QWidget* parent, const QString& text, const QString& caption = {});
    static void error(QWidget* parent, const QString& text, const QString& caption = {});
    static bool question(QWidget* parent, const QString& caption, const QString& text,
                         MessageKind icon = MessageKind::Question, bool domyslnieNie = false);
};

// The title of the program, shown in the task bar and on message boxes.
QString tytul_aplikacji();

// For tests: installs itself for its lifetime, records every box and answers questions from a
// queue (then with the default answer, No unless set).
class RecordingMessageService : public MessageService {
public:
    struct Entry {
        MessageKind kind;
        QString caption;
        QString text;
        bool question;
        bool domyslnieNie = false;
    };

    RecordingMessageService();
    ~RecordingMessageService() override;
    RecordingMessageService(const RecordingMessageService&) = delete;
    RecordingMessageService& operator=(const RecordingMessageService&) = delete;

    void setNextAnswer(bool yes) { m_answers.append(yes); }
    void setDefaultAnswer(bool yes) { m_default = yes; }
    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    QString lastText() const { return m_entries.isEmpty() ? QString() : m_entries.last().text; }
    void clear() { m_entries.clear(); }

    void show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) override;
    bool ask(QWidget* parent, MessageKind icon, const QString& caption, const QString& text,
             bool domyslnieNie = false) override;

private:
    QList<Entry> m_entries;
    QList<bool> m_answers;
    bool m_default = false;
    MessageService* m_previous = nullptr;
};
