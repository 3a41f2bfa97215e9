// SPDX-License-Identifier: MIT
#include "sysex/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbelune::sysex {

using namespace orbelune::model;
namespace {

// Closes the descriptor however the reading ends.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        // A file only read: closing it loses nothing, whatever close says.
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

std::optional<Bytes> failedBecause(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<Bytes> readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes, std::string* why,
                                    std::uintmax_t* fileSize) {
    // Opened once and without blocking, then asked what it is: a FIFO or a
    // device put in the file's place after any earlier look is refused here,
    // instead of freezing the program in open() or read().
    const OpenFile opened(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (opened.get() < 0) return failedBecause(why, std::strerror(errno));
    struct stat info {};
    if (fstat(opened.get(), &info) != 0) return failedBecause(why, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failedBecause(why, std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) return failedBecause(why, "Not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (fileSize) *fileSize = size;

    // One byte more than the size seen: a read that fills it finds a file
    // that grew since, and goes on as far as asked. A short read of a
    // regular file is its end.
    Bytes bytes(size < maxBytes ? static_cast<std::size_t>(size) + 1 : maxBytes);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() == maxBytes) break;
            bytes.resize(maxBytes);
        }
        const std::size_t asked = bytes.size() - filled;
        const ssize_t got = read(opened.get(), bytes.data() + filled, asked);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failedBecause(why, std::strerror(errno));
        filled += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < asked) break;
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* why) {
    std::optional<Bytes> bytes = readFilePrefix(file, maxBytes + 1, why);
    if (bytes && bytes->size() > maxBytes) return failedBecause(why, "File too large");
    return bytes;
}

}  // namespace orbelune::sysex
