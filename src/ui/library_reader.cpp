// SPDX-License-Identifier: MIT
#include "ui/library_reader.h"

namespace orbelune::ui {

// Answers requests for pages and counts of the library on a thread of its own. askPage and
// askCount each fill a single slot under the mutex and wake work(), which takes one request at a
// time and runs it with the lock released, so that the window can go on asking. A new request
// replaces one of its kind still waiting, so of a quick run of queries only the latest waiting one
// is read. The callbacks run on this thread, and their receiver has to move the results to its
// own.
LibraryReader::LibraryReader(std::filesystem::path libraryFile, Deliveries deliveries)
    : file_(std::move(libraryFile)), deliveries_(std::move(deliveries)), thread_([this] { work(); }) {}

// Waits for the request under way to finish; requests still in the slots are dropped.
LibraryReader::~LibraryReader() {
    {
        // Set under the lock, or a thread that has just tested the condition could fall asleep
        // after the wake-up and never stop.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    thread_.join();
}

void LibraryReader::askPage(std::uint64_t generation, const library::ProgramQuery& query, std::size_t offset,
                            std::size_t limit) {
    {
        const std::lock_guard lock(mutex_);
        page_ = Request{generation, query, offset, limit};
    }
    asked_.notify_all();
}

void LibraryReader::askCount(std::uint64_t generation, const library::ProgramQuery& query) {
    {
        const std::lock_guard lock(mutex_);
        count_ = Request{generation, query, 0, 0};
    }
    asked_.notify_all();
}

// Opened at the first request, and again after a failure: a library made
// since by the window's first add is then found.
library::Library* LibraryReader::library(std::uint64_t generation) {
    if (library_) return library_.get();
    try {
        library_ = std::make_unique<library::Library>(file_, library::Access::ReadOnly);
    } catch (const std::exception& error) {
        // The null returned after this tells work() to skip the request, which has then been
        // answered by the failure.
        deliveries_.failure(generation, error.what());
    }
    return library_.get();
}

void LibraryReader::work() {
    for (;;) {
        Request request;
        bool counting = false;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested before sleeping, so a request made while the thread was busy
            // is not missed.
            asked_.wait(lock, [this] { return stopping_ || page_ || count_; });
            if (stopping_) return;
            // The rows first: they are what the user waits to see.
            counting = !page_;
            request = counting ? *count_ : *page_;
            (counting ? count_ : page_).reset();
        }
        library::Library* index = library(request.generation);
        // The request has already left its slot: the loop waits for the next one and does not
        // retry.
        if (!index) continue;
        try {
            if (counting) {
                deliveries_.count(request.generation, index->count(request.query));
            } else {
                deliveries_.page(request.generation, request.offset,
                                 index->page(request.query, request.offset, request.limit));
            }
        } catch (const std::exception& error) {
            library_.reset();
            deliveries_.failure(request.generation, error.what());
        }
    }
}

}  // namespace orbelune::ui
