#pragma once

#include <QIcon>

// The images live in this static library; whatever shows them calls this
// first, which also keeps the linker from dropping them.
void UseResources();

// The program icon with every size drawn for it, so that title bars, task
// bars and switchers each pick a picture made for their size.
QIcon ProgramIcon();

// A command's image, drawn for the toolbar at scale factors 1 and 2, so that
// neither shows a blurred, scaled picture.
QIcon CommandIcon(const QString& name);
