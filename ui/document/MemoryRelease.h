#pragma once

#include <memory>
#include <utility>

// Hands `owner` to a thread of the program's own that destroys what it
// holds, one after the other.
void DestroyAside(std::shared_ptr<const void> owner);

// Destroys `value` on that thread: handing a few hundred megabytes back to
// the system takes the kernel milliseconds a hundred megabytes, which the
// window's thread should spend answering the user.
template <typename T>
void ReleaseAside(T value)
{
    DestroyAside(std::make_shared<const T>(std::move(value)));
}
