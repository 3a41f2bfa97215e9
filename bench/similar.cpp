// SPDX-License-Identifier: MIT
// Sounds like this one, measured: the time of the library's search for the
// 10 nearest beside the floor of reading every program's parameters once,
// and how often a program's nearest neighbour shares its category beside
// what chance gives. Run by bench/similar.sh.
//   bench_similar --make LIBRARY PROGRAMS
//   bench_similar --search LIBRARY SEARCHES
//   bench_similar --quality PATH...
//   bench_similar --quality-library LIBRARY
//   bench_similar --near-duplicates PROGRAMS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/nearest_programs.h"
#include "library/search.h"
#include "library/stats.h"
#include "library/sqlite.h"
#include "model/near_duplicates.h"
#include "model/nearest_sounds.h"
#include "model/sound_distance.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/sysex_files.h"

namespace {

using namespace orbelune;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A made-up sound as a collection holds them: most parameters anywhere in
// their range, the sequencer and the arpeggiator on in one program in five,
// half the mod slots routed, an effect in most slots.
model::Bytes madeUpData(std::mt19937& random) {
    // The draws come from the caller's generator in a fixed order, so the same seed gives the same
    // run of sounds again.
    std::uniform_int_distribution<int> byte(0, 255);
    const std::vector<model::Parameter>& table = model::parameterTable();
    model::Bytes data(245);
    for (std::size_t p = 0; p < data.size(); ++p) {
        // The remainder brings a draw from 0 to 255 into the parameter's range, both ends
        // included: with min 0 and max 3, a draw of 6 gives 6 % 4 = 2.
        data[p] = static_cast<std::uint8_t>(table[p].min + byte(random) % (table[p].max - table[p].min + 1));
    }
    // These writes come after the loop because they replace the values it drew. A multiple of five
    // turns up in 52 of the 256 draws, hence one program in five.
    data[117] = byte(random) % 5 == 0;
    data[155] = byte(random) % 5 == 0;
    // Touches bytes 93, 96 and so on up to 114. An odd draw clears the byte, and an even one
    // leaves what the loop drew.
    for (std::size_t slot = 0; slot < 8; ++slot) {
        if (byte(random) % 2) data[93 + 3 * slot] = 0;
    }
    return data;
}

void make(const std::filesystem::path& file, long programs) {
    // Starts from nothing, so that the ids inserted below cannot meet rows of an earlier run. The
    // Library opened and closed next lays down the tables which the plain connection then fills.
    std::filesystem::remove(file);
    { library::Library made(file); }
    library::Connection db(file);
    // One transaction for all the rows: outside one, SQLite would commit each insert by itself.
    db.execute("BEGIN");
    // Rounds up, so that a last, partly filled bank gets its file too: 300 programs make 427 / 128
    // = 3 files.
    const long files = (programs + 127) / 128;
    {
        library::Statement insert =
            db.prepare("INSERT INTO files(id, path, size, mtime, kind) VALUES(?1, ?2, 37248, 1, 'bank')");
        for (long f = 0; f < files; ++f) {
            // Ids start at 1, and the programs below count on it: program p belongs to file p /
            // 128 + 1.
            insert.bind(1, f + 1).bind(2, "/music/deepmind/bank-" + std::to_string(f) + ".syx");
            insert.step();
            insert.reset();
        }
    }
    std::mt19937 random(35);
    library::Statement insert = db.prepare(
        "INSERT INTO programs(file_id, position, bank, number, name, sound, full, category, data) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Each file's sounds packed as an add packs them: position, then sound.
    library::Statement pack = db.prepare("INSERT INTO packed_sounds(file_id, sounds) VALUES(?1, ?2)");
    // Holds the sounds of the file being filled, and is emptied each time it is written.
    std::vector<std::uint8_t> packed;
    for (long p = 0; p < programs; ++p) {
        std::string name = "Sound " + std::to_string(p);
        name.resize(16, ' ');
        const model::Bytes data = madeUpData(random);
        // Program 300 lands in file 3 at position 44, as bank 2, number 45.
        insert.bind(1, p / 128 + 1).bind(2, p % 128).bind(3, (p / 128) % 8).bind(4, p % 128 + 1).bind(5, name);
        // The multiplier keeps the sound values distinct, so no two rows pass for the same sound.
        // The category column repeats byte 240 of the data, so the two agree.
        insert.bind(6, p * 7919).bind(7, p).bind(8, data[240]).bindBlob(9, data);
        insert.step();
        // SQLite takes no new bindings on a statement that was stepped until it is reset.
        insert.reset();
        // The position as four bytes, lowest first: 44 becomes 44, 0, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) packed.push_back(static_cast<std::uint8_t>((p % 128) >> shift));
        packed.insert(packed.end(), data.begin(), data.begin() + model::kSoundParameterCount);
        // Writes at each file's last program and at the very last one. With 300 programs that is
        // at p = 127, 255 and 299; without the second condition the final 44 sounds would not be
        // packed.
        if (p % 128 == 127 || p + 1 == programs) {
            pack.bind(1, p / 128 + 1).bindBlob(2, packed);
            pack.step();
            pack.reset();
            packed.clear();
        }
    }
    db.execute("COMMIT");
}

// Scans for the line with the process's peak resident memory; lines that don't match leave the
// result alone. Gives 0 if the file won't open or has no such line.
long peakKib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = 0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    }
    if (status) std::fclose(status);
    return kib;
}

// Sorts its own copy, so the caller's order stays. Needs at least one value; of an even number it
// takes the upper of the middle two, the third of four.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int search(const std::filesystem::path& file, int searches) {
    library::Library index(file, library::Access::ReadOnly);
    std::mt19937 random(36);
    std::vector<double> searched;
    std::size_t programs = 0;
    for (int s = 0; s < searches; ++s) {
        // Made before the clock starts, so only the search is timed. The seed differs from the one
        // make uses, so the queries don't replay the library's own sequence of sounds.
        model::SoundBytes sound = model::soundBytesOf(madeUpData(random));
        const auto start = Clock::now();
        const std::vector<library::NearProgram> found = nearest(index, sound, {}, 10);
        searched.push_back(milliseconds(Clock::now() - start));
        programs = found.size();
    }
    // The floor: every program's parameters read once, as packed rows in
    // memory, the same amount the search reads.
    const std::size_t rows = stats(index).programs;
    // Filled with ones so that the sum of a full pass must equal the size. Checking it below also
    // keeps the compiler from dropping the loop as unused work.
    std::vector<std::uint8_t> packed(rows * model::kSoundParameterCount, 1);
    std::vector<double> floor;
    for (int s = 0; s < searches; ++s) {
        const auto start = Clock::now();
        std::uint64_t sum = 0;
        for (const std::uint8_t byte : packed) sum += byte;
        floor.push_back(milliseconds(Clock::now() - start));
        if (sum != packed.size()) return 1;
    }
    std::printf("programs %zu\nfound %zu\nsearch_median_ms %.1f\nsearch_slowest_ms %.1f\nfloor_median_ms %.1f\n", rows,
                programs, median(searched), *std::max_element(searched.begin(), searched.end()), median(floor));
    // Read last, so the peak also covers the floor's buffer, not the searches alone.
    std::printf("peak_mib %ld\n", peakKib() / 1024);
    return 0;
}

struct Sound {
    model::SoundBytes bytes;
    // -1 stands for no category, and counts as a category like the others: two sounds without one
    // match.
    int category;
};

// How often each sound's nearest other sound shares its category, and how
// often two sounds drawn at random do.
int quality(const std::vector<Sound>& sounds) {
    // A single sound has no neighbour, and would make the number of pairs that chance is divided
    // by zero.
    if (sounds.size() < 2) return 1;
    std::size_t same = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const model::DistanceFrom from(sounds[i].bytes);
        model::NearestSounds nearest(1);
        for (std::size_t j = 0; j < sounds.size(); ++j) {
            // A sound must not meet itself, or it would be its own nearest. The index goes in as
            // the order, which leads back to the neighbour's category below.
            if (j != i) nearest.consider(j, from.to(sounds[j].bytes));
        }
        same += sounds[nearest.nearest().front().order].category == sounds[i].category;
    }
    std::map<int, std::size_t> perCategory;
    for (const Sound& sound : sounds) ++perCategory[sound.category];
    double pairs = 0;
    // Ordered pairs within one category, over all n * (n - 1) ordered pairs. Categories of 3 and 1
    // sounds give 6 of 12, a chance of 0.50.
    for (const auto& [category, count] : perCategory) pairs += static_cast<double>(count) * (count - 1);
    const double n = static_cast<double>(sounds.size());
    std::printf("programs %zu\nnearest_same_category %.2f\nchance %.2f\n", sounds.size(), same / n,
                pairs / (n * (n - 1)));
    return 0;
}

int qualityOfFiles(const std::vector<std::filesystem::path>& named) {
    std::vector<Sound> sounds;
    for (const std::filesystem::path& file : tools::gatherSysExFiles(named).files) {
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
        if (checked.refusal) continue;
        for (const model::Program& program : sysex::programsOf(checked.check.dump, checked.check.kind)) {
            sounds.push_back({model::soundBytesOf(program), program.category().value_or(-1)});
        }
    }
    return quality(sounds);
}

int qualityOfLibrary(const std::filesystem::path& file) {
    library::Library index(file, library::Access::ReadOnly);
    std::vector<Sound> sounds;
    for (const library::ProgramRow& row : find(index, library::ProgramQuery{})) {
        // Rows with too few bytes for a whole set of sound parameters are left out of the count.
        if (row.data.size() >= model::kSoundParameterCount) {
            sounds.push_back({model::soundBytesOf(row.data), row.category.value_or(-1)});
        }
    }
    return quality(sounds);
}

// Near duplicates among made-up sounds, one in ten a variation of another.
int nearDuplicates(long programs) {
    std::mt19937 random(37);
    std::vector<model::SoundBytes> sounds;
    for (long p = 0; p < programs; ++p) {
        // The first variation comes at p = 9, when nine sounds are already there to pick from.
        if (p % 10 == 9) {
            model::SoundBytes varied = sounds[static_cast<std::size_t>(random() % sounds.size())];
            // Flips the two lowest bits, so the value always changes, by 1 or 3: 5 becomes 6, 4
            // becomes 7. Varying a variation can bring the earlier value back.
            varied[39] = static_cast<std::uint8_t>(varied[39] ^ 3);
            sounds.push_back(varied);
        } else {
            sounds.push_back(model::soundBytesOf(madeUpData(random)));
        }
    }
    const auto start = Clock::now();
    const auto groups = model::nearDuplicateGroups(sounds, 0.02);
    std::printf("programs %ld\nnear_ms %.0f\ngroups %zu\n", programs, milliseconds(Clock::now() - start),
                groups ? groups->size() : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--make" && argc == 4) {
        make(argv[2], std::stol(argv[3]));
        return 0;
    }
    if (mode == "--search" && argc == 4) return search(argv[2], std::stoi(argv[3]));
    if (mode == "--quality" && argc >= 3) return qualityOfFiles({argv + 2, argv + argc});
    if (mode == "--quality-library" && argc == 3) return qualityOfLibrary(argv[2]);
    if (mode == "--near-duplicates" && argc == 3) return nearDuplicates(std::stol(argv[2]));
    // Reached by an unknown mode and by a known one with the wrong number of arguments.
    std::fputs("usage: bench_similar --make LIBRARY PROGRAMS | --search LIBRARY SEARCHES | --quality PATH... | "
               "--quality-library LIBRARY | --near-duplicates PROGRAMS\n",
               stderr);
    return 2;
}
