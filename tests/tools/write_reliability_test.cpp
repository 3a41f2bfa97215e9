// SPDX-License-Identifier: MIT
// What every write must survive: destinations that are no files, a process
// killed in the middle, sources swapped under the reader, and what a crash
// leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/dumps.h"
#include "support/shown.h"
#include "sysex/file_bytes.h"
#include "sysex/file_check.h"
#include "sysex/private_temp_folder.h"
#include "tools/bank_splitter.h"
#include "tools/program_changer.h"
#include "tools/safe_write.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;

using testing::namesIn;

// Puts file writing and reading under conditions that ordinary use rarely meets, and checks what
// is left on disk. Writes go to pipes, folders and devices, to names of the greatest length, and
// through dieAt into a child process killed at a chosen WriteStep; the parent then looks at the
// folder, where only whole files and names that isScratchName accepts may remain. Reads face a
// file swapped by a second thread, special files and files whose size misleads. The last tests
// cover the private temporary folder: its permissions, its removal on a signal, and the clearing
// of folders left by dead processes.
bool isScratchName(const std::string& name) {
    return name.starts_with(kScratchPrefix) && name.ends_with(kScratchSuffix);
}

// Runs the work in a child process that dies, as if killed, when a write
// reaches the step.
void dieAt(WriteStep step, const std::function<void()>& work) {
    // Static, so that the observer below can read it without capturing anything. The child gets
    // its own copy at the fork, so it has to be set before.
    static WriteStep fatal;
    fatal = step;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed in the child alone, so writes in the test process go on unobserved. SIGKILL
        // cannot be caught: no destructor or handler gets to tidy up, just as in a real kill.
        observeWriteSteps([](WriteStep reached) {
            if (reached == fatal) raise(SIGKILL);
        });
        work();
        // Ends the child without unwinding. A normal return would carry on with the rest of the
        // test in a second process and remove the parent's scratch folders.
        _exit(0);
    }
    int status = 0;
    // The parent must not look at the folder before the child is gone.
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

// Destinations

TEST(Destinations, ThatAreNoRegularFileAreRefusedAndLeftAsTheyWere) {
    ScratchFolder folder;
    const auto fifo = folder.path() / "pipe.syx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto aFolder = folder.path() / "folder.syx";
    std::filesystem::create_directory(aFolder);
    const auto linkToFolder = folder.path() / "link.syx";
    // The link itself is no folder, but what it leads to is, so the refusal has to follow links.
    std::filesystem::create_directory_symlink(aFolder, linkToFolder);
    std::vector<std::filesystem::path> destinations{fifo, aFolder, linkToFolder};
    // A device node needs root, as CI has; /dev/null itself is never risked.
    const auto device = folder.path() / "null.syx";
    // Without root mknod fails and the list stays at three destinations; the checks below go by
    // its size.
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) destinations.push_back(device);

    const auto source = folder.write("in.syx", testing::programRecord());
    for (const auto& destination : destinations) {
        // Opening a pipe for writing blocks until someone reads it, so a writer that opened first
        // and checked afterwards would hang here instead of failing.
        EXPECT_EQ(writeFileReplacing(destination, Bytes{1, 2, 3}), WriteResult::NotARegularFile) << destination;
        EXPECT_EQ(changeProgramFile(source, destination, 0, 1, 1), notARegularFile(destination)) << destination;
    }
    // symlink_status looks at the entry itself, so a pipe or link that had been replaced by a
    // regular file would show.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_empty(aFolder));
    EXPECT_TRUE(std::filesystem::is_symlink(linkToFolder));
    if (destinations.size() == 4) {
        EXPECT_EQ(std::filesystem::symlink_status(device).type(), std::filesystem::file_type::character);
    }
    // The one more is in.syx: four names without the device, five with it.
    EXPECT_EQ(namesIn(folder.path()).size(), destinations.size() + 1);  // no scratch file left
    EXPECT_EQ(testing::shown(ToolFailure(notARegularFile(fifo))).text, "Sorry, \"pipe.syx\" is a device, a pipe or a folder, not a file.\n"
                                          "Nothing was written to it.");
}

TEST(Destinations, AReplacedFileKeepsItsOwnerWhereTheProcessMayGiveIt) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    ScratchFolder folder;
    const auto file = folder.write("theirs.syx", Bytes{1});
    ASSERT_EQ(chown(file.c_str(), 4321, 4321), 0);
    // A new file put in the old one's place would belong to root, who runs this test, unless the
    // owner and group are carried over.
    EXPECT_EQ(writeFileReplacing(file, Bytes{2}), WriteResult::Written);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4321u);
}

TEST(Destinations, NamesUpToTheLongestAFileSystemTakesAreWritten) {
    ScratchFolder folder;
    // 255 bytes is the usual limit for one name. A scratch name adds a prefix, an id and a suffix,
    // so built from a long name without shortening it would pass the limit and the write would
    // fail.
    for (const std::size_t length : {200u, 241u, 250u, 255u}) {
        std::string name(length, 'n');
        name.replace(length - 4, 4, ".syx");
        // The first write creates the file and the second replaces it; both must cope with the
        // length.
        EXPECT_EQ(writeFileReplacing(folder.path() / name, Bytes{1}), WriteResult::Written) << length;
        EXPECT_EQ(writeFileReplacing(folder.path() / name, Bytes{2}), WriteResult::Written) << length;
        std::string other = name;
        other[0] = 'x';
        EXPECT_EQ(writeNewFile(folder.path() / other, Bytes{3}), WriteResult::Written) << length;
    }
    std::string accented(236, 'a');
    // Three accented letters of two bytes each, 0xC3 0xA9, then the extension: 236 + 6 + 4 = 246
    // bytes. A cut after a 0xC3 would leave half a character.
    accented.append("\xC3\xA9\xC3\xA9\xC3\xA9.syx");
    const std::string scratch = scratchNameFor(accented, "12345678");
    EXPECT_LE(scratch.size(), 255u);
    EXPECT_TRUE(isScratchName(scratch));
    EXPECT_NE(scratch.find(".12345678.part"), std::string::npos);
    // Shortened on a character's edge: the byte before the dot is no lead byte.
    EXPECT_LT(static_cast<unsigned char>(scratch[scratch.size() - 15]), 0xC0);
}

// Interruption

TEST(Interruption, AReplacedFileIsTheOldOrTheNewOneAndLeftoversAreRecognisable) {
    for (const WriteStep step : {WriteStep::ScratchCreated, WriteStep::ScratchWritten, WriteStep::InPlace}) {
        ScratchFolder folder;
        const auto destination = folder.write("bank.syx", Bytes(100, 0x11));
        // 873 bytes against the old 100 of 0x11: a cut or mixed file equals neither.
        const Bytes replacement = testing::bankOfRecords(3);
        // The process dies in the middle: there is no result to read.
        dieAt(step, [&] { [[maybe_unused]] const WriteResult never = writeFileReplacing(destination, replacement); });
        const Bytes now = readFile(destination);
        EXPECT_TRUE(now == Bytes(100, 0x11) || now == replacement);
        for (const std::string& name : namesIn(folder.path())) {
            EXPECT_TRUE(name == "bank.syx" || isScratchName(name)) << name;
        }
    }
}

TEST(Interruption, ASplitNeverLeavesAPartialFileUnderItsNameAndItsScratchFilesAreNotInTheWay) {
    // InPlace is left out: by then the first split file bears its real name, which the check after
    // the kill does not accept.
    for (const WriteStep step : {WriteStep::ScratchCreated, WriteStep::ScratchWritten}) {
        ScratchFolder source;
        ScratchFolder out;
        const Bytes bank = testing::bankOfRecords(3);
        const auto bankFile = source.write("bank.syx", bank);
        // The child dies the first time the step is reached, so during the first of the three
        // programs.
        dieAt(step, [&] { [[maybe_unused]] const tools::Outcome never = splitBankFile(bankFile, out.path()); });
        for (const std::string& name : namesIn(out.path())) EXPECT_TRUE(isScratchName(name)) << name;

        // Scratch files do not stand in the way of a split.
        EXPECT_TRUE(succeeded(splitBankFile(bankFile, out.path())));
        // The first record of the bank, byte for byte. In the file name the program's name fills
        // 16 characters, with underscores for the space and the unused places.
        EXPECT_EQ(readFile(out.path() / "1_Program_1_______.syx"), Bytes(bank.begin(), bank.begin() + 291));
    }
}

// Sources

TEST(Sources, AFifoPutInAFilesPlaceNeverBlocksTheReader) {
    ScratchFolder folder;
    const auto target = folder.path() / "swapped.syx";
    const auto regular = folder.write("regular.syx", testing::programRecord());
    testing::writeFile(target, testing::programRecord());
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const auto fifo = folder.path() / "fifo";
        const auto copy = folder.path() / "copy";
        // Each round puts a pipe and then a hard link to the regular file over the target. A
        // rename replaces its target in one step, so the reader finds one or the other, never a
        // missing file. Both are made anew each round because the rename takes them away.
        while (!done) {
            mkfifo(fifo.c_str(), 0600);
            rename(fifo.c_str(), target.c_str());
            link(regular.c_str(), copy.c_str());
            rename(copy.c_str(), target.c_str());
        }
    });
    // Until the reader has met each in the file's place many times: on a
    // loaded machine the swapper may run seldom, and a run that met only
    // one of them would show nothing.
    int refused = 0;
    int read = 0;
    // The upper bound ends the loop if one of the two never turns up; the counts after the loop
    // then fail the test.
    for (long i = 0; (refused < 50 || read < 50) && i < 10'000'000; ++i) {
        // Opening a pipe for reading waits for a writer, and there is none here: a reader that did
        // so would hang the test.
        const sysex::FileCheck check = sysex::checkFile(target);
        if (check.kind == sysex::DumpKind::Refused) {
            ++refused;
        } else {
            ++read;
            // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still
            // running, which ends the whole program.
            EXPECT_EQ(check.dump, testing::programRecord());
        }
        std::this_thread::yield();
    }
    // Before the join, which otherwise would wait for a loop that has no end.
    done = true;
    swapper.join();
    EXPECT_GE(refused, 50);
    EXPECT_GE(read, 50);
}

TEST(Sources, SpecialFilesAreNotRead) {
    ScratchFolder folder;
    const auto fifo = folder.path() / "pipe.syx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(sysex::readFilePrefix(fifo, 10));
    // Ten bytes could easily be read from this device, so the refusal has to come from the kind of
    // file and not from a failed read.
    EXPECT_FALSE(sysex::readFilePrefix("/dev/zero", 10));
    EXPECT_FALSE(sysex::readFilePrefix(folder.path(), 10));
}

// A read sized by the file's size must still reach the end of a file that
// holds more than its size says, as one that grew since does.
TEST(Sources, AReadGoesOnPastTheSizeTheFileShowed) {
    // Files under /proc show a size of 0 although they have content, so a read that trusted the
    // size would return nothing. The 64 KiB are only an upper limit.
    const std::optional<Bytes> status = sysex::readFilePrefix("/proc/self/status", 64 * 1024);
    ASSERT_TRUE(status);
    const std::string text(status->begin(), status->end());
    EXPECT_NE(text.find("Name:"), std::string::npos);
    EXPECT_NE(text.find("Pid:"), std::string::npos);
}

TEST(Sources, ReadsAsFarAsAskedAndTellsTheSize) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(3);
    const auto file = folder.write("bank.syx", bank);
    std::uintmax_t size = 0;
    // 300 bytes end nine bytes into the second record. The size reported is still that of the
    // whole file, 873, so a caller can tell that there is more.
    const std::optional<Bytes> prefix = sysex::readFilePrefix(file, 300, nullptr, &size);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(*prefix, Bytes(bank.begin(), bank.begin() + 300));
    EXPECT_EQ(size, bank.size());
    // Asking for more than the file holds is no failure: it gives all 873 bytes.
    EXPECT_EQ(sysex::readFilePrefix(file, 5000), bank);
}

// The private temporary folder

TEST(PrivateFolder, IsNeverOpenToOthersWhateverTheUmask) {
    ScratchFolder parent;
    // With no mask, a folder made with default permissions would be open to everyone, so the
    // restriction must come from the folder's own making.
    const mode_t previous = umask(0);
    sysex::PrivateTempFolder folder(parent.path());
    const auto made = folder.path();
    // The mask belongs to the whole process. It is put back before the first ASSERT, which could
    // leave the test early and pass a mask of 0 on to later tests.
    umask(previous);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::filesystem::status(*made).permissions(), std::filesystem::perms::owner_all);
    // The folder's name holds the process id, by which a later run tells whether its maker is
    // still alive.
    EXPECT_EQ(sysex::processOfLeftFolder(made->filename().string()), getpid());
}

TEST(PrivateFolder, ANewRunRemovesTheFoldersOfDeadRunsAndNothingElse) {
    ScratchFolder parent;
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    // Until it is waited for, an ended child still exists as a process and would count as alive.
    waitpid(dead, nullptr, 0);
    const std::string deadRun = "orbelune-" + std::to_string(dead) + "-abc123";
    // The parent of the test process is alive but is not this run, so its folder has to stay.
    const std::string liveRun = "orbelune-" + std::to_string(getppid()) + "-abc123";
    for (const auto& name : {deadRun, liveRun}) {
        std::filesystem::create_directory(parent.path() / name);
        // With a file inside, the folder cannot be removed as an empty one.
        testing::writeFile(parent.path() / name / "temp.syx", Bytes{1});
    }
    // The name fits a dead run, but it belongs to a file; only folders may go.
    const std::string lookAlikeFile = "orbelune-" + std::to_string(dead) + "-def456";
    testing::writeFile(parent.path() / lookAlikeFile, Bytes{2});
    std::filesystem::create_directory(parent.path() / "orbelune-notes");

    // Making the folder is what clears the old ones: nothing else is called between the setup and
    // the checks.
    sysex::PrivateTempFolder folder(parent.path());
    ASSERT_TRUE(folder.path());

    const auto names = namesIn(parent.path());
    EXPECT_FALSE(names.contains(deadRun));
    EXPECT_TRUE(names.contains(liveRun));
    EXPECT_TRUE(names.contains(lookAlikeFile));
    EXPECT_TRUE(names.contains("orbelune-notes"));
}

TEST(PrivateFolder, IsRemovedWhenTheRunIsEndedBySignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ScratchFolder parent;
        // A child for each signal, since the signal is meant to end the process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sysex::removeOnSignals();
            sysex::PrivateTempFolder folder(parent.path());
            const auto copy = folder.file("temp.syx");
            if (copy) testing::writeFile(*copy, Bytes(100, 1));
            raise(signal);
            // Reached only if the signal did not end the process, and WIFSIGNALED is then false.
            // As _exit runs no destructor, an empty parent folder can only come from the signal
            // handling.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The process must die of the signal itself and not exit normally after tidying up, so
        // that whoever started it sees the true cause.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_TRUE(std::filesystem::is_empty(parent.path())) << signal;
    }
}

}  // namespace
}  // namespace orbelune::tools
