// SPDX-License-Identifier: MIT
// Work that takes longer than a blink, beside the window: one thread, its
// progress and a cancel. The work never touches a widget; what it reports
// reaches the window's thread as signals.
#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "ui/job_failure.h"

namespace orbelune::ui {

class BackgroundJob : public QObject {
    Q_OBJECT

public:
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    using Work = std::function<void(const Progress& progress, const std::atomic<bool>& cancel)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels the work and waits for it: the window it reports to is going.
    ~BackgroundJob() override;

    bool running() const { return running_; }
    // Starts the work unless some is running. A MIDI or library error thrown
    // by the work ends it as that failure; any other exception as one no
    // routine foresaw, with its words.
    [[nodiscard]] bool start(Work work);
    void cancel() { cancel_ = true; }
    // Cancels and waits until the work has stopped; finished still comes.
    void stop();
    // Runs on the window's thread, after what was reported before it.
    void post(std::function<void()> onWindowThread);

    // Progress as last reported, readable from any thread.
    std::size_t done() const { return done_; }
    std::size_t total() const { return total_; }

signals:
    void progressed(std::size_t done, std::size_t total);
    // With no failure when the work ended by itself or was cancelled.
    void finished(const JobEnd& end);

private:
    void join();

    std::thread thread_;
    std::atomic<bool> cancel_ = false;
    std::atomic<std::size_t> done_ = 0;
    std::atomic<std::size_t> total_ = 0;
    bool running_ = false;
};

}  // namespace orbelune::ui
