// Objects a benchmark keeps between its runs (windows, prepared documents). Function-local
// statics would be destroyed after main's application object, and a widget outliving it
// crashes at exit; the benchmark program frees everything kept here before it returns.

#pragma once

#include <memory>
#include <utility>

void KeepUntilExit(std::shared_ptr<void> object);
void ReleaseKept();

// Makes a T once per benchmark program and keeps it until ReleaseKept.
template <class T, class... Args>
T& Kept(T*& slot, Args&&... args)
{
    if (!slot) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        slot = object.get();
        KeepUntilExit(std::shared_ptr<void>(object, object.get()));
    }
    return *slot;
}
