#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// How many threads one job may use: the processors this process is allowed to run on.
int WorkerCount();

// Runs job(0) to job(count - 1) at once, one on the calling thread and each other on a thread of
// its own; returns when all have finished.
void RunInParallel(int count, const std::function<void(int)>& job);

// Splits [0, size) into count nearly equal parts and runs job(part, begin, end) for each at once.
void ForEachPart(std::size_t size, int count,
                 const std::function<void(int, std::size_t, std::size_t)>& job);

namespace workers_detail {

// How many of the first k items of the stable merge of a and b come from a.
template <typename T, typename Less>
std::size_t FromFirst(const T* a, std::size_t aSize, const T* b, std::size_t bSize, std::size_t k,
                      Less less) {
    std::size_t low = k > bSize ? k - bSize : 0;
    std::size_t high = std::min(k, aSize);
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (less(b[k - mid - 1], a[mid])) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

} // namespace workers_detail

// A stable sort on up to threads threads: parts sorted at once, then merged pairwise, each merge
// itself split among the threads. The result is that of std::stable_sort whatever the count.
template <typename T, typename Less>
void ParallelStableSort(std::vector<T>& items, int threads, Less less) {
    const std::size_t size = items.size();
    const int parts = static_cast<int>(std::clamp<std::size_t>(size / 4096, 1, threads));
    if (parts == 1) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(parts + 1);
    for (int i = 0; i <= parts; ++i) {
        bounds[i] = size * static_cast<std::size_t>(i) / static_cast<std::size_t>(parts);
    }
    RunInParallel(parts, [&](int i) {
        std::stable_sort(items.begin() + bounds[i], items.begin() + bounds[i + 1], less);
    });
    std::vector<T> scratch(size);
    std::vector<T>* from = &items;
    std::vector<T>* to = &scratch;
    for (int width = 1; width < parts; width *= 2) {
        struct Task {
            std::size_t begin, middle, end, outBegin, outEnd;
        };
        std::vector<Task> tasks;
        for (int left = 0; left < parts; left += 2 * width) {
            const std::size_t begin = bounds[left];
            const std::size_t middle = bounds[std::min(left + width, parts)];
            const std::size_t end = bounds[std::min(left + 2 * width, parts)];
            const std::size_t slices = std::max(1, threads * 2 * width / parts);
            for (std::size_t s = 0; s < slices; ++s) {
                tasks.push_back({begin, middle, end, begin + (end - begin) * s / slices,
                                 begin + (end - begin) * (s + 1) / slices});
            }
        }
        const T* source = from->data();
        T* target = to->data();
        RunInParallel(static_cast<int>(tasks.size()), [&](int t) {
            const Task& task = tasks[t];
            const T* a = source + task.begin;
            const T* b = source + task.middle;
            const std::size_t aSize = task.middle - task.begin;
            const std::size_t bSize = task.end - task.middle;
            const std::size_t firstA = workers_detail::FromFirst(
                a, aSize, b, bSize, task.outBegin - task.begin, less);
            const std::size_t lastA =
                workers_detail::FromFirst(a, aSize, b, bSize, task.outEnd - task.begin, less);
            const std::size_t firstB = task.outBegin - task.begin - firstA;
            const std::size_t lastB = task.outEnd - task.begin - lastA;
            std::merge(a + firstA, a + lastA, b + firstB, b + lastB, target + task.outBegin, less);
        });
        std::swap(from, to);
    }
    if (from != &items) {
        items.swap(scratch);
    }
}
