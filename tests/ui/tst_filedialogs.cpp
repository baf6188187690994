#include "WindowFixture.h"
#include "desktop/FileNameField.h"
#include "files/Errors.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>

// The open and save dialogs: how they are set up, what a person types and
// clicks in the open one, and that cancelling either changes nothing.
class FileDialogsTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void setsUpFileDialogs();
    void loadsEveryNameChosenInOpenDialog_data();
    void loadsEveryNameChosenInOpenDialog();
    void changesNothingWhenDialogsAreCancelled();
};

namespace {

QAbstractItemView* ShownFileList(const QFileDialog& dialog)
{
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->isVisible()
            && (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView")))
            return view;
    }
    return nullptr;
}

int FileRows(const QFileDialog& dialog)
{
    const QAbstractItemView* view = ShownFileList(dialog);
    return view ? view->model()->rowCount(view->rootIndex()) : 0;
}

// Clicks a file's row in the dialog's list, with Ctrl to add it to the rows
// already selected.
void ClickFile(const QFileDialog& dialog, const QString& name, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView* view = ShownFileList(dialog);
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(found.front()).center());
}

// What a person does in the open dialog: text is typed key by key into the
// file-name field, where a click puts the caret at the end; <Enter> presses
// Enter there; <name> clicks a file's row in the list, <+name> Ctrl-clicks it.
void ActInOpenDialog(QFileDialog& dialog, const QString& steps)
{
    QLineEdit* field = FileNameField(dialog);
    static const QRegularExpression step(QStringLiteral("<Enter>|<(\\+?)([^>]+)>|[^<]+"));
    for (const QRegularExpressionMatch& match : step.globalMatch(steps)) {
        if (match.captured() == QLatin1String("<Enter>")) {
            QTest::keyClick(field, Qt::Key_Return);
        } else if (match.capturedLength(2) > 0) {
            ClickFile(dialog, match.captured(2), match.capturedLength(1) > 0 ? Qt::ControlModifier : Qt::NoModifier);
        } else {
            if (!field->hasFocus())
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
            QTest::keyClicks(field, match.captured(), Qt::NoModifier, 5);
        }
        if (!dialog.isVisible())
            return;
    }
}

}  // namespace

void FileDialogsTest::setsUpFileDialogs()
{
    Start();
    const auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    QVERIFY(open);
    QCOMPARE(open->nameFilters(),
             (QStringList{QStringLiteral("Text files (*.txt)"),
                          QStringLiteral("Compressed text files (*.gz *.zst *.xz *.bz2)"),
                          QStringLiteral("All files (*)")}));
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    const auto* save = window_->findChild<QFileDialog*>(QStringLiteral("dlgSaveCasys"));
    QVERIFY(save);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(save->defaultSuffix().isEmpty());
    QCOMPARE(save->nameFilters(),
             (QStringList{QStringLiteral("All files (*)"), QStringLiteral("Tab-separated, gzip (*.gz)"),
                          QStringLiteral("Tab-separated, zstd (*.zst)")}));
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
}

void FileDialogsTest::loadsEveryNameChosenInOpenDialog_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("chosen");  // in the data folder
    QTest::addColumn<QStringList>("read");    // the rows of the table, top to bottom
    QTest::addColumn<QString>("error");       // %1 the data folder, %2 the system's reason
    const QString missing = QStringLiteral("Datei %1/nothere.txt kann nicht ge\u00F6ffnet werden. %2.");
    QTest::newRow("missing last") << R"("b.txt" "nothere.txt"<Enter>)" << QStringList{"b.txt", "nothere.txt"}
                                  << QStringList{} << missing;
    QTest::newRow("missing first") << R"("nothere.txt" "a.txt"<Enter>)" << QStringList{"nothere.txt", "a.txt"}
                                   << QStringList{"a"} << missing;
    QTest::newRow("outside the filter") << R"("notxt.csv" "a.txt"<Enter>)" << QStringList{"notxt.csv", "a.txt"}
                                        << QStringList{"a", "csv"} << QString();
    QTest::newRow("hidden") << R"(".hidden.txt" "a.txt"<Enter>)" << QStringList{".hidden.txt", "a.txt"}
                            << QStringList{"a", "hidden"} << QString();
    QTest::newRow("repeated apart") << R"("a.txt" "b.txt" "a.txt"<Enter>)" << QStringList{"a.txt", "b.txt", "a.txt"}
                                    << QStringList{"a", "b", "a"} << QString();
    QTest::newRow("repeated at once") << R"("b.txt" "b.txt"<Enter>)" << QStringList{"b.txt", "b.txt"}
                                      << QStringList{"b", "b"} << QString();
    QTest::newRow("full paths") << R"("%1/a.txt" "%1/a.txt" "%1/a.txt"<Enter>)"
                                << QStringList{"a.txt", "a.txt", "a.txt"} << QStringList{"a", "a", "a"} << QString();
    QTest::newRow("clicked, then typed") << R"(<a.txt><+c.txt> "nothere.txt"<Enter>)"
                                         << QStringList{"a.txt", "c.txt", "nothere.txt"} << QStringList{} << missing;
    QTest::newRow("empty file") << R"("f1.txt" "empty.txt"<Enter>)" << QStringList{"f1.txt", "empty.txt"}
                                << QStringList{}
                                << QStringLiteral("File %1/empty.txt: Listenindex \u00FCberschreitet das Maximum (0)");
    QTest::newRow("quote left open") << R"("a.txt" "c.txt<Enter>)" << QStringList{"a.txt", "c.txt"}
                                     << QStringList{"c", "a"} << QString();
    QTest::newRow("into a folder first") << R"(../sub<Enter>d.txt<Enter>)" << QStringList{"../sub/d.txt"}
                                         << QStringList{"d"} << QString();
}

// Through the real dialog, typed and clicked as a person would, who came to
// the data folder from its parent. The data folder is the fourth row of its
// parent, as empty.txt is of the data folder: the dialog's own selection
// once mixed the two up.
void FileDialogsTest::loadsEveryNameChosenInOpenDialog()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, read);
    QFETCH(QString, error);
    const QDir parent(folder_->path());
    for (const char* name : {"d0", "d1", "d2", "data", "sub"})
        QVERIFY(parent.mkdir(name));
    const QString data = parent.filePath("data");
    for (const char* name : {"a", "b", "c", "f1"})
        WriteFile(QStringLiteral("data/%1.txt").arg(name), QByteArray("V\r\n") + name + "\r\n");
    WriteFile("data/empty.txt", "");
    WriteFile("data/notxt.csv", "V\r\ncsv\r\n");
    WriteFile("data/.hidden.txt", "V\r\nhidden\r\n");
    WriteFile("sub/d.txt", "V\r\nd\r\n");
    Start();
    dialogs_->realFileDialogs = true;
    auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    open->setDirectory(parent.path());
    ActWhenShown<QFileDialog>([&](QFileDialog& dialog) {
        // A step that fails leaves the dialog open; the test goes on to fail
        // instead of waiting for a person.
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        QTRY_COMPARE(FileRows(dialog), 5);
        dialog.setDirectory(data);
        QTRY_COMPARE(FileRows(dialog), 5);
        ActInOpenDialog(dialog, QString(steps).replace(QLatin1String("%1"), data));
    });
    Trigger("acLoadVeri");

    QStringList paths;
    for (const QString& name : chosen)
        paths << QDir::cleanPath(data + QLatin1Char('/') + name);
    QCOMPARE(dialogs_->chosen, std::vector<QStringList>{paths});
    QTRY_COMPARE(FirstColumn(), read);
    QStringList errors;
    for (const TScriptedDialogs::TBoxSeen& box : dialogs_->boxes)
        errors << box.text;
    const QString reason = QString::fromStdString(quorbel::SystemErrorText(ENOENT));
    error.replace(QLatin1String("%1"), data).replace(QLatin1String("%2"), reason);
    QCOMPARE(errors, error.isEmpty() ? QStringList{} : QStringList{error});
    // Its completion list went with the dialog.
    QVERIFY(!FileNameField(*open)->completer()->popup()->isVisible());
}

void FileDialogsTest::changesNothingWhenDialogsAreCancelled()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    dialogs_->files = {{}, {}};
    Trigger("acLoadVeri");
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->fileDialogs, (std::vector<QString>{"dlgOpenCasys", "dlgOpenCasys", "dlgSaveCasys"}));
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(Titles(), QStringList{"A"});
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"table.txt"});
}

QTEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
