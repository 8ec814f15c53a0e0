// Window tests: find a control by its object name (a missing one ends the test), read and type
// its text, press it, and make the window active so that its function keys reach it.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

template <typename T = QLineEdit>
T* pole(QWidget& okno, const char* name)
{
    T* w = okno.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

inline QString tekst(QWidget& okno, const char* name)
{
    return pole(okno, name)->text();
}

inline void wpisz(QWidget& okno, const char* name, const QString& t)
{
    pole(okno, name)->setText(t);
}

inline void klik(QWidget& okno, const char* name)
{
    pole<QAbstractButton>(okno, name)->click();
}

// Function keys are window shortcuts: they need the window active.
inline bool aktywuj(QWidget& okno)
{
    okno.show();
    okno.activateWindow();
    return QTest::qWaitForWindowActive(&okno);
}
