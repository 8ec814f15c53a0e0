// The main window: the navigation pane with its three pages, the main menu, the status bar with
// the version and the logged-in user, and the optional advertisement panel. Every window of the
// program is opened from here through the window registry.
#pragma once

#include "shell/windowopeners.h"
#include "ui/appcontext.h"

#include <QMainWindow>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;

class Tmain_frm : public QMainWindow {
    Q_OBJECT
public:
    Tmain_frm(AppContext& ctx, WindowOpeners okna, QWidget* parent = nullptr);
    ~Tmain_frm() override;

    QString tekst_statusu() const;
    // Reads again what is due and waiting (the central panel); after every window the main
    // window opens, and when the window comes back to the front.
    void odswiez_pulpit();

public slots:
    // Esc: asks before ending the program.
    void pytanie_o_koniec();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buduj_menu();
    QWidget* buduj_panel_nawigacji();
    QWidget* buduj_srodek();
    QWidget* buduj_panel_reklamy();
    QWidget* buduj_pulpit();
    QPushButton* przycisk_nawigacji(QVBoxLayout* page, const QString& name, const QString& caption,
                                    const QString& hint, const QString& ikona, Okno okno, int akcja = 0);
    void otworz(Okno okno, int akcja = 0);
    // The local help in the user's browser; a message with the page's path when it cannot open.
    void otworz_pomoc();
    void wczytaj_reklame();
    void reklama_wczytana(QNetworkReply* reply);

    AppContext& m_ctx;
    WindowOpeners m_okna;
    QLabel* m_status = nullptr;
    QStackedWidget* m_strony = nullptr;
    QLabel* m_naglowekStrony = nullptr;
    QWidget* m_wwwPanel = nullptr;
    QTextBrowser* m_webBrowser = nullptr;
    QNetworkAccessManager* m_siec = nullptr;
    bool m_pierwszePokazanie = true;
    QWidget* m_pulpit = nullptr;
    QPushButton* m_przeterminowane = nullptr;
    QPushButton* m_wCiagu7Dni = nullptr;
    QPushButton* m_niezatwierdzone = nullptr;
    QPushButton* m_zatwierdzone = nullptr;
    QLabel* m_pulpitBlad = nullptr;
    bool m_pulpitOdczytany = false;
};
