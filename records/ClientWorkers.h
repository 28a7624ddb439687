// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

// How many threads one job may use: the processors this process is allowed to run on.
int WorkerCount();

// Runs job(0) to job(count - 1) at once on the calling thread and a pool of threads kept for the
// whole program; returns when all have finished.
void RunInParallel(int count, const std::function<void(int)>& job);

// Splits [0, size) into count nearly equal parts and runs job(part, begin, end) for each at once.
void ForEachPart(std::size_t size, int count,
                 const std::function<void(int, std::size_t, std::size_t)>& job);
