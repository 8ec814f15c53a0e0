// Marker picture lists and menus: the first empty item / "Brak", positions versus marker
// numbers, an empty category, and that only the asked category is read.
#include "modulytestowe.h"

#include "store/dataset.h"
#include "ui/znaczniki.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

class TestZnaczniki : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void combo_data();
    void combo();
    void menu_data();
    void menu();
    void obrazki();

private:
    // Replaces the markers: transfers (1) get numbers `nry`, contractors (0) one odd row.
    void ustaw(const QList<int>& nry);
    std::unique_ptr<ModulyTestowe> m;
};

void TestZnaczniki::init()
{
    m = std::make_unique<ModulyTestowe>();
}

void TestZnaczniki::cleanup()
{
    m.reset();
}

void TestZnaczniki::ustaw(const QList<int>& nry)
{
    QVERIFY(m->ds->execSQL(QStringLiteral("DELETE FROM opis_znacznikow")));
    QVERIFY(m->ds->execSQL(QStringLiteral("INSERT INTO opis_znacznikow (kategoria_znacznika, nr_znacznika, opis_znacznika) "
                                          "VALUES (0, 7, 'Kontrahent')")));
    // Inserted in reverse: the order must come from the numbers.
    for (int i = int(nry.size()) - 1; i >= 0; --i)
        QVERIFY(m->ds->execSQL(QStringLiteral("INSERT INTO opis_znacznikow (kategoria_znacznika, nr_znacznika, opis_znacznika) "
                                              "VALUES (1, ?, ?)"),
                               {nry[i], QStringLiteral("Opis %1").arg(nry[i])}));
}

void TestZnaczniki::combo_data()
{
    QTest::addColumn<QList<int>>("nry");
    QTest::newRow("empty category") << QList<int>{};
    QTest::newRow("gaps 1 2 5") << QList<int>{1, 2, 5};
    QTest::newRow("twenty") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
}

void TestZnaczniki::combo()
{
    QFETCH(QList<int>, nry);
    ustaw(nry);
    QComboBox box;
    box.addItem(QStringLiteral("stale"));
    box.addItem(QStringLiteral("stale 2"));
    box.setCurrentIndex(1);
    wypelnij_znaczniki_combo(&box, *m->ds, 1);

    QCOMPARE(box.count(), nry.size() + 1);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.itemText(0), QString());
    QCOMPARE(box.itemData(0).toInt(), 0);
    for (int pos = 1; pos <= nry.size(); ++pos) {
        // The record stores the position; the picture and number are those of the row there.
        QCOMPARE(box.itemText(pos), QStringLiteral("Opis %1").arg(nry[pos - 1]));
        QCOMPARE(box.itemData(pos).toInt(), nry[pos - 1]);
        QCOMPARE(box.itemIcon(pos).cacheKey(), ikona_znacznika(nry[pos - 1]).cacheKey());
    }
}

void TestZnaczniki::menu_data()
{
    combo_data();
}

void TestZnaczniki::menu()
{
    QFETCH(QList<int>, nry);
    ustaw(nry);
    QMenu menu;
    menu.addAction(QStringLiteral("stara pozycja"));
    QList<int> wybrane;
    wypelnij_znaczniki_menu(&menu, *m->ds, 1, [&](int nr) { wybrane << nr; });

    const QList<QAction*> akcje = menu.actions();
    QCOMPARE(akcje.size(), nry.size() + 1);
    QCOMPARE(akcje[0]->text(), QStringLiteral("Brak"));
    for (int i = 0; i < nry.size(); ++i)
        QCOMPARE(akcje[i + 1]->text(), QStringLiteral("Opis %1").arg(nry[i]));
    // The menu hands over the marker number, not the position.
    for (QAction* a : akcje)
        a->trigger();
    QCOMPARE(wybrane, QList<int>{0} + nry);
}

void TestZnaczniki::obrazki()
{
    QVERIFY(!ikona_znacznika(1).isNull());
    QVERIFY(ikona_znacznika(1).cacheKey() != ikona_znacznika(2).cacheKey());
    // The blank picture is drawn but shows nothing.
    const QImage pusty = ikona_znacznika(0).pixmap(16, 16).toImage();
    for (int y = 0; y < pusty.height(); ++y)
        for (int x = 0; x < pusty.width(); ++x)
            QCOMPARE(qAlpha(pusty.pixel(x, y)), 0);
    QCOMPARE(ikona_domyslnego(false).cacheKey(), ikona_znacznika(0).cacheKey());
    QVERIFY(ikona_zatwierdzenia(0).cacheKey() != ikona_zatwierdzenia(1).cacheKey());
    QSet<qint64> rodzaje;
    for (int r = 0; r <= 3; ++r)
        rodzaje << ikona_rodzaju(r).cacheKey();
    QCOMPARE(rodzaje.size(), 4);
}

BLANKOR_TEST_MAIN(TestZnaczniki)
#include "tst_znaczniki.moc"
