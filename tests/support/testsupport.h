// Shared bits of the Qt Test executables: the Polish locale every program sets, QCOMPARE
// output for our value types, and a private program folder per test case.
#pragma once

#include "domain/money.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

inline char* toString(const Money& m)
{
    return QTest::toString(m.toString(4, u'.'));
}

// A fresh program folder with data/, rpt/ and tmp/.
class TestProgramFolder {
public:
    TestProgramFolder()
    {
        QDir d(m_dir.path());
        d.mkpath(QStringLiteral("data"));
        d.mkpath(QStringLiteral("rpt"));
        d.mkpath(QStringLiteral("tmp"));
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString& rel) const { return m_dir.path() + u'/' + rel; }

private:
    QTemporaryDir m_dir;
};

#define BLANKOR_TEST_MAIN(TestClass)                                        \
    int main(int argc, char* argv[])                                        \
    {                                                                       \
        QApplication app(argc, argv);                                       \
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));     \
        TestClass tc;                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                          \
        return QTest::qExec(&tc, argc, argv);                               \
    }
