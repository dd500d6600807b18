#include "platform/Resources.h"

#include <QtGlobal>

static void InitResourcesOnce()
{
    Q_INIT_RESOURCE(resources);
}

void EnsureResources()
{
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}
