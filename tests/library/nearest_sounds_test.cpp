// SPDX-License-Identifier: MIT
// The library's search for the sounds nearest a sound: the same programs, in
// the same order, as measuring every one exactly would find.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "library/adding.h"
#include "library/library.h"
#include "library/nearest_programs.h"
#include "library/near_duplicates_of_search.h"
#include "model/sound_distance.h"
#include "support/dumps.h"

namespace orbelune::library {
namespace {

using testing::Bytes;
using testing::ScratchFolder;

// Fills a library with 400 generated programs and compares its searches for near sounds with a
// plain measurement of each program. SetUp writes ten banks of 40, adds them, and keeps in made
// the file, position and sound of every program written. The tests open the same library ReadOnly,
// and measuredOneByOne sorts made into the expected answer. The file and position kept must match
// what the library stores, since both are compared and both settle the order of ties.
struct Made {
    std::string file;
    std::size_t position;
    model::SoundBytes sound;
};

// Ten banks of random sounds, every fifth one a copy of an earlier one and
// every seventh a step away from one: ties and near misses for the order.
class NearestInTheLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the same programs on each run with the same standard library.
        std::mt19937 random(3502);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int bank = 0; bank < 10; ++bank) {
            std::vector<Bytes> records;
            for (std::uint8_t slot = 0; slot < 40; ++slot) {
                model::Program program = model::Program::fromMessage(testing::programRecord(0, slot));
                // The very first program has slot 0 but nothing to copy, and the modulo below
                // would divide by zero.
                if (!made.empty() && slot % 5 == 0) {
                    const model::SoundBytes& copied = made[byte(random) % made.size()].sound;
                    for (std::size_t p = 0; p < copied.size(); ++p) program.setParameter(p, copied[p]);
                } else {
                    for (std::size_t p = 0; p < model::kSoundParameterCount; ++p) {
                        program.setParameter(p, static_cast<std::uint8_t>(byte(random)));
                    }
                    // Sets these two again to 0 or 1, whatever they drew above.
                    for (const std::size_t on : {117, 155}) program.setParameter(on, byte(random) % 2);
                    // Slots 0 and 35 are multiples of five as well and normally take the branch
                    // above, so the near misses fall on 7, 14, 21 and 28.
                    if (!made.empty() && slot % 7 == 0) {
                        const model::SoundBytes& near = made[byte(random) % made.size()].sound;
                        for (std::size_t p = 0; p < near.size(); ++p) program.setParameter(p, near[p]);
                        // Flipping the lowest bit moves the value by exactly one, 10 to 11 or 11
                        // to 10, and cannot leave the range of a byte.
                        program.setParameter(39, static_cast<std::uint8_t>(near[39] ^ 1));
                    }
                }
                records.push_back(program.bytes());
                const std::string file = (folder.path() / ("bank-" + std::to_string(bank) + ".syx")).string();
                // The slot serves as the position because the records are joined in slot order.
                made.push_back({file, slot, model::soundBytesOf(program)});
            }
            Bytes bank_;
            for (const Bytes& record : records) bank_.insert(bank_.end(), record.begin(), record.end());
            folder.write("bank-" + std::to_string(bank) + ".syx", bank_);
        }
        // Closed at the end of SetUp, before a test opens the file again.
        Library index(folder.path() / "library.sqlite3");
        const AddReport report = add(index, {folder.path()});
        ASSERT_EQ(report.programsIndexed, made.size());
    }

    // Every program measured exactly, nearest first, then in the library's order.
    std::vector<std::tuple<double, std::string, std::size_t>> measuredOneByOne(const model::SoundBytes& sound) {
        std::vector<std::tuple<double, std::string, std::size_t>> all;
        // The tuple's order is the rule for ties: distance first, then path, then position.
        for (const Made& m : made) all.emplace_back(model::soundDistance(sound, m.sound), m.file, m.position);
        std::sort(all.begin(), all.end());
        return all;
    }

    ScratchFolder folder;
    std::vector<Made> made;
};

TEST_F(NearestInTheLibrary, FindsWhatMeasuringEveryProgramFinds) {
    Library index(folder.path() / "library.sqlite3", Access::ReadOnly);
    int searched = 0;
    for (std::size_t asked = 0; asked < made.size(); asked += 37) {
        const auto expected = measuredOneByOne(made[asked].sound);
        for (const std::size_t count : {1, 10, 30}) {
            const std::vector<NearProgram> found = nearest(index, made[asked].sound, {}, count);
            ASSERT_EQ(found.size(), count);
            for (std::size_t k = 0; k < count; ++k) {
                // Compared without tolerance: the search must return the very distance
                // soundDistance gives.
                EXPECT_EQ(found[k].distance, std::get<0>(expected[k])) << asked << " " << k;
                EXPECT_EQ(found[k].row.file.string(), std::get<1>(expected[k])) << asked << " " << k;
                EXPECT_EQ(found[k].row.position, std::get<2>(expected[k])) << asked << " " << k;
            }
            ++searched;
        }
    }
    // Asking at 0, 37 and so on up to 370 makes 11 programs, each with three counts.
    EXPECT_EQ(searched, 33);
}

TEST_F(NearestInTheLibrary, LeavesOutTheProgramAskedAboutAndThoseTooFar) {
    Library index(folder.path() / "library.sqlite3", Access::ReadOnly);
    const Made& asked = made[123];
    const auto expected = measuredOneByOne(asked.sound);
    // Far enough for about 50 of the 400.
    const double limit = std::get<0>(expected[50]);
    const std::vector<NearProgram> found =
        nearest(index, asked.sound, {}, 400, limit, tools::ProgramPlace{asked.file, asked.position, {}});
    std::size_t within = 0;
    // Each comparison adds 0 or 1. The program asked about is counted too, and since the limit is
    // the distance at index 50, at least 51 are within it.
    for (const auto& [distance, file, position] : expected) within += distance <= limit;
    ASSERT_GT(within, 50U);
    // All within the distance but the program itself.
    EXPECT_EQ(found.size(), within - 1);
    for (const NearProgram& near : found) {
        EXPECT_LE(near.distance, limit);
        // Only the same file and position together are left out; a copy of the sound elsewhere
        // still belongs in the result.
        EXPECT_FALSE(near.row.file.string() == asked.file && near.row.position == asked.position);
    }
}

TEST_F(NearestInTheLibrary, GroupsTheSearchsCopiesAndLooksThroughNoMoreThanAsked) {
    Library index(folder.path() / "library.sqlite3", Access::ReadOnly);
    // One fewer than the 400 programs may be looked through, so the search reports how many it
    // found and forms no groups.
    const std::optional<NearDuplicates> tooMany = nearDuplicatesOf(index, {}, 0.0, made.size() - 1);
    ASSERT_TRUE(tooMany);
    EXPECT_TRUE(tooMany->tooMany);
    EXPECT_EQ(tooMany->found, made.size());
    EXPECT_TRUE(tooMany->groups.empty());

    // Within 0: the copies, every one at 0 from its group's first and of its sound.
    const std::optional<NearDuplicates> copies = nearDuplicatesOf(index, {}, 0.0, made.size());
    ASSERT_TRUE(copies);
    ASSERT_FALSE(copies->groups.empty());
    std::size_t grouped = 0;
    for (const std::vector<NearProgram>& group : copies->groups) {
        ASSERT_GE(group.size(), 2U);
        for (const NearProgram& near : group) {
            EXPECT_EQ(near.distance, 0.0);
            EXPECT_EQ(model::soundBytesOf(near.row.data), model::soundBytesOf(group.front().row.data));
            ++grouped;
        }
    }
    // Every fifth program after the first is a copy of an earlier one.
    EXPECT_GE(grouped, made.size() / 5);
    // A progress callback that returns false stops the search, which then gives no value.
    EXPECT_FALSE(nearDuplicatesOf(index, {}, 0.02, made.size(), [](std::size_t, std::size_t) { return false; }));
}

}  // namespace
}  // namespace orbelune::library
