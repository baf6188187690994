/*
 * Tests how loads and saves are remembered: the Recent files menu that reloads a set of files, the
 * setting that keeps the last ten sets, the desktop's shared XBEL list of recently used files, and
 * the window's stored geometry. ListEntries reads that list back as an address and program names
 * per bookmark. ForeignList builds a list as another program writes it, so the tests can check
 * that adding an entry keeps those entries and, when the list is full, drops only the oldest. The
 * shared list is read and written through RecentlyUsedListPath().
 */
#include "WindowFixture.h"
#include "desktop/ProgramSettings.h"
#include "desktop/RecentLoads.h"
#include "desktop/RecentlyUsedList.h"

#include <QAction>
#include <QDomDocument>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The desktop's list: each entry's address and the programs that used it.
struct TListEntry {
    QString address;
    QStringList programs;
    bool operator==(const TListEntry&) const = default;
};

// Reads the top-level bookmarks in document order; a file that cannot be opened or parsed gives an
// empty list, not a failure.
std::vector<TListEntry> ListEntries()
{
    QFile file(RecentlyUsedListPath());
    QDomDocument list;
    if (!file.open(QIODevice::ReadOnly) || !list.setContent(&file))
        return {};
    std::vector<TListEntry> entries;
    for (QDomElement bookmark = list.documentElement().firstChildElement(QStringLiteral("bookmark"));
         !bookmark.isNull(); bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark"))) {
        QStringList programs;
        // elementsByTagName searches all descendants, so application names nested under info and
        // metadata are found.
        const QDomNodeList uses = bookmark.elementsByTagName(QStringLiteral("bookmark:application"));
        for (int i = 0; i < uses.size(); ++i)
            programs << uses.at(i).toElement().attribute(QStringLiteral("name"));
        entries.push_back({bookmark.attribute(QStringLiteral("href")), programs});
    }
    return entries;
}

// Another program's entry, as GTK writes them.
QByteArray ForeignList(int entries)
{
    // The header declares the bookmark and mime namespaces; the bookmarks and then the closing tag
    // follow.
    QByteArray list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
        "  xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        "  xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // Bookmark i points to /other/i.odt, and its modified minute is i modulo 60 in two digits: i =
    // 75 gives 75.odt modified at 00:15. Only the modified time varies between entries.
    for (int i = 0; i < entries; ++i)
        list += QStringLiteral(
                    "<bookmark href=\"file:///other/%1.odt\" added=\"2020-01-01T00:00:00.000000Z\" "
                    "modified=\"2020-01-01T00:%2:00.000000Z\" visited=\"2020-01-01T00:00:00.000000Z\">"
                    "<info><metadata owner=\"http://freedesktop.org\">"
                    "<mime:mime-type type=\"application/vnd.oasis.opendocument.text\"/>"
                    "<bookmark:applications><bookmark:application name=\"writer\" exec=\"&apos;writer "
                    "%u&apos;\" modified=\"2020-01-01T00:00:00.000000Z\" count=\"1\"/>"
                    "</bookmark:applications></metadata></info></bookmark>\n")
                    .arg(i)
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    return list + "</xbel>\n";
}

}  // namespace

// Loads and saves are there to come back to: in the program's Recent files
// menu and in the desktop's list that file managers and dialogs show; the
// window comes back where it was.
class RecentTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void reloadsRecentLoadInItsOrder();
    void keepsTenLoadsNewestFirst();
    void listsLoadedAndSavedFilesForTheDesktop();
    void keepsOtherProgramsEntries_data();
    void keepsOtherProgramsEntries();
    void opensWhereTheWindowWasLeft();

private:
    QList<QAction*> RecentEntries() const;
};

QList<QAction*> RecentTest::RecentEntries() const
{
    // Pending events are processed first, so that changes to the menu made through the event loop
    // are visible when it is read.
    QCoreApplication::processEvents();
    return window_->findChild<QMenu*>(QStringLiteral("mnRecentFiles"))->actions();
}

void RecentTest::reloadsRecentLoadInItsOrder()
{
    Start();
    QVERIFY(RecentEntries().isEmpty());
    const QString first = WriteFile("first.txt", "A\tB\r\n1\t2\r\n");
    const QString second = WriteFile("second.txt", "b\tC\r\n3\t4\r\n");
    Load({first, second});
    const QStringList titles = Titles();
    const QStringList lastRow = Row(1);
    Trigger("acClearDataTable");
    QVERIFY(Titles() != titles);
    QCOMPARE(RecentEntries().size(), 1);
    // One load of two files makes one entry, numbered &1, naming both files in load order.
    QCOMPARE(RecentEntries()[0]->text(), QStringLiteral("&1 first.txt, second.txt"));
    RecentEntries()[0]->trigger();
    // The reload runs as a job, so it must finish before the table is compared.
    WaitForJobs();
    QCOMPARE(Titles(), titles);
    QCOMPARE(Row(1), lastRow);
    // Loaded again, the same files stay one entry.
    QCOMPARE(RecentEntries().size(), 1);
}

void RecentTest::keepsTenLoadsNewestFirst()
{
    // An INI settings file in the test's folder; no window is involved.
    QSettings settings(folder_->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // Twelve loads of two files each; the second name holds a 0xFF byte that is not valid UTF-8,
    // so stored names must keep their raw bytes.
    for (int i = 0; i < 12; ++i)
        RememberLoad(settings, {"/d/" + std::to_string(i), "/d/\xFF" + std::to_string(i)});
    // Loading set 5 again moves it to the front instead of adding a second copy.
    RememberLoad(settings,
                 {"/d/5",
                  "/d/\xFF"
                  "5"});
    std::vector<TLoadedFiles> expected{{"/d/5",
                                        "/d/\xFF"
                                        "5"}};
    // Expected order: 5, then 11 down to 2 with 5 skipped, which stops at ten entries: 5, 11, 10,
    // 9, 8, 7, 6, 4, 3, 2. Sets 0 and 1 are dropped.
    for (int i = 11; expected.size() < 10; --i) {
        if (i != 5)
            expected.push_back({"/d/" + std::to_string(i), "/d/\xFF" + std::to_string(i)});
    }
    QCOMPARE(RecentLoads(settings), expected);
    // A fresh QSettings on the same file shows that the list was written out, not only kept in
    // memory.
    QSettings again(folder_->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(RecentLoads(again), expected);
}

void RecentTest::listsLoadedAndSavedFilesForTheDesktop()
{
    Start();
    // One name has a non-ASCII letter, a space and a percent sign; the other is built from bytes
    // and holds a raw 0xFF.
    const std::string named = QFile::encodeName(folder_->filePath(QStringLiteral("M\xE4rz 50%.txt"))).toStdString();
    const std::string bytes = QFile::encodeName(folder_->path()).toStdString() + "/bad\xFF.txt";
    for (const std::string& name : {named, bytes}) {
        QFile file(QFile::decodeName(QByteArray::fromStdString(name)));
        if (name == bytes) {
            // Not UTF-8: written through the system's own call.
            FILE* raw = std::fopen(name.c_str(), "wb");
            QVERIFY(raw && std::fputs("A\r\n1\r\n", raw) >= 0 && std::fclose(raw) == 0);
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A\r\n1\r\n") == 6);
        }
    }
    // Both names are passed as byte strings; then out.txt is saved through a queued file-dialog
    // answer.
    window_->LoadFilesLater({named, bytes});
    QTRY_COMPARE(Titles(), QStringList{"A"});
    WaitForJobs();
    const QString saved = folder_->filePath(QStringLiteral("out.txt"));
    dialogs_->files.push_back({saved});
    Trigger("acSaveVeri");
    const QString folder = QString::fromLatin1(QFile::encodeName(folder_->path()).toPercentEncoding("/"));
    const QStringList program{QCoreApplication::applicationName()};
    // A file that is not there is no file to come back to.
    QVERIFY(!AddToRecentlyUsed("/no/such/file.txt"));
    // Three entries in the order used, each naming only this program: the first name becomes UTF-8
    // escaped as M%C3%A4rz%2050%25, while the raw byte stays %FF.
    QCOMPARE(ListEntries(),
             (std::vector<TListEntry>{{"file://" + folder + "/M%C3%A4rz%2050%25.txt", program},
                                      {"file://" + folder + "/bad%FF.txt", program},
                                      {"file://" + folder + "/out.txt", program}}));
    // The file with the raw byte is removed by its byte name.
    std::remove(bytes.c_str());
}

void RecentTest::keepsOtherProgramsEntries_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("entriesAfter");
    QTest::addColumn<bool>("written");
    // Three foreign entries plus the new one make four; a list of 1000 stays at 1000 with the
    // oldest removed; a cut-off file is neither parsed nor overwritten.
    QTest::newRow("a few") << ForeignList(3) << 4 << true;
    QTest::newRow("full: the oldest goes") << ForeignList(1000) << 1000 << true;
    QTest::newRow("not a list: left alone") << QByteArray("<xbel version=\"1.0\"><bookm") << 0 << false;
}

void RecentTest::keepsOtherProgramsEntries()
{
    QFETCH(QByteArray, before);
    QFETCH(int, entriesAfter);
    QFETCH(bool, written);
    // Creates the list's folder so that the file can be written there.
    QDir().mkpath(QFileInfo(RecentlyUsedListPath()).path());
    QFile list(RecentlyUsedListPath());
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write(before) == before.size());
    list.close();
    const QString name = WriteFile("mine.txt", "A\r\n");
    QCOMPARE(
        AddToRecentlyUsed(QFile::encodeName(name).toStdString(), QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)),
        written);
    if (!written) {
        // The unparsable list must be left byte for byte as it was.
        QCOMPARE(ReadFile(RecentlyUsedListPath()), before);
        return;
    }
    const std::vector<TListEntry> entries = ListEntries();
    QCOMPARE(int(entries.size()), entriesAfter);
    QCOMPARE(entries.back().address, RecentlyUsedAddress(QFile::encodeName(name).toStdString()));
    // With 1000 entries before, entry 0 is dropped and entry 1 comes first; with 3, entry 0 stays
    // first.
    const TListEntry oldestKept{QStringLiteral("file:///other/%1.odt").arg(entriesAfter == 1000 ? 1 : 0),
                                {QStringLiteral("writer")}};
    QCOMPARE(entries.front(), oldestKept);
}

void RecentTest::opensWhereTheWindowWasLeft()
{
    Start();
    const QRect left(40, 30, 500, 320);
    window_->setGeometry(left);
    QTRY_COMPARE(window_->geometry(), left);
    // The geometry is stored and the window destroyed; the new window must not take the old place
    // on its own.
    RememberWindowGeometry(*window_);
    window_.reset();
    Start();
    QVERIFY(window_->geometry() != left);
    // It is restored while hidden, then shown, and QTRY_COMPARE waits for the window system to
    // place it.
    window_->hide();
    RestoreWindowGeometry(*window_);
    window_->show();
    QTRY_COMPARE(window_->geometry(), left);
}

QTEST_MAIN(RecentTest)
#include "tst_recent.moc"
