// SPDX-License-Identifier: MIT
// Reads the library beside the window: pages of a query and its count, on a
// thread of its own with its own read-only connection. A new request of a
// kind replaces the one still waiting, so that the newest query wins.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/library.h"
#include "library/search.h"

namespace orbelune::ui {

class LibraryReader {
public:
    // Called on the reader's thread: hand them over to the window's.
    struct Deliveries {
        std::function<void(std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows)> page;
        std::function<void(std::uint64_t generation, std::size_t count)> count;
        std::function<void(std::uint64_t generation, std::string why)> failure;
    };

    LibraryReader(std::filesystem::path libraryFile, Deliveries deliveries);
    ~LibraryReader();
    LibraryReader(const LibraryReader&) = delete;
    LibraryReader& operator=(const LibraryReader&) = delete;

    // `count`, the query's count once known, lets a page near the end be
    // read from the end.
    void askPage(std::uint64_t generation, const library::ProgramQuery& query, std::size_t offset, std::size_t limit,
                 std::optional<std::size_t> count = std::nullopt);
    void askCount(std::uint64_t generation, const library::ProgramQuery& query);
    // A page at once, for the caller that cannot go on without it (rows
    // selected but no longer kept): before any page asked for, and nothing
    // when the library cannot be read.
    std::vector<library::ProgramRow> pageNow(const library::ProgramQuery& query, std::size_t offset, std::size_t limit,
                                             std::optional<std::size_t> count);

private:
    struct Request {
        std::uint64_t generation;
        library::ProgramQuery query;
        std::size_t offset = 0;
        std::size_t limit = 0;
        std::optional<std::size_t> count;
        // Set for a page the caller waits for.
        std::shared_ptr<std::promise<std::vector<library::ProgramRow>>> waiting;
    };

    void work();
    library::Library* library(std::uint64_t generation);
    // Called with mutex_ held.
    void interruptCounting();

    std::filesystem::path file_;
    Deliveries deliveries_;
    std::unique_ptr<library::Library> library_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::optional<Request> now_;
    std::optional<Request> page_;
    std::optional<Request> count_;
    bool stopping_ = false;
    // A count is being made through library_, which stays open meanwhile.
    bool counting_ = false;
    std::thread thread_;
};

}  // namespace orbelune::ui
