#include "BenchKeep.h"

#include <vector>

namespace {
std::vector<std::shared_ptr<void>>& KeptObjects()
{
    static std::vector<std::shared_ptr<void>> objects;
    return objects;
}
} // namespace

void KeepUntilExit(std::shared_ptr<void> object)
{
    KeptObjects().push_back(std::move(object));
}

void ReleaseKept()
{
    auto& objects = KeptObjects();
    // Newest first, as statics would go.
    while (!objects.empty())
        objects.pop_back();
}
