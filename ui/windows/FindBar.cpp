#include "windows/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton* Button(QWidget& bar, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TFindBar::TFindBar(QWidget* parent)
    : QWidget(parent), edFind_(new QLineEdit(this)), cbMatchCase_(new QCheckBox(tr("Match &case"), this)),
      cbWholeCell_(new QCheckBox(tr("&Whole cell"), this))
{
    setObjectName(QStringLiteral("FindBar"));
    edFind_->setObjectName(QStringLiteral("edFind"));
    edFind_->setClearButtonEnabled(true);
    setAccessibleName(tr("Find bar"));
    edFind_->setAccessibleName(tr("Find"));
    edFind_->setAccessibleDescription(tr("The text to find in the table's cells"));
    cbMatchCase_->setObjectName(QStringLiteral("cbMatchCase"));
    cbWholeCell_->setObjectName(QStringLiteral("cbWholeCell"));
    // Alt+C and Alt+W toggle them and leave the keys in the text field, so
    // that Enter still searches.
    for (QCheckBox* option : {cbMatchCase_, cbWholeCell_})
        option->setFocusPolicy(Qt::NoFocus);
    QToolButton* next = Button(*this, "btFindNext", tr("Next"), tr("Next match (F3)"));
    QToolButton* previous =
        Button(*this, "btFindPrevious", tr("Previous"), tr("Previous match (Shift+F3)"));
    QToolButton* close = Button(*this, "btCloseFind", QStringLiteral("\u00D7"), tr("Close"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(tr("Find:"), this));
    layout->addWidget(edFind_, 1);
    for (QWidget* widget : {static_cast<QWidget*>(cbMatchCase_), static_cast<QWidget*>(cbWholeCell_),
                            static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                            static_cast<QWidget*>(close)})
        layout->addWidget(widget);
    connect(edFind_, &QLineEdit::returnPressed, this, [this] { emit findRequested(true); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(true); });
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(false); });
    connect(close, &QToolButton::clicked, this, &TFindBar::Close);
}

void TFindBar::Close()
{
    hide();
    emit closed();
}

// Esc that no running search took closes the bar.
void TFindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        Close();
    else
        QWidget::keyPressEvent(event);
}

void TFindBar::Open()
{
    show();
    edFind_->setFocus(Qt::ShortcutFocusReason);
    edFind_->selectAll();
}

QString TFindBar::Wanted() const
{
    return edFind_->text();
}

bool TFindBar::MatchCase() const
{
    return cbMatchCase_->isChecked();
}

bool TFindBar::WholeCell() const
{
    return cbWholeCell_->isChecked();
}
