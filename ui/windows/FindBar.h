#pragma once

#include "windows/TableBar.h"

// The bar in which the user says what to find. Enter and F3 ask for the
// next match, Shift+F3 for the one before; the search itself is the
// window's.
class TFindBar : public TTableBar {
    Q_OBJECT

public:
    explicit TFindBar(QWidget* parent = nullptr);

signals:
    void findRequested(bool forward);
};
