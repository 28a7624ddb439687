// SPDX-License-Identifier: GPL-3.0-or-later
// What the client file lock adds to every qdo command: open, flock, the same-file check, close.
#include "ClientFileLock.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class LockedFile : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        char folder[] = "/tmp/lock-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            std::abort();
        }
        m_folder = folder;
        m_path = m_folder + "/a.qdo";
        std::ofstream(m_path, std::ios::binary) << std::string(4 + 144 * 100, '\0');
    }
    void TearDown(const benchmark::State&) override {
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }

protected:
    void LockAndUnlock(benchmark::State& state, LockMode mode) {
        for (auto _ : state) {
            ClientFileLock lock;
            // The lock dropped by the previous round can still be held for an instant after its
            // close; a short wait rides that out, and the median shows the usual round.
            if (lock.Lock(m_path, mode, std::chrono::milliseconds(1000))) {
                std::abort();
            }
        }
    }

private:
    std::string m_folder;
    std::string m_path;
};

BENCHMARK_F(LockedFile, Shared)(benchmark::State& state) {
    LockAndUnlock(state, LockMode::Shared);
}

BENCHMARK_F(LockedFile, Exclusive)(benchmark::State& state) {
    LockAndUnlock(state, LockMode::Exclusive);
}

} // namespace

BENCHMARK_MAIN();
