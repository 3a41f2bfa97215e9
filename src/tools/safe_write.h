// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orbelune::tools {

enum class [[nodiscard]] WriteResult {
    Written,
    // Nothing could be written in the destination's folder.
    CannotCreate,
    // The new file was complete, but the file already there could not be replaced.
    CannotReplace,
    // The destination is a device, a FIFO, a folder or a link to one: replacing
    // it with a file would break whatever uses it.
    NotARegularFile,
    // writeNewFile only: the name is taken.
    NameTaken,
};

// Writes the bytes to a scratch file in the destination's folder and puts it
// in place of the destination only once it is complete and on the disk, so that a failure
// never leaves a half-written file and never loses the one that was there.
// After a failure the destination is as it was. A replaced file keeps its
// permissions, and its owner where the process may give it; a link to a
// regular file is itself replaced, and the file it named is left alone.
// After a failure, why holds the system's reason when asked.
WriteResult writeFileReplacing(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                               std::string* why = nullptr);

// Whether a write flushes its folder to the disk at once, so that the new
// name survives a power cut, or leaves that to one syncFolder() after a
// series of writes into the same folder.
enum class FolderSync { Now, Later };

// Writes the bytes to a scratch file, then gives it the destination's name
// only if nothing has that name, even a file made a moment before by someone
// else or a link: the name never holds a partial file. A scratch file left
// by a failure is removed.
WriteResult writeNewFile(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                         std::string* why = nullptr, FolderSync folderSync = FolderSync::Now);

// Flushes the folder's entries to the disk. A file system that cannot is
// left as it is: the files are written either way.
void syncFolder(const std::filesystem::path& folder);

// Scratch files start with this, so that one a crash left behind is easy to
// recognise: ".orbelune-NAME.1a2b3c4d.part" beside the file NAME.
inline constexpr std::string_view kScratchPrefix = ".orbelune-";
inline constexpr std::string_view kScratchSuffix = ".part";

// The scratch name for a destination, never longer than a file system allows
// (255 bytes): a long name is shortened, the random part kept.
std::string scratchNameFor(const std::string& destinationName, const std::string& randomPart);

// The steps of a write, for tests that stop one there as a crash would.
enum class WriteStep { ScratchCreated, ScratchWritten, InPlace };
using WriteStepObserver = void (*)(WriteStep);
void observeWriteSteps(WriteStepObserver observer);

}  // namespace orbelune::tools
