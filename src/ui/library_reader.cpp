// SPDX-License-Identifier: MIT
#include "ui/library_reader.h"

namespace orbelune::ui {

// Runs library reads one after another on a single thread with one read-only connection. The ask
// functions leave a request in one of three slots under mutex_ and wake work(), which takes a
// pageNow request first, then a page, then a count. Results go out through the deliveries on that
// thread, except pageNow's, which go to its waiting caller through a promise. The thread starts in
// the constructor, so thread_ has to stay the last member, after all that work() uses.
LibraryReader::LibraryReader(std::filesystem::path libraryFile, Deliveries deliveries)
    : file_(std::move(libraryFile)), deliveries_(std::move(deliveries)), thread_([this] { work(); }) {}

LibraryReader::~LibraryReader() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or the thread could test the flag, miss the change and sleep through
        // the wake-up.
        stopping_ = true;
    }
    asked_.notify_all();
    thread_.join();
}

void LibraryReader::askPage(std::uint64_t generation, const library::ProgramQuery& query, std::size_t offset,
                            std::size_t limit, std::optional<std::size_t> count) {
    {
        const std::lock_guard lock(mutex_);
        page_ = Request{generation, query, offset, limit, count, nullptr};
        interruptCounting();
    }
    asked_.notify_all();
}

std::vector<library::ProgramRow> LibraryReader::pageNow(const library::ProgramQuery& query, std::size_t offset,
                                                        std::size_t limit, std::optional<std::size_t> count) {
    auto waiting = std::make_shared<std::promise<std::vector<library::ProgramRow>>>();
    std::future<std::vector<library::ProgramRow>> page = waiting->get_future();
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return {};
        // The rows come back through the promise, so the generation is 0; a failure to open is
        // delivered under it too, and LibraryModel, past 0 since its first query, drops it. One
        // caller at a time: a second request would replace the first, which would stay unanswered.
        now_ = Request{0, query, offset, limit, count, waiting};
        interruptCounting();
    }
    asked_.notify_all();
    return page.get();
}

void LibraryReader::askCount(std::uint64_t generation, const library::ProgramQuery& query) {
    {
        const std::lock_guard lock(mutex_);
        count_ = Request{generation, query, 0, 0, std::nullopt, nullptr};
    }
    asked_.notify_all();
}

// A count of many rows takes longer than the pages asked meanwhile should
// wait: it is cut short, and made again after them.
void LibraryReader::interruptCounting() {
    if (counting_) library_->interrupt();
}

// Opened at the first request, and again after a failure: a library made
// since by the window's first add is then found.
library::Library* LibraryReader::library(std::uint64_t generation) {
    if (library_) return library_.get();
    try {
        library_ = std::make_unique<library::Library>(file_, library::Access::ReadOnly);
    } catch (const std::exception& error) {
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
            asked_.wait(lock, [this] { return stopping_ || now_ || page_ || count_; });
            if (stopping_) {
                // The caller blocked in pageNow gets an empty page rather than waiting for ever.
                if (now_) now_->waiting->set_value({});
                return;
            }
            // A caller waiting first, then the rows the user waits to see.
            std::optional<Request>& next = now_ ? now_ : page_ ? page_ : count_;
            counting = &next == &count_;
            request = std::move(*next);
            // Moving the request out leaves the optional engaged; without the reset it would be
            // served again.
            next.reset();
        }
        if (request.waiting) {
            std::vector<library::ProgramRow> rows;
            try {
                if (library::Library* index = library(request.generation)) {
                    rows = library::page(*index, request.query, request.offset, request.limit, request.count);
                }
            } catch (const std::exception&) {
                // Closed after an error, to be opened afresh by the next request.
                library_.reset();
            }
            // Outside the try, so that the caller is answered after a failure too, with no rows.
            request.waiting->set_value(std::move(rows));
            continue;
        }
        library::Library* index = library(request.generation);
        // library() has already delivered the failure.
        if (!index) continue;
        try {
            if (counting) {
                {
                    const std::lock_guard lock(mutex_);
                    counting_ = true;
                }
                std::optional<std::size_t> count;
                try {
                    count = library::count(*index, request.query);
                } catch (const library::LibraryError& error) {
                    if (!library::wasInterrupted(error.failure())) {
                        const std::lock_guard lock(mutex_);
                        counting_ = false;
                        throw;
                    }
                }
                {
                    const std::lock_guard lock(mutex_);
                    counting_ = false;
                    // Asked again after the pages, unless a newer count was.
                    if (!count && !count_) count_ = std::move(request);
                }
                // request was moved back to count_ only when there is no count, so its generation
                // is still good here.
                if (count) deliveries_.count(request.generation, *count);
            } else {
                deliveries_.page(request.generation, request.offset,
                                 library::page(*index, request.query, request.offset, request.limit, request.count));
            }
        } catch (const std::exception& error) {
            library_.reset();
            deliveries_.failure(request.generation, error.what());
        }
    }
}

}  // namespace orbelune::ui
