// SPDX-License-Identifier: MIT
// Opens the window of the sounds like one program of the demo bank, over a
// library of the demo bank and of variations of its sounds, and saves a PNG
// picture of it for the manual: picture_sounds_like OUT.png
#include <QApplication>
#include <QSignalSpy>
#include <cstdio>

#include "library/adding.h"
#include "model/bank.h"
#include "support/captured_program.h"
#include "support/three_sounds.h"
#include "support/window_fixture.h"
#include "ui/bank_editor_window.h"
#include "ui/similar_sounds_window.h"

using namespace orbelune;

namespace {

// Made-up names on the demo bank's three sounds, each sound a little changed.
model::Bytes variations() {
    namespace sound = orbelune::testing;
    const model::Program pad = sound::vibroPadAt(0, 0);
    const model::Program bass = model::Program::fromMessage(sound::synthBassRecord());
    const model::Program snare = model::Program::fromMessage(sound::snareDrumRecord());
    const struct {
        const model::Program* sound;
        const char* name;
        std::uint8_t category;
        std::vector<std::pair<std::size_t, std::uint8_t>> changes;
    } made[] = {
        {&pad, "Choir Air", 2, {{39, 110}, {56, 120}}},
        {&pad, "Soft Voices", 2, {{39, 90}, {33, 20}}},
        {&pad, "Cathedral", 11, {{39, 130}, {56, 200}, {80, 150}}},
        {&bass, "Punch Bass", 1, {{39, 70}, {54, 40}}},
        {&bass, "Dark Sub", 1, {{39, 30}}},
        {&snare, "Rim Shot", 10, {{39, 230}, {54, 10}}},
        {&pad, "Breath Pad", 2, {{39, 60}, {56, 90}, {3, 1}}},
        {&bass, "Wobble", 1, {{39, 90}, {45, 120}}},
    };
    std::vector<model::Program> programs;
    for (const auto& m : made) {
        model::Program program = *m.sound;
        program.setName(m.name);
        program.setCategory(m.category);
        for (const auto& [number, value] : m.changes) program.setParameter(number, value);
        program.setBank(1);
        program.setNumber(static_cast<std::uint8_t>(programs.size()));
        programs.push_back(std::move(program));
    }
    return model::Bank(std::move(programs)).bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: picture_sounds_like DEMO.syx OUT.png\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    testing::WindowFixture f;
    // The files are in a home folder of the picture's own, shown from "~".
    qputenv("HOME", QByteArray::fromStdString(f.folder.path().string()));
    f.app.libraryFile = f.folder.path() / "library.sqlite3";
    const std::filesystem::path sounds = f.folder.path() / "DeepMind";
    std::filesystem::create_directories(sounds);
    const auto demo = sounds / "Demo.syx";
    std::filesystem::copy_file(argv[1], demo);
    testing::writeFile(sounds / "Variations.syx", variations());
    {
        library::Library index(f.app.libraryFile);
        (void)add(index, {sounds});
    }
    ui::BankEditorWindow* editor = f.window.openBankEditor(demo);
    if (!editor) return 1;
    editor->selectSlots({3});
    editor->findChild<QAction*>(QStringLiteral("bankSoundsLikeThis"))->trigger();
    auto* similar = editor->findChild<ui::SimilarSoundsWindow*>();
    if (!similar) return 1;
    if (similar->searching()) {
        QSignalSpy searched(similar, &ui::SimilarSoundsWindow::searched);
        if (!searched.wait(10000)) return 1;
    }
    similar->resize(980, 400);
    QApplication::processEvents();
    if (!similar->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
    std::printf("Saved %s\n", argv[2]);
    return 0;
}
