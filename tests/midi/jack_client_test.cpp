// SPDX-License-Identifier: MIT
// The process's one JACK client, opened and closed over and over, and a
// server that does not answer, over the test JACK server.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "midi/jack_client.h"
#include "midi/messages.h"
#include "midi/rtmidi_link.h"
#include "simulated_deepmind.h"
#include "support/dumps.h"

namespace orbelune::midi {
namespace {

using testing::runCli;
using testing::SimulatedDeepMind;
using namespace std::chrono_literals;

// The command line as a user runs it, a process at a time: each opens the
// one client of its process, listing alone then listing and a link, right
// after the last closed its own. A refused open taken for "no server", or a
// second client beside the first, fails one of them; and a refusal said in
// JACK's or RtMidi's own words on standard error shows.
TEST(JackClient, OpensTwoHundredTimesInARowWithoutAFalseFailure) {
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.device = 4; }));
    testing::ScratchFolder folder;
    const std::string out = (folder.path() / "out").string();
    const std::string err = (folder.path() / "err").string();
    const auto run = [&](const std::string& words) {
        const int status = std::system(("'" ORBELUNE_CLI "' midi --api jack " + words + " >'" + out + "' 2>'" + err +
                                        "' </dev/null").c_str());
        return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::readFile(out));
    };
    const auto said = [&] {
        const testing::Bytes bytes = testing::readFile(err);
        return std::string(bytes.begin(), bytes.end());
    };
    for (int round = 1; round <= 100; ++round) {
        const auto [listed, devices] = run("ports");
        ASSERT_EQ(listed, 0) << "round " << round << ": " << said();
        ASSERT_EQ(said(), "") << "round " << round;
        const std::string shown(devices.begin(), devices.end());
        ASSERT_NE(shown.find("deepmind-sim-out:out / deepmind-sim-in:in"), std::string::npos) << "round " << round;
        // The answer is given long: what is tested is the opening, not a
        // server that holds its cycles for a few seconds (jackd -S does when
        // a client misses one, as on a loaded machine).
        const auto [identified, answer] = run("--port deepmind-sim --timeout 20000 identify");
        ASSERT_EQ(identified, 0) << "round " << round << ": " << said();
        ASSERT_EQ(said(), "") << "round " << round;
        ASSERT_EQ(std::string(answer.begin(), answer.end()), "A DeepMind answered: device ID 4, MIDI channel 5\n")
            << "round " << round;
    }
}

// While a link is open, the ports are listed on its client: its own ports
// are no device to choose.
TEST(JackClient, ListsThePortsOnTheClientOfTheLinkOpen) {
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(), {});
    const std::unique_ptr<Link> link = openLink(MidiApi::Jack, "deepmind-sim");
    const PortNames ports = listPorts(MidiApi::Jack);
    EXPECT_EQ(std::count(ports.inputs.begin(), ports.inputs.end(), "deepmind-sim-out:out"), 1);
    EXPECT_EQ(std::count(ports.outputs.begin(), ports.outputs.end(), "deepmind-sim-in:in"), 1);
    for (const auto& names : {ports.inputs, ports.outputs}) {
        const std::string ours = "Orbelune-" + std::to_string(getpid()) + ":";
        for (const std::string& name : names) EXPECT_EQ(name.rfind(ours, 0), std::string::npos) << name;
    }
}

// The test server, stopped as a debugger or a starved machine stops it, and
// always continued: when the test is done, or fails, or after half a minute
// if what it tests never returns.
class StoppedServer {
public:
    explicit StoppedServer(pid_t server) : server_(server) {
        kill(server_, SIGSTOP);
        safetyNet_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 30s, [this] { return continued_; });
            kill(server_, SIGCONT);
        });
    }
    ~StoppedServer() { goOn(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

    // Once the kernel says so.
    bool stopped() const {
        for (int look = 0; look < 1000; ++look) {
            if (state() == 'T') return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    void goOn() {
        {
            const std::lock_guard lock(mutex_);
            continued_ = true;
        }
        released_.notify_all();
        if (safetyNet_.joinable()) safetyNet_.join();
    }

private:
    char state() const {
        std::ifstream stat("/proc/" + std::to_string(server_) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t end = line.rfind(')');
        return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
    }

    pid_t server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool continued_ = false;
    std::thread safetyNet_;
};

// The process of the server named, from its command line ("jackd ... -n
// NAME ..."), as the test server is started; 0 when none runs.
pid_t serverNamed(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "cmdline");
        std::vector<std::string> words;
        for (std::string word; std::getline(file, word, '\0');) words.push_back(word);
        if (words.empty() || std::filesystem::path(words[0]).filename() != "jackd") continue;
        for (std::size_t k = 0; k + 1 < words.size(); ++k) {
            if (words[k] == "-n" && words[k + 1] == name) return static_cast<pid_t>(std::stol(pid));
        }
    }
    return 0;
}

TEST(JackClient, SaysAServerThatDoesNotAnswerWithinAFewSeconds) {
    const char* serverName = std::getenv("JACK_DEFAULT_SERVER");
    ASSERT_NE(serverName, nullptr);
    const pid_t server = serverNamed(serverName);
    ASSERT_GT(server, 0) << "no jackd -n " << serverName;
    // A name this process holds no client of, as a command's first opening.
    const std::string name = "orbelune-unanswered";
    {
        StoppedServer stopped(server);
        ASSERT_TRUE(stopped.stopped());
        const auto asked = std::chrono::steady_clock::now();
        std::string said;
        try {
            (void)JackClient::open(name);
        } catch (const MidiError& error) {
            said = messageFor(error.failure()).text;
        }
        const auto waited = std::chrono::steady_clock::now() - asked;
        EXPECT_EQ(said, "the JACK server does not answer");
        // Ten seconds of the process's time; well under the safety net.
        EXPECT_LT(waited, 20s);
    }
    // The client the server opens once it goes on was given up on: it is
    // closed before the next one opens; a link is carried as ever.
    EXPECT_NE(JackClient::open(name), nullptr);
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(), {});
    const auto identified = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "identify"});
    EXPECT_EQ(identified.status, 0) << identified.err;
    EXPECT_EQ(identified.out, "A DeepMind answered: device ID 0, MIDI channel 1\n");
}

// RtMidi and the libraries under it write their own words on standard error
// when the MIDI system cannot be reached; only Orbelune's are said, and on
// the command's own stream.
TEST(JackClient, NothingButOrbelunesWordsReachStandardError) {
    for (const char* api : {"alsa", "jack"}) {
        const char* server = std::getenv("JACK_DEFAULT_SERVER");
        const std::string kept = server ? server : "";
        // No server of that name runs.
        setenv("JACK_DEFAULT_SERVER", "orbelune-no-such-server", 1);
        ::testing::internal::CaptureStderr();
        const auto listed = runCli({"midi", "--api", api, "ports"});
        const std::string written = ::testing::internal::GetCapturedStderr();
        setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1);
        EXPECT_EQ(written, "") << api;
        if (std::string(api) == "jack") {
            EXPECT_EQ(listed.err,
                      "orbelune-cli: no JACK server runs: start one (jackd, or PipeWire's JACK) and try again\n");
        } else if (listed.status != 0) {
            EXPECT_EQ(listed.err, "orbelune-cli: ALSA's MIDI sequencer cannot be reached (is the snd-seq module "
                                  "loaded?)\n");
        }
    }
}

}  // namespace
}  // namespace orbelune::midi
