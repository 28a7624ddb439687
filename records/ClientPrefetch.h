// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A hint that memory is about to be read. After a sort the rows' texts lie in no particular
// order, and fetching them one cache miss at a time costs more than the work done on them.
inline void Prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
