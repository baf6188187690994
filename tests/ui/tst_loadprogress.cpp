#include "document/LoadProgress.h"

#include <QTest>

// What the status bar tells of a load: nothing while it is short, then the
// file and how far it has come, and on long loads the time left, reckoned
// from the bytes of the whole load.
class LoadProgressTest : public QObject {
    Q_OBJECT

private slots:
    void staysQuietForHalfASecond()
    {
        TLoadProgress progress;
        progress.Starting(200);
        progress.Reading(1, 2, 10, 100);
        QVERIFY(progress.Text(499).isEmpty());
        QCOMPARE(progress.Text(500), QStringLiteral("Reading file 1 of 2: 10 %"));
    }

    void tellsFileShareAndTimeLeft_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::newRow("short load") << qint64(1999) << "Reading file 2 of 3: 50 %";
        // 300 of 600 bytes in 3 s: as long again.
        QTest::newRow("seconds left") << qint64(3000) << "Reading file 2 of 3: 50 %, about 3 s left";
        QTest::newRow("minutes left") << qint64(120000) << "Reading file 2 of 3: 50 %, about 2 min left";
    }

    void tellsFileShareAndTimeLeft()
    {
        QFETCH(qint64, elapsed);
        QFETCH(QString, text);
        TLoadProgress progress;
        progress.Starting(600);
        progress.Reading(1, 3, 200, 200);
        progress.Appended();
        progress.Reading(2, 3, 100, 200);
        QCOMPARE(progress.Text(elapsed), text);
    }

    void sharesOfAnEmptyFileAreFull()
    {
        TLoadProgress progress;
        progress.Reading(3, 8, 0, 0);
        QCOMPARE(progress.Text(600), QStringLiteral("Reading file 3 of 8: 100 %"));
    }
};

QTEST_APPLESS_MAIN(LoadProgressTest)
#include "tst_loadprogress.moc"
