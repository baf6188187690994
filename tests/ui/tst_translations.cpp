#include "WindowFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The source texts lupdate collected from the window's code at build time.
QSet<QString> CollectedTexts()
{
    QFile file(QStringLiteral(QUORBEL_TS));
    QSet<QString> texts;
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("source"))
            texts << reader.readElementText();
        else
            reader.readNext();
    }
    return texts;
}

// A menu entry shows its key after a tab, a tool button's tip in brackets;
// both come from the key, not from a text to translate.
QString WithoutKey(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("(\\t.*| \\([^)]*\\))$")));
    return text;
}

// What the user sees or hears of a widget: its text, tip and accessible
// name and description.
QStringList TextsOf(const QWidget& widget)
{
    QStringList texts{widget.toolTip(), widget.accessibleName(), widget.accessibleDescription()};
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        texts << button->text();
    if (widget.isWindow())
        texts << widget.windowTitle();
    return texts;
}

// Qt's file dialogs bring their own texts, which Qt's translations cover.
bool InFileDialog(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (object->inherits("QFileDialog"))
            return true;
    }
    return false;
}

}  // namespace

// Every text of the window goes through tr(), so that lupdate finds it and
// a translation can replace it: a text that bypasses tr() is missing from
// what lupdate collected.
class TranslationsTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void lupdateFindsEveryText();
};

void TranslationsTest::lupdateFindsEveryText()
{
    const QSet<QString> collected = CollectedTexts();
    QVERIFY2(!collected.isEmpty(), QUORBEL_TS);
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n")});
    window_->findChild<QAction*>(QStringLiteral("acFind"))->trigger();
    Trigger("acColumnSources");
    QStringList shown;
    for (const QAction* action : window_->findChildren<QAction*>()) {
        // The recent loads' entries name files.
        if (action->parent()->objectName() != QLatin1String("mnRecentFiles") && !InFileDialog(action))
            shown << WithoutKey(action->text());
    }
    for (const QMenu* menu : window_->menuBar()->findChildren<QMenu*>())
        shown << menu->title();
    QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    widgets.removeAll(window_->findChild<QLabel*>(QStringLiteral("lbCurrentSource")));
    for (const QWidget* widget : widgets) {
        if (widget->isVisible() && !widget->inherits("QTableView") && !widget->inherits("QHeaderView")
            && !InFileDialog(widget))
            shown << TextsOf(*widget);
    }
    // Texts without words, such as "?" and "×", need no translation.
    for (const QString& text : shown) {
        if (text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            QVERIFY2(collected.contains(text) || collected.contains(WithoutKey(text)), qPrintable(text));
    }
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
