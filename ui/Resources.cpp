#include "Resources.h"

#include <QtGlobal>

void UseResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(quorbel);
        return true;
    }();
    Q_UNUSED(registered)
}
