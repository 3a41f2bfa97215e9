// SPDX-License-Identifier: MIT
#include "sysex/private_temp_folder.h"

#include <csignal>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace orbelune::sysex {
namespace {

constexpr std::string_view kPrefix = "orbelune-";
constexpr std::size_t kRandomLength = 6;  // mkdtemp's XXXXXX

// What a signal handler may touch: fixed buffers, no allocation. A handful of
// folders at once is all a run ever has; one beyond that is still removed
// when the program ends normally.
constexpr int kSignalSlots = 8;
constexpr int kFilesPerFolder = 4;
struct SignalSlot {
    volatile std::sig_atomic_t used = 0;
    char folder[PATH_MAX] = {};
    char files[kFilesPerFolder][PATH_MAX] = {};
};
SignalSlot signalSlots[kSignalSlots];

void copyInto(char* buffer, const std::string& text) {
    if (text.size() >= PATH_MAX) return;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

int takeSignalSlot(const std::filesystem::path& folder) {
    for (int i = 0; i < kSignalSlots; ++i) {
        if (signalSlots[i].used) continue;
        for (auto& file : signalSlots[i].files) file[0] = '\0';
        copyInto(signalSlots[i].folder, folder.string());
        signalSlots[i].used = 1;
        return i;
    }
    return -1;
}

// The process is ending by a signal: every removal is tried, none can be
// reported, and a folder left is removed by the next run.
extern "C" void removeFoldersAndEnd(int signal) {
    for (SignalSlot& slot : signalSlots) {
        if (!slot.used) continue;
        for (const char* file : slot.files) {
            if (file[0] != '\0') unlink(file);
        }
        rmdir(slot.folder);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool processIsGone(int process) { return kill(process, 0) == -1 && errno == ESRCH; }

// Only folders of our own kind, owned by this user, whose run is over.
void removeFoldersOfDeadRuns(const std::filesystem::path& parent) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::optional<int> process = processOfLeftFolder(entry.path().filename().string());
        if (!process || *process == getpid()) continue;
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        if (processIsGone(*process)) std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

std::optional<int> processOfLeftFolder(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != kRandomLength) return std::nullopt;
    int process = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, process);
    if (error != std::errc{} || end != name.data() + dash || process <= 0) return std::nullopt;
    return process;
}

PrivateTempFolder::PrivateTempFolder(std::filesystem::path parent) : parent_(std::move(parent)) {}

PrivateTempFolder::~PrivateTempFolder() {
    if (signalSlot_ >= 0) signalSlots[signalSlot_].used = 0;
    if (!folder_) return;
    std::error_code ignored;
    std::filesystem::remove_all(*folder_, ignored);
}

std::optional<std::filesystem::path> PrivateTempFolder::path() {
    if (folder_) return folder_;

    std::error_code error;
    std::filesystem::path parent = parent_;
    if (parent.empty()) {
        parent = std::filesystem::temp_directory_path(error);
        if (error) return std::nullopt;
    }
    removeFoldersOfDeadRuns(parent);
    // mkdtemp makes a new folder with mode 0700 at once and never reuses an
    // existing name, whoever made it.
    std::string name = (parent / kPrefix).string() + std::to_string(getpid()) + "-" + std::string(kRandomLength, 'X');
    if (mkdtemp(name.data()) == nullptr) return std::nullopt;
    folder_ = name;
    signalSlot_ = takeSignalSlot(*folder_);
    return folder_;
}

std::optional<std::filesystem::path> PrivateTempFolder::file(std::string_view name) {
    const std::optional<std::filesystem::path> folder = path();
    if (!folder) return std::nullopt;
    const std::filesystem::path file = *folder / name;
    if (signalSlot_ >= 0) {
        for (auto& known : signalSlots[signalSlot_].files) {
            if (known[0] == '\0' || file.string() == known) {
                copyInto(known, file.string());
                break;
            }
        }
    }
    return file;
}

void removeOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeFoldersAndEnd;
    sigemptyset(&action.sa_mask);
    // Fails only for a signal number that does not exist; these three do.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace orbelune::sysex
