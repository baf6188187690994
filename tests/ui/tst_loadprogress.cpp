#include "LoadProgress.h"

#include <QStatusBar>
#include <QTest>

// A load that ends quickly shows nothing; a long one tells how far it has
// come; the bar is empty again once the load is over.
class LoadProgressTest : public QObject {
    Q_OBJECT

private slots:
    void staysQuietForHalfASecond()
    {
        QStatusBar bar;
        {
            TLoadProgress progress(bar);
            progress.Reading(1, 2, 10, 100);
            QVERIFY(bar.currentMessage().isEmpty());
        }
        QVERIFY(bar.currentMessage().isEmpty());
    }

    void tellsFileAndShareOfLongLoads()
    {
        QStatusBar bar;
        {
            TLoadProgress progress(bar);
            QTest::qWait(600);
            progress.Reading(2, 8, 45, 100);
            QCOMPARE(bar.currentMessage(), QStringLiteral("Reading file 2 of 8: 45 %"));
            progress.Reading(3, 8, 0, 0);
            QCOMPARE(bar.currentMessage(), QStringLiteral("Reading file 3 of 8: 100 %"));
        }
        QVERIFY(bar.currentMessage().isEmpty());
    }
};

QTEST_MAIN(LoadProgressTest)
#include "tst_loadprogress.moc"
