// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <new>

// Leaves new elements of a trivial type unset: an array that threads are about to fill is not
// cleared by one thread first, which for a million rows or keys took as long as the filling,
// and its pages are first touched by the threads that fill them.
template <class T> struct UnsetAllocator : std::allocator<T> {
    UnsetAllocator() = default;
    template <class U> explicit UnsetAllocator(const UnsetAllocator<U>&) {}
    template <class U> void construct(U* at) { ::new (static_cast<void*>(at)) U; }
};
