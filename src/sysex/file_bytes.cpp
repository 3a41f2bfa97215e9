// SPDX-License-Identifier: MIT
#include "sysex/file_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbelune::sysex {
namespace {

// Closes the descriptor however the reading ends.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

std::optional<Bytes> readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes) {
    // Opened once and without blocking, then asked what it is: a FIFO or a
    // device put in the file's place after any earlier look is refused here,
    // instead of freezing the program in open() or read().
    const OpenFile opened(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (opened.get() < 0) return std::nullopt;
    struct stat info {};
    if (fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    Bytes bytes(maxBytes);
    std::size_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t got = read(opened.get(), bytes.data() + filled, maxBytes - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::optional<Bytes> bytes = readFilePrefix(file, maxBytes + 1);
    if (bytes && bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

}  // namespace orbelune::sysex
