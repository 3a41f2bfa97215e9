// SPDX-License-Identifier: MIT
#include "cli/parameter_commands.h"

#include <iomanip>

#include "cli/cli.h"
#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/json_shapes.h"
#include "export/json.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "sysex/bank_reading.h"
#include "tools/messages.h"
#include "tools/program_editor.h"

namespace orbelune::cli {
namespace {

// Wide enough for the longest name in the table.
constexpr int kNameWidth = 36;

// A program shown parameter by parameter, of one section or all.
struct ShownProgram {
    std::string file;
    std::size_t position;  // from 0
    const model::Program& program;
    const std::string& section;
};

void writeShownJson(const ShownProgram& shown, exporting::JsonWriter& json) {
    json.beginObject(exporting::JsonWriter::Layout::Lines);
    writeProgramPlace(json, shown.file, shown.position);
    json.key("name").name(shown.program.name());
    json.key("category").maybe(model::categoryText(shown.program));
    json.key("parameters").beginArray(exporting::JsonWriter::Layout::Items);
    for (const model::ParameterValue& value : model::parametersBySection(shown.program)) {
        if (!shown.section.empty() && value.parameter->section != shown.section) continue;
        json.beginObject();
        json.key("number").number(value.parameter->number);
        json.key("section").string(value.parameter->section);
        json.key("name").string(value.parameter->name);
        json.key("value").number(value.value);
        json.key("text").string(value.text);
        json.endObject();
    }
    json.endArray().endObject();
}

void writeShownText(const ShownProgram& shown, std::ostream& out) {
    out << printablePath(shown.file) << ":" << shown.position + 1 << "  " << printableName(shown.program.name());
    if (const std::optional<std::string> category = model::categoryText(shown.program)) out << "  " << *category;
    out << "\n";
    const std::string* heading = nullptr;
    for (const model::ParameterValue& value : model::parametersBySection(shown.program)) {
        if (!shown.section.empty() && value.parameter->section != shown.section) continue;
        if (!heading || *heading != value.parameter->section) {
            heading = &value.parameter->section;
            out << "  " << *heading << "\n";
        }
        out << "    " << std::left << std::setw(kNameWidth) << value.parameter->name << std::right << std::setw(4)
            << value.parameter->number << "  " << model::valueWithText(value) << "\n";
    }
}

}  // namespace

int runShow(const Showing& s, CommandFiles& files) {
    Console& console = files.console();
    // A number beyond any bank is a mistake in the command, said before
    // anything is read.
    std::vector<NamedPlace> places;
    for (const std::string& place : s.places) {
        auto named = namedPlace(place);
        if (!named) return usageError(console.err, named.failure(), "show");
        places.push_back(std::move(named.value()));
    }
    if (files.namesStandardInputTwice(s.places)) return files.exitStatus();
    int status = 0;
    ItemPrinter<ShownProgram> print({writeShownText, writeShownJson}, s.json, console.out);
    for (const NamedPlace* named = places.data(); named != places.data() + places.size(); ++named) {
        const std::string file = named->file.string();
        const auto taken = files.takeAsItIs(named->file, file);
        if (!taken) {
            status = kExitRefused;
            continue;
        }
        const std::vector<model::Program>& programs = taken->programs.programs();
        std::size_t first = 0;
        std::size_t end = programs.size();
        if (named->position) {
            if (*named->position >= programs.size()) {
                reportOutcome(tools::noSuchProgram(*named->position, programs.size(),
                                                   taken->kind == sysex::DumpKind::Bank),
                              console, file);
                status = kExitRefused;
                continue;
            }
            first = *named->position;
            end = first + 1;
        }
        for (std::size_t k = first; k < end; ++k) print({file, k, programs[k], s.section});
    }
    print.finish();
    return status;
}

namespace {

// A copy edited and written: its success, or what changed for a script.
struct EditReport {
    const Editing* request;
    const tools::EditedDump* edited;
    std::string said;
};

void writeEditJson(const EditReport& r, exporting::JsonWriter& json) {
    json.beginObject(exporting::JsonWriter::Layout::Lines);
    json.key("source").string(r.request->source.string());
    json.key("destination").string(r.request->destination.string());
    json.key("position").number(r.request->shownPosition);
    json.key("old_name").name(r.edited->oldName);
    json.key("new_name").name(r.edited->newName);
    json.key("changes").beginArray(exporting::JsonWriter::Layout::Items);
    for (const model::ParameterChange& change : r.edited->changes) writeParameterChange(json, change);
    json.endArray().endObject();
}

}  // namespace

int runEdit(const Editing& e, CommandFiles& files) {
    Console& console = files.console();
    // A copy with nothing changed is most likely a forgotten option.
    if (!e.name && !e.category && e.settings.empty()) {
        return usageError(console.err, "nothing to change: give --name, --category or --set", "edit");
    }
    const SameFileWords sameFile{.about = printablePath(e.destination.string())};
    files.willWrite(e.destination, sameFile);
    const auto taken = files.takeAsItIs(e.source, printablePath(e.source.string()));
    if (!taken) return files.exitStatus();
    const tools::ProgramEdit edit{e.name, e.category, e.settings};
    const auto edited =
        tools::editedDump(taken->dump, taken->kind, static_cast<std::size_t>(e.shownPosition - 1), edit);
    if (!edited) return reportRefusal(edited.failure(), console, "edit");

    const Written written = files.writeFor(
        e.destination, [&](const std::filesystem::path& out) { return tools::writeEditedCopy(*edited, out); }, sameFile);
    if (written.status != 0) return written.status;
    print(EditReport{&e, &*edited, written.said},
          Formatters<EditReport>{sayWhatWasWritten<EditReport>, writeEditJson}, e.json,
          reportStream(e.destination, console));
    return 0;
}

}  // namespace orbelune::cli
