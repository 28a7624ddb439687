// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileMapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// The mappings the handler looks after. A fixed table of atomics: the handler may take no lock
// and allocate nothing.
struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> shrank{false};
};
std::array<Slot, 64> g_slots;
struct sigaction g_previous {};
std::once_flag g_installed;

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (begin == 0 || address < begin || address >= end) {
            continue;
        }
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t page = address & ~(pageSize - 1);
        // mmap is a plain system call on Linux, safe here as in any handler that maps.
        if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            slot.shrank.store(true);
            return; // the read is made again, and finds zeros
        }
    }
    // Not one of ours: whoever handled the signal before does, or it kills the program as ever.
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &fatal, nullptr);
}

void InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

} // namespace

FileMapping::~FileMapping() {
    const int error = errno; // the caller may still report a failed write
    if (m_slot >= 0) {
        g_slots[m_slot].end.store(0);
        g_slots[m_slot].begin.store(0);
    }
    if (m_data != nullptr) {
        munmap(m_data, m_size);
    }
    errno = error;
}

int FileMapping::Map(int fd, std::size_t size, bool populate) {
    if (size == 0) {
        return 0;
    }
    std::call_once(g_installed, InstallHandler);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (data == MAP_FAILED) {
        return errno;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        std::uintptr_t free = 0;
        if (g_slots[i].begin.compare_exchange_strong(free, begin)) {
            g_slots[i].shrank.store(false);
            g_slots[i].end.store(begin + size);
            m_slot = static_cast<int>(i);
            m_shrank = &g_slots[i].shrank;
            m_data = data;
            m_size = size;
            if (!populate) {
                madvise(data, size, MADV_SEQUENTIAL);
            }
            return 0;
        }
    }
    munmap(data, size);
    return EMFILE;
}

int FileBytes::Load(int fd, bool populate) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        m_mapping.Map(fd, static_cast<std::size_t>(info.st_size), populate) == 0) {
        m_mapped = true;
        return 0;
    }
    return m_read.Read(fd);
}
