#include "ClientWorkers.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

int WorkerCount() {
#if defined(__linux__)
    // Under taskset or a container's limit only some processors are ours; more threads than
    // those would only take turns.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void RunInParallel(int count, const std::function<void(int)>& job) {
    std::vector<std::thread> threads;
    threads.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
    for (int i = 1; i < count; ++i) {
        try {
            threads.emplace_back(job, i);
        } catch (const std::system_error&) {
            job(i); // no thread to be had: the work gets done all the same, only later
        }
    }
    if (count > 0) {
        job(0);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void ForEachPart(std::size_t size, int count,
                 const std::function<void(int, std::size_t, std::size_t)>& job) {
    const auto parts = static_cast<std::size_t>(std::max(1, count));
    RunInParallel(static_cast<int>(parts), [&](int i) {
        const auto part = static_cast<std::size_t>(i);
        job(i, size * part / parts, size * (part + 1) / parts);
    });
}
