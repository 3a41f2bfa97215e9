// SPDX-License-Identifier: MIT
#include "tools/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orbelune::tools {
namespace {

constexpr int kNameAttempts = 32;
// The longest file name Linux file systems take.
constexpr std::size_t kLongestName = 255;

WriteStepObserver stepObserver = nullptr;

// Keeps the system's reason for a failure, taken from errno before anything
// else can change it.
WriteResult failed(WriteResult result, std::string* why, int error) {
    if (why) *why = error != 0 ? std::strerror(error) : "Input/output error";
    return result;
}

void reached(WriteStep step) {
    if (stepObserver) stepObserver(step);
}

std::string randomPart() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string part;
    for (int i = 0; i < 8; ++i) part += kDigits[random() % 16];
    return part;
}

// Made exclusively: never an existing file, nor one that a link names.
int createScratchFile(const std::filesystem::path& destination, std::filesystem::path& made) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = destination.parent_path() / scratchNameFor(destination.filename().string(), randomPart());
        const int descriptor = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// On the paths of a failure, closing and removing the scratch file are done
// as well as they can be and not checked: the write has failed already, and
// a scratch file left behind is named to be recognised (kScratchPrefix).

// Data, then name: a rename only ever shows a file whose bytes are on the
// disk, so that after a power cut the name holds the old file or the new
// one, never an empty one.
[[nodiscard]] bool flushedToDisk(int descriptor) {
#ifdef ORBELUNE_NO_SYNC
    (void)descriptor;
    return true;
#else
    for (;;) {
        if (fsync(descriptor) == 0) return true;
        if (errno != EINTR) return false;
    }
#endif
}

// A replaced file keeps who may read and write it, and whose it is: a
// program kept private stays private. Giving a file away needs privileges;
// without them the owner is this process's, as for any new file. False when
// the mode could not be kept: the file would then change who may read it.
[[nodiscard]] bool keepModeAndOwner(const struct stat& existing, int scratch) {
    if (fchown(scratch, existing.st_uid, existing.st_gid) != 0) {
        // Keep at least the group where the process belongs to it; a group
        // it does not belong to is not its to give, and the file keeps the
        // process's own, as any new file would.
        [[maybe_unused]] const int ignored = fchown(scratch, static_cast<uid_t>(-1), existing.st_gid);
    }
    return fchmod(scratch, existing.st_mode & 07777) == 0;
}

// The scratch file, complete on disk, or nothing left behind.
int writeScratchFile(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                     std::filesystem::path& scratch, int& error) {
    const int descriptor = createScratchFile(destination, scratch);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    reached(WriteStep::ScratchCreated);
    if (!writeAll(descriptor, bytes)) {
        error = errno;
        close(descriptor);
        unlink(scratch.c_str());
        return -1;
    }
    reached(WriteStep::ScratchWritten);
    return descriptor;
}

// Flushed and closed, or removed with the reason kept.
[[nodiscard]] bool finishScratchFile(int descriptor, const std::filesystem::path& scratch, int& error) {
    const bool flushed = flushedToDisk(descriptor);
    if (!flushed) error = errno;
    if (close(descriptor) != 0 && flushed) error = errno;
    if (error == 0) return true;
    unlink(scratch.c_str());
    return false;
}

// Something in the name's place that is not a file, or a link to one that is
// not: a link to a folder or a device is as much in the way.
bool inTheWay(const struct stat& existing, const std::filesystem::path& destination) {
    if (S_ISREG(existing.st_mode)) return false;
    if (!S_ISLNK(existing.st_mode)) return true;
    struct stat target {};
    return stat(destination.c_str(), &target) == 0 && !S_ISREG(target.st_mode);
}

// Gives the scratch file the name only while nobody has it: atomically where
// the system can, else by a second link, which fails on a taken name too.
int putInPlaceWithoutReplacing(const std::filesystem::path& scratch, const std::filesystem::path& destination) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (link(scratch.c_str(), destination.c_str()) != 0) return errno;
    unlink(scratch.c_str());
    return 0;
}

}  // namespace

std::string scratchNameFor(const std::string& destinationName, const std::string& random) {
    const std::size_t fixed = kScratchPrefix.size() + 1 + random.size() + kScratchSuffix.size();
    std::string visible = destinationName.substr(0, kLongestName - fixed);
    // Never end on half of a UTF-8 character.
    if (visible.size() < destinationName.size()) {
        while (!visible.empty() && (static_cast<unsigned char>(visible.back()) & 0xC0) == 0x80) visible.pop_back();
        if (!visible.empty() && static_cast<unsigned char>(visible.back()) >= 0xC0) visible.pop_back();
    }
    return std::string(kScratchPrefix) + visible + "." + random + std::string(kScratchSuffix);
}

void observeWriteSteps(WriteStepObserver observer) { stepObserver = observer; }

void syncFolder(const std::filesystem::path& folder) {
#ifdef ORBELUNE_NO_SYNC
    (void)folder;
#else
    const std::filesystem::path named = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = open(named.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    [[maybe_unused]] const int ignored = fsync(descriptor);
    close(descriptor);
#endif
}

WriteResult writeNewFile(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                         std::string* why, FolderSync folderSync) {
    if (destination.filename().empty()) return failed(WriteResult::CannotCreate, why, EISDIR);
    struct stat taken {};
    if (lstat(destination.c_str(), &taken) == 0) return failed(WriteResult::NameTaken, why, EEXIST);
    std::filesystem::path scratch;
    int error = 0;
    const int descriptor = writeScratchFile(destination, bytes, scratch, error);
    if (descriptor < 0 || !finishScratchFile(descriptor, scratch, error)) {
        return failed(WriteResult::CannotCreate, why, error);
    }
    error = putInPlaceWithoutReplacing(scratch, destination);
    if (error == 0) {
        reached(WriteStep::InPlace);
        if (folderSync == FolderSync::Now) syncFolder(destination.parent_path());
        return WriteResult::Written;
    }
    unlink(scratch.c_str());
    return failed(error == EEXIST ? WriteResult::NameTaken : WriteResult::CannotCreate, why, error);
}

WriteResult writeFileReplacing(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                               std::string* why) {
    if (destination.filename().empty()) return failed(WriteResult::CannotCreate, why, EISDIR);
    struct stat existing {};
    const bool existed = lstat(destination.c_str(), &existing) == 0;
    if (existed && inTheWay(existing, destination)) {
        if (why) *why = "Not a regular file";
        return WriteResult::NotARegularFile;
    }
    std::filesystem::path scratch;
    int error = 0;
    const int descriptor = writeScratchFile(destination, bytes, scratch, error);
    if (descriptor < 0) return failed(WriteResult::CannotCreate, why, error);
    if (existed && S_ISREG(existing.st_mode) && !keepModeAndOwner(existing, descriptor)) {
        error = errno;
        close(descriptor);
        unlink(scratch.c_str());
        return failed(WriteResult::CannotCreate, why, error);
    }
    if (!finishScratchFile(descriptor, scratch, error)) return failed(WriteResult::CannotCreate, why, error);
    if (std::rename(scratch.c_str(), destination.c_str()) == 0) {
        reached(WriteStep::InPlace);
        syncFolder(destination.parent_path());
        return WriteResult::Written;
    }
    error = errno;
    unlink(scratch.c_str());
    return failed(existed ? WriteResult::CannotReplace : WriteResult::CannotCreate, why, error);
}

}  // namespace orbelune::tools
