/*
 * Common base of the Find and Filter bars: it builds the text field and the two option boxes,
 * names every part from TNames and makes the close button. A subclass makes its own buttons
 * through Button and then calls Lay to place them all. Close hides the bar and emits closed,
 * reached both by the button and by a plain Esc.
 */
#include "windows/TableBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TTableBar::TTableBar(const TNames& names, QWidget* parent)
    : QWidget(parent), edText_(new QLineEdit(this)), cbMatchCase_(new QCheckBox(tr("Match &case"), this)),
      cbWholeCell_(new QCheckBox(tr("&Whole cell"), this))
{
    setObjectName(QLatin1String(names.bar));
    edText_->setObjectName(QLatin1String(names.text));
    edText_->setClearButtonEnabled(true);
    cbMatchCase_->setObjectName(QLatin1String(names.matchCase));
    cbWholeCell_->setObjectName(QLatin1String(names.wholeCell));
    // Alt+C and Alt+W toggle them and leave the keys in the text field, so
    // that Enter still does what the bar does.
    for (QCheckBox* option : {cbMatchCase_, cbWholeCell_})
        option->setFocusPolicy(Qt::NoFocus);
    // Made here, before any subclass widgets, so that Lay can put it last.
    btClose_ = Button(names.close, QStringLiteral("\u00D7"), tr("Close"));
    connect(btClose_, &QToolButton::clicked, this, &TTableBar::Close);
}

QToolButton* TTableBar::Button(const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

void TTableBar::Lay(const QString& caption, std::initializer_list<QWidget*> before,
                    std::initializer_list<QWidget*> after)
{
    // The layout belongs to the bar itself, so Lay is meant to run once per bar.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(caption, this));
    for (QWidget* widget : before)
        layout->addWidget(widget);
    layout->addWidget(edText_, 1);
    layout->addWidget(cbMatchCase_);
    layout->addWidget(cbWholeCell_);
    for (QWidget* widget : after)
        layout->addWidget(widget);
    layout->addWidget(btClose_);
}

void TTableBar::Close()
{
    // The bar is already hidden when closed is emitted.
    hide();
    emit closed();
}

// Esc that no running job took closes the bar.
void TTableBar::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc closes the bar; Esc with a modifier, and every other key, go on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        Close();
    else
        QWidget::keyPressEvent(event);
}

void TTableBar::Open()
{
    show();
    edText_->setFocus(Qt::ShortcutFocusReason);
    edText_->selectAll();
}

QString TTableBar::Wanted() const { return edText_->text(); }

bool TTableBar::MatchCase() const { return cbMatchCase_->isChecked(); }

bool TTableBar::WholeCell() const { return cbWholeCell_->isChecked(); }
