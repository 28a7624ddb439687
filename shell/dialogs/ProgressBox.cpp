// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ProgressBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <limits>
#include <thread>

namespace {

constexpr int kPollMs = 15;
constexpr int kSteps = 1000;

} // namespace

// The worker thread and this one share only the four atomics below. The worker reports into done
// and total and sets finished, while this thread sets cancelled and alone touches the widgets.
void RunWithProgressBox(QWidget* owner, const QString& label, const Work& work) {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work([&](std::size_t doneNow, std::size_t totalNow) {
            done = doneNow;
            total = totalNow;
            // Cancelling is cooperative: the work learns of it only from the result of its next
            // report.
            return !cancelled;
        });
        // This does not wake the event loop. The poll timer notices the flag at a later tick, so
        // the call may return about kPollMs after the work ends.
        finished = true;
    });

    QProgressDialog box(label, QCoreApplication::translate("ProgressBox", "Отмена"), 0, kSteps,
                        owner);
    box.setWindowTitle(owner != nullptr ? owner->window()->windowTitle() : QString());
    box.setWindowModality(Qt::WindowModal);
    // Shown here, at the delay, and not by its own guess of the time left.
    box.setMinimumDuration(std::numeric_limits<int>::max());
    box.setAutoClose(false);
    box.setAutoReset(false);
    QObject::connect(&box, &QProgressDialog::canceled, [&] { cancelled = true; });

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool wantBox = !cancelled && clock.elapsed() >= kProgressDelayMs;
        // The loop's event filter is fixed when exec starts, so a change of visibility has to
        // leave the loop and enter it again.
        if (finished || wantBox != box.isVisible()) {
            loop.quit();
            return;
        }
        const std::size_t all = total;
        // A total of 0 means nothing has been reported yet and would divide by zero. With 1 done
        // of 4 the bar stands at 250 of kSteps.
        if (box.isVisible() && all > 0) {
            box.setValue(static_cast<int>(static_cast<double>(done) / all * kSteps));
        }
    });
    poll.start();
    while (!finished) {
        const bool wantBox = !cancelled && clock.elapsed() >= kProgressDelayMs;
        if (wantBox && !box.isVisible()) {
            box.show();
        } else if (!wantBox && box.isVisible()) {
            box.hide();
        }
        loop.exec(box.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
}
