// SPDX-License-Identifier: MIT
#include "ui/background_job.h"

#include <exception>

namespace orbelune::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    cancel_ = true;
    join();
}

bool BackgroundJob::start(Work work) {
    if (running_) return false;
    // Assigning to a std::thread that is still joinable ends the program, so whatever thread is
    // left is joined before a new one takes its place.
    join();
    running_ = true;
    cancel_ = false;
    done_ = 0;
    total_ = 0;
    thread_ = std::thread([this, work = std::move(work)] {
        JobEnd end;
        try {
            work(
                [this](std::size_t done, std::size_t total) {
                    done_ = done;
                    total_ = total;
                    QMetaObject::invokeMethod(this, [this, done, total] { emit progressed(done, total); });
                },
                cancel_);
        } catch (const midi::MidiError& error) {
            end.failure = JobFailure{error.failure()};
        } catch (const library::LibraryError& error) {
            end.failure = JobFailure{error.failure()};
        } catch (const std::exception& error) {
            end.failure = JobFailure{reason::Unforeseen{error.what()}};
        }
        // Posted from the worker, this runs on the object's own thread, behind the progress calls
        // posted before it, so finished is the last signal of a run. If stop() has joined already,
        // the join here does nothing. running_ falls before the signal, so a slot of finished may
        // start the next job.
        QMetaObject::invokeMethod(this, [this, end = std::move(end)] {
            join();
            running_ = false;
            emit finished(end);
        });
    });
    return true;
}

void BackgroundJob::stop() {
    cancel_ = true;
    join();
}

void BackgroundJob::post(std::function<void()> onWindowThread) {
    QMetaObject::invokeMethod(this, std::move(onWindowThread));
}

void BackgroundJob::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace orbelune::ui
