// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Threads started once and kept: a load or a store runs dozens of rounds, and starting threads
// for each cost more (stacks mapped and unmapped, every processor interrupted) than the work.
class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    void Run(int count, const std::function<void(int)>& job) {
        // A job that itself asks for parallel work does it alone: its workers are busy.
        if (count <= 1 || t_inWorker) {
            for (int i = 0; i < count; ++i) {
                job(i);
            }
            return;
        }
        std::lock_guard run(m_runMutex);
        {
            std::lock_guard lock(m_mutex);
            m_job = &job;
            m_next = 0;
            m_count = count;
            m_running = 0;
        }
        m_wake.notify_all();
        // The caller works too, so the job finishes even with no threads to be had.
        std::unique_lock lock(m_mutex);
        TakeTasks(lock);
        m_done.wait(lock, [&] { return m_running == 0; });
        m_job = nullptr;
    }

    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

private:
    Pool() {
        const int workers = WorkerCount() - 1;
        for (int i = 0; i < workers; ++i) {
            try {
                m_threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void TakeTasks(std::unique_lock<std::mutex>& lock) {
        while (m_job && m_next < m_count) {
            const int task = m_next++;
            ++m_running;
            const std::function<void(int)>& job = *m_job;
            lock.unlock();
            job(task);
            lock.lock();
            if (--m_running == 0 && m_next >= m_count) {
                m_done.notify_all();
            }
        }
    }

    void Work() {
        t_inWorker = true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || (m_job && m_next < m_count); });
            if (m_stop) {
                return;
            }
            TakeTasks(lock);
        }
    }

    static thread_local bool t_inWorker;
    std::mutex m_runMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_job = nullptr;
    int m_next = 0;
    int m_count = 0;
    int m_running = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

thread_local bool Pool::t_inWorker = false;

} // namespace

int WorkerCount() {
    // Asked once: every load and store asks, and a fuzzer runs thousands of them a second.
    static const int count = [] {
#if defined(__linux__)
        // Under taskset or a container's limit only some processors are ours; more threads
        // than those would only take turns.
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            return std::max(1, CPU_COUNT(&set));
        }
#endif
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return count;
}

void RunInParallel(int count, const std::function<void(int)>& job) {
    if (count == 1) {
        job(0); // small tables never start the pool
        return;
    }
    Pool::Instance().Run(count, job);
}

void ForEachPart(std::size_t size, int count,
                 const std::function<void(int, std::size_t, std::size_t)>& job) {
    const auto parts = static_cast<std::size_t>(std::max(1, count));
    RunInParallel(static_cast<int>(parts), [&](int i) {
        const auto part = static_cast<std::size_t>(i);
        job(i, size * part / parts, size * (part + 1) / parts);
    });
}
