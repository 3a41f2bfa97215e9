// SPDX-License-Identifier: MIT
// Writes a small bank of made-up names on three sounds, a captured pad and a
// bass and a drum made from a few settings, for pictures of the bank editor:
// demo_bank OUT.syx
#include <cstdio>
#include <fstream>
#include <vector>

#include "model/bank.h"
#include "support/captured_program.h"
#include "support/three_sounds.h"

int main(int argc, char** argv) {
    using orbelune::model::Program;
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_bank OUT.syx\n");
        return 2;
    }
    namespace sound = orbelune::testing;
    const Program sounds[] = {sound::vibroPadAt(0, 0), Program::fromMessage(sound::synthBassRecord()),
                              Program::fromMessage(sound::snareDrumRecord())};
    // Name, category (Bass 1, Pad 2, Lead 3, Stab 6, Perc 10, Ambient 11), sound.
    const struct {
        const char* name;
        std::uint8_t category;
        int sound;
    } slots[] = {
        {"Moving Strings", 2, 0}, {"Brass Set 1", 6, 0},  {"Deep Sub Bass", 1, 1}, {"Glass Choir", 2, 0},
        {"Round Bass", 1, 1},     {"Tight Snare", 10, 2}, {"Night Drive", 3, 1},   {"Warm Pad", 2, 0},
        {"Rubber Bass", 1, 1},    {"Clap Verb", 10, 2},   {"Solo Saw", 3, 1},      {"Slow Tide", 11, 0},
    };
    std::vector<Program> programs;
    for (const auto& slot : slots) {
        Program program = sounds[slot.sound];
        program.setName(slot.name);
        program.setCategory(slot.category);
        program.setBank(0);
        program.setNumber(static_cast<std::uint8_t>(programs.size()));
        programs.push_back(std::move(program));
    }
    const auto bytes = orbelune::model::Bank(std::move(programs)).bytes();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}
