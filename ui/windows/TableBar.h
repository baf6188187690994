#pragma once

#include <QWidget>

#include <initializer_list>

class QCheckBox;
class QLineEdit;
class QToolButton;

// A bar under the table in which the user says what to look for: a text,
// matched as Match case and Whole cell say, between a caption and widgets
// of the bar's own; a button at its end and Esc close it. The Find and
// Filter bars are these.
class TTableBar : public QWidget {
    Q_OBJECT

public:
    // Shows the bar with the text selected, for typing over.
    void Open();
    QString Wanted() const;
    bool MatchCase() const;
    bool WholeCell() const;

signals:
    void closed();

protected:
    // The object names of the bar and its parts.
    struct TNames {
        const char* bar;
        const char* text;
        const char* matchCase;
        const char* wholeCell;
        const char* close;
    };
    TTableBar(const TNames& names, QWidget* parent);

    QLineEdit& Text() const { return *edText_; }
    QToolButton* Button(const char* name, const QString& text, const QString& tip);
    // Lays the bar out: its caption, `before`, the text and its options,
    // `after`, and the close button.
    void Lay(const QString& caption, std::initializer_list<QWidget*> before, std::initializer_list<QWidget*> after);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Close();

    QLineEdit* edText_;
    QCheckBox* cbMatchCase_;
    QCheckBox* cbWholeCell_;
    QToolButton* btClose_;
};
