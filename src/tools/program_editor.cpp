// SPDX-License-Identifier: MIT
#include "tools/program_editor.h"

#include "sysex/bank_reading.h"
#include "tools/renamer.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;

namespace {

using Setting = ParameterSetting;

// Turns one typed setting into a parameter and a value, both checked, or gives the refusal. It
// touches no program.
Result<Setting, ToolFailure> settingOf(const std::string& text) {
    Result<Setting, ParameterFailure> setting = parseParameterSetting(text);
    if (!setting) return setting.failure();
    // A name character set by its number follows the name's own rule.
    const std::size_t number = setting->parameter->number;
    // The name's characters occupy kNameLength numbers from kNameFirstDataByte on; the upper end
    // is excluded.
    const bool nameCharacter = number >= kNameFirstDataByte && number < kNameFirstDataByte + kNameLength;
    if (nameCharacter && !isNameCharacter(setting->value)) return reason::BadName{};
    return *setting;
}

}  // namespace

// Works in two stages: first everything typed is parsed and checked, then a copy of the programs
// is changed. A bad name is therefore reported even when the position does not exist either.
Result<EditedDump, ToolFailure> editedDump(std::span<const std::uint8_t> dump, sysex::DumpKind kind, std::size_t position,
                              const ProgramEdit& edit) {
    if (edit.name) {
        if (std::optional<reason::BadName> refusal = refusalOfName(*edit.name)) return *refusal;
    }
    std::vector<Setting> settings;
    if (edit.category) {
        const auto category = parseCategory(*edit.category);
        if (!category) return category.failure();
        // Put before the typed settings, so a setting that names the category parameter again wins
        // over it.
        settings.push_back({&categoryParameter(), *category});
    }
    for (const std::string& text : edit.settings) {
        Result<Setting, ToolFailure> setting = settingOf(text);
        if (!setting) return setting.failure();
        settings.push_back(*setting);
    }

    std::vector<Program> programs = sysex::programsOf(dump, kind);
    // Positions count from 0: with 3 programs, 3 is already refused. This must come before the
    // index below.
    if (position >= programs.size()) return noSuchProgram(position, programs.size(), kind == sysex::DumpKind::Bank);
    Program& program = programs[position];
    EditedDump edited;
    // Read before the new name is written, or both names would be the same.
    edited.oldName = program.name();
    if (edit.name) program.setName(*edit.name);
    for (const Setting& setting : settings) {
        // Read just before the write, so setting one parameter to 20 and then to 30 records two
        // changes, the second starting from 20.
        const std::optional<std::uint8_t> before = program.dataByte(setting.parameter->number);
        // Data of the older protocol stop short of the last parameters.
        if (!before || !program.setParameter(setting.parameter->number, setting.value)) {
            // Earlier settings may already be applied here, but only to the local programs, which
            // are dropped; the caller gets no half-edited dump.
            return ParameterFailure(model::reason::ParameterBeyondData{setting.parameter->name});
        }
        const auto valueOf = [&](int value) {
            return ParameterValue{setting.parameter, value, setting.parameter->textOf(value)};
        };
        edited.changes.push_back({setting.parameter, valueOf(*before), valueOf(setting.value)});
    }
    // After the settings too: a name character is a parameter.
    edited.newName = program.name();
    // The programs are moved away here, so program must not be used after this line.
    edited.dump = sysex::dumpOf(std::move(programs), kind);
    return edited;
}

// The Success given here is what messageFor turns into "Program edited successfully".
Outcome writeEditedCopy(const EditedDump& edited, const std::filesystem::path& destination) {
    return replaceDestination(destination, edited.dump, {Done::ProgramEdited});
}

}  // namespace orbelune::tools
