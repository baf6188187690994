#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

// The bar above the status bar in which the user says what to find. Enter
// and F3 ask for the next match, Shift+F3 for the one before; the search
// itself is the window's.
class TFindBar : public QWidget {
    Q_OBJECT

public:
    explicit TFindBar(QWidget* parent = nullptr);

    // Shows the bar with the text to find selected, for typing over.
    void Open();
    QString Wanted() const;
    bool MatchCase() const;
    bool WholeCell() const;

signals:
    void findRequested(bool forward);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Close();

    QLineEdit* edFind_;
    QCheckBox* cbMatchCase_;
    QCheckBox* cbWholeCell_;
};
