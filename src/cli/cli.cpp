// SPDX-License-Identifier: MIT
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <functional>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arrange_command.h"
#include "cli/command_files.h"
#include "cli/change_commands.h"
#include "cli/create_command.h"
#include "cli/info_command.h"
#include "cli/library_commands.h"
#include "cli/list_command.h"
#include "cli/midi_commands.h"
#include "cli/names_command.h"
#include "cli/number_options.h"
#include "cli/parameter_commands.h"
#include "cli/printable.h"
#include "cli/report.h"
#include "cli/similar_command.h"
#include "cli/sound_commands.h"
#include "cli/take_apart_commands.h"
#include "cli/variation_commands.h"
#include "library/sound_marks.h"
#include "model/fingerprint_text.h"
#include "model/utf8.h"

namespace orbelune::cli {
namespace {

// The spelling the commands receive. IsMember with ignore_case, used as a transform, replaces the
// word by the entry it matched, so "b" arrives as "B".
const std::vector<std::string> kBankLetters{"A", "B", "C", "D", "E", "F", "G", "H"};

// Shared by the commands that cannot do without a letter. Those where it is optional, such as midi
// receive, attach the same validator themselves.
void addBankOption(CLI::App* command, std::string& bank) {
    command->add_option("--bank", bank, "Bank letter A to H.")
        ->required()
        ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
}

// capture_default_str copies the current value of channel into the help at this moment, so the
// default has to be in the request before the options are set up.
void addChannelOption(CLI::App* command, int& channel) {
    command->add_option("--channel", channel, "MIDI channel 1 to 16, written as the device ID.")
        ->transform(wholeNumberFrom(1, 16))
        ->capture_default_str();
}

// An empty word names no file: taken as a path, it would be the current
// folder, or under a library's rules every path there is.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string(); }, "");

// The first word that is not an option: the command the user meant. No
// option before the command takes a value, so this is never an option's.
std::string commandWord(int argc, const char* const* argv) {
    // Starts at 1 to pass over the program's own name. "-q info a.syx" gives "info", because the
    // first word without a leading "-" wins.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!word.starts_with("-")) return word;
    }
    // No word without a leading "-" was found; run takes the empty word as no command named.
    return {};
}

// Compares whole words anywhere on the line, values included. That is enough for run, which uses
// the answer to decide what to set up, while the parser decides what the line means.
bool hasWord(int argc, const char* const* argv, std::initializer_list<std::string_view> words) {
    for (int i = 1; i < argc; ++i) {
        for (const std::string_view word : words) {
            if (argv[i] == word) return true;
        }
    }
    return false;
}

bool asksForHelp(int argc, const char* const* argv) { return hasWord(argc, argv, {"-h", "--help", "--help-all"}); }
bool asksForVersion(int argc, const char* const* argv) { return hasWord(argc, argv, {"--version"}); }


// What every command's options fill in.
struct Requests {
    // The words typed, in order, after the program's name.
    std::vector<std::string> words;
    // The options write straight into these members through references, so the object has to stay
    // where it is from the set-up until the command has run.
    std::vector<std::string> infoFiles;
    bool infoJson = false;
    ProgramChange programChange;
    BankChange bankChange;
    Extraction extraction;
    Split split;
    Listing listing;
    Creation creation;
    Renaming renaming;
    Showing showing;
    Arranging arranging;
    Editing editing;
    Comparing comparing;
    DuplicateSearch duplicates;
    SimilarSearch similar;
    Mutating mutating;
    Blending blending;
    // One request serves the many subcommands of library, and the next one those of midi. Their
    // action member says which was typed, and subcommands share fields, which works because one
    // subcommand is allowed per run.
    LibraryRequest library;
    MidiRequest midi;
    NameListing nameListing;
};

// "-:N", standard input's program N, which the parser reads as an unknown
// option: as typed, in one word.
bool namesStandardInput(const std::string& word) {
    // The size is tested first because all_of is true for an empty range, and "-:" alone would
    // pass. "-:12" passes, "-:" and "-:x" do not. The lambda takes an unsigned char since isdigit
    // is undefined for a negative value.
    return word.size() > 2 && word.starts_with("-:") &&
           std::all_of(word.begin() + 2, word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The command's places (FILE or FILE:N) take "-:N" as they take a file: the
// parser reads it as the option "-:" with the value N, which gives it to
// the first place still open, in the order typed, as the parser would have
// given a file. Every rule of the places (required, how many, excluded by
// another option) then holds for it as for a file.
// listOfPlaces: an option of several places (library set's --add), whose
// later values "-:N" would end: it takes one that comes among its values.
void takesStandardInputsPrograms(CLI::App& command, const std::vector<std::string>& words,
                                 CLI::Option* listOfPlaces = nullptr) {
    // How many times the parser gave each "-:N" so far, to find it among
    // the words.
    auto given = std::make_shared<std::map<std::string, std::size_t>>();
    // "-:" is declared as a short option, so the parser splits "-:3" into the option and the value
    // "3". trigger_on_parse runs the callback as the option is met, which keeps the order among
    // the files typed. expected(0, 1) lets a bare "-:" reach the callback to be refused there, and
    // the empty group keeps the option out of the help.
    command
        .add_option(
            "-:",
            [&command, &words, listOfPlaces, given](const CLI::results_t& results) {
                // Puts the word together again, "3" becoming "-:3". With no value it is "-:",
                // which namesStandardInput refuses below.
                const std::string word = "-:" + (results.empty() ? std::string() : results.front());
                // "-: 3" is two words, and no place.
                std::size_t& before = (*given)[word];
                // Finds the word for which the callback is running. For "-:3 a.syx -:3" the first
                // call has before = 0 and stops at the first word; the second has before = 1,
                // passes the first match and stops at the last.
                auto at = words.begin();
                for (std::size_t k = 0; at != words.end(); ++at) {
                    // k rises on equal words alone, since && skips the right side for the others.
                    // It therefore counts occurrences of this word, not positions.
                    if (*at == word && k++ == before) break;
                }
                // Not finding the word means that it was typed in another form, such as "-:" and
                // "3" apart. The error is the one the parser gives for a word it has no use for.
                if (!namesStandardInput(word) || at == words.end()) throw CLI::ExtrasError({word});
                // Counted before a place is looked for, so that the next equal word is matched
                // with its own occurrence.
                ++before;
                if (listOfPlaces) {
                    // The option whose values it follows: the last word before
                    // it that names an option.
                    const auto option = std::find_if(std::make_reverse_iterator(at), words.rend(), [](const std::string& w) {
                        // "-" and "-:N" begin like options but are values, so the search passes
                        // over them. In "set gig --add a.syx -:2" it goes back from "-:2" over
                        // "a.syx" to "--add".
                        return w.size() > 1 && w.starts_with("-") && !namesStandardInput(w);
                    });
                    // When the nearest option before the word is a different one, the word is not
                    // part of the list and goes on to the positional places below.
                    if (option != words.rend() && listOfPlaces->check_name(*option)) {
                        listOfPlaces->add_result(word);
                        return true;
                    }
                }
                // The positional options come in the order they were added, which is the order in
                // which the parser fills them with files.
                for (CLI::Option* place : command.get_options([](CLI::Option* option) {
                         return option->get_positional();
                     })) {
                    // A place is open while it has fewer values than it requires, or when it takes
                    // extra ones. With "blend -:1 -:4" the one place wants two values, so 0 < 2
                    // and then 1 < 2 give it both words. The cast keeps an unsigned count from
                    // being compared with a signed number.
                    if (static_cast<int>(place->count()) < place->get_items_expected_min() ||
                        place->get_allow_extra_args()) {
                        place->add_result(word);
                        return true;
                    }
                }
                // No place is open: the word is reported as a surplus file would be.
                throw CLI::ExtrasError({word});
            },
            "")
        ->expected(0, 1)
        ->trigger_on_parse()
        ->group("");
}

// The files and folders searched, which standard input never is.
const CLI::Validator kNotStandardInput(
    [](std::string& text) -> std::string {
        // Needed because takesStandardInputsPrograms gives a second "-:N" to the list of places to
        // search. This text then says why it cannot stand there. An empty string means that the
        // word is accepted, as in the other validators here.
        return namesStandardInput(text)
                   ? "standard input can only be the program asked about, before the places to search"
                   : std::string();
    },
    "");

// A sound's fingerprint as the library's listings print it.
const CLI::Validator kFingerprint(
    [](std::string& text) -> std::string {
        // Tests just the form of the text. Whether the library holds a sound with that fingerprint
        // is not asked at parse time.
        return model::fingerprintOfText(text) ? std::string() : "must be a sound's 16 hex digits, not " + text;
    },
    "");

// A text the library keeps as typed, by the library's rule of it: its
// refusal shows the text with "?" for what a terminal would act on.
CLI::Validator keptText(std::optional<std::string> (*refusalOf)(std::string_view)) {
    // The rule is a plain function pointer captured by value, so the validator holds no reference
    // to this call. That matters for the constants below, which outlive it.
    return CLI::Validator(
        [refusalOf](std::string& text) -> std::string {
            // The library's own rule is called, so the command line and the library cannot
            // disagree on what is allowed. Its reason is joined to the word typed, in the form
            // shownText gives it.
            const std::optional<std::string> refusal = refusalOf(text);
            return refusal ? *refusal + ", not \"" + model::shownText(text) + "\"" : std::string();
        },
        "");
}

// Serves the tags of library find and both tag options of library mark, so a tag that could not be
// kept is refused when searched for or taken off as well.
const CLI::Validator kTag = keptText(library::refusalOfTag);
// The constants are built before main runs. keptText just stores the function then; the rule
// itself is called during a parse.
const CLI::Validator kNote = keptText(library::refusalOfNote);
const CLI::Validator kSetName = keptText(library::refusalOfSetName);

// similar's and library similar's: how many, and how near at most.
void addNearestOptions(CLI::App& command, std::size_t& top, std::optional<double>& within) {
    // The value already in top becomes the default shown in the help, so it has to be set before
    // this call.
    command.add_option("--top", top, "How many to list.")
        ->transform(wholeNumberFrom(1, 1000000))
        ->capture_default_str();
    // within is optional and has no default to show: when the option is not given it stays empty,
    // which differs from a limit of 1.
    command.add_option("--max", within, "Only the programs this near or nearer, 0 to 1.")
        ->transform(decimalFrom("0", "1"));
}

// The set-up functions share this shape because kCommands stores them as pointers. Each adds its
// subcommand, binds the options to its own member of r, and returns the subcommand, so that run
// can ask afterwards whether it was parsed.
CLI::App* setUpInfo(CLI::App& app, Requests& r) {
    CLI::App* info = app.add_subcommand("info", "Describe each file as Orbelune sees it.");
    info->add_flag("--json", r.infoJson, "Print one JSON array, one object per file.");
    info->add_option("FILE", r.infoFiles, "SysEx files (.syx) to describe.")->required();
    return info;
}

// Source and destination are separate required options: the command makes a copy and has no form
// that names one file for both.
CLI::App* setUpProgram(CLI::App& app, Requests& r) {
    ProgramChange& c = r.programChange;
    CLI::App* program = app.add_subcommand(
        "program", "Copy a program file with another bank letter, program number and MIDI channel.");
    program->add_option("SOURCE", c.source, "Program or edit-buffer file to read.")->required();
    program->add_option("-o,--output", c.destination, "Program file to write.")->check(kNotEmpty)->required();
    addBankOption(program, c.bankLetter);
    // Kept as the user counts, 1 to 128. runProgramChange hands the number on without converting
    // it.
    program->add_option("--number", c.number, "Program number 1 to 128.")
        ->required()
        ->transform(wholeNumberFrom(1, 128));
    addChannelOption(program, c.channel);
    return program;
}

// There is no --number here, since runBankChange passes a letter and a channel alone.
CLI::App* setUpBank(CLI::App& app, Requests& r) {
    BankChange& c = r.bankChange;
    CLI::App* bank =
        app.add_subcommand("bank", "Copy a bank file with every program in another bank letter and MIDI channel.");
    bank->add_option("SOURCE", c.source, "Bank file to read.")->required();
    bank->add_option("-o,--output", c.destination, "Bank file to write.")->check(kNotEmpty)->required();
    addBankOption(bank, c.bankLetter);
    addChannelOption(bank, c.channel);
    return bank;
}

CLI::App* setUpExtract(CLI::App& app, Requests& r) {
    Extraction& e = r.extraction;
    CLI::App* extract = app.add_subcommand("extract", "Copy one program of a bank file into a program file.");
    extract->add_option("BANK", e.bankFile, "Bank file to read.")->required();
    // 128 is the most a bank can hold. Whether this file has that many rows cannot be known before
    // it is read, so a position past its end gets through the parser.
    extract->add_option("--position", e.shownPosition, "Row of the program in the bank, from 1.")
        ->required()
        ->transform(wholeNumberFrom(1, 128));
    extract->add_option("-o,--output", e.destination, "Program file to write.")->check(kNotEmpty)->required();
    return extract;
}

CLI::App* setUpSplit(CLI::App& app, Requests& r) {
    Split& s = r.split;
    CLI::App* split =
        app.add_subcommand("split", "Write every program of a bank file to a new file of its own in a folder.");
    split->add_option("BANK", s.bankFile, "Bank file to read.")->required();
    // The parser refuses an empty word, but does not ask whether the folder exists.
    split->add_option("-d,--directory", s.folder, "Existing folder to write the files into.")->check(kNotEmpty)->required();
    split->add_flag("--pad", s.padded, "Number the files 001_, 002_, ... so that they sort in bank order.");
    split->add_flag("--dry-run", s.dryRun, "Print the files that would be written; write nothing.");
    return split;
}

// The three formats do not exclude one another, unlike the formats of names, so one call may name
// a file for each.
CLI::App* setUpList(CLI::App& app, Requests& r) {
    Listing& l = r.listing;
    CLI::App* list = app.add_subcommand(
        "list", "List a bank's program names as CSV, an HTML page or an Excel worksheet; CSV on stdout by default.");
    list->add_option("BANK", l.bankFile, "Bank file to read.")->required();
    list->add_option("--csv", l.csv, "CSV file to write.")->check(kNotEmpty);
    list->add_option("--html", l.html, "HTML page to write.")->check(kNotEmpty);
    list->add_option("--xls", l.xls, "Excel worksheet to write.")->check(kNotEmpty);
    return list;
}

// --midnam, --reabank, --cubase and --text: one of them at most.
void addNameFormats(CLI::App& command, std::optional<exporting::NameFormat>& chosen) {
    // One table keeps the flag, its format and its help together, so a new format is one more row,
    // and the loops below add and exclude it too.
    const struct {
        const char* flag;
        exporting::NameFormat format;
        const char* what;
    } formats[] = {
        {"--midnam", exporting::NameFormat::Midnam, "A MIDNAM document (Ardour, Pro Tools, Digital Performer)."},
        {"--reabank", exporting::NameFormat::Reabank, "A REAPER .reabank file."},
        {"--cubase", exporting::NameFormat::Cubase, "A Cubase patch-name script."},
        {"--text", exporting::NameFormat::Text, "Plain text, \"A-1 name\" per line."},
    };
    // The options are collected first because the exclusions need both sides to exist.
    std::vector<CLI::Option*> flags;
    for (const auto& f : formats) {
        // format is copied into the callback, since the table is local and gone by the time the
        // line is parsed. chosen is held by reference and has to outlive the parse. It keeps its
        // value when none of the flags is given.
        flags.push_back(command.add_flag_callback(f.flag, [&chosen, format = f.format] { chosen = format; }, f.what));
    }
    for (CLI::Option* flag : flags) {
        for (CLI::Option* other : flags) {
            // An option that excludes itself makes CLI11 throw while it is being set up, hence the
            // test.
            if (other != flag) flag->excludes(other);
        }
    }
}

CLI::App* setUpNames(CLI::App& app, Requests& r) {
    NameListing& n = r.nameListing;
    CLI::App* names = app.add_subcommand(
        "names", "Write the program names of bank files as a list a DAW reads: MIDNAM, REAPER, Cubase or text.");
    names->add_option("FILE", n.files, "Bank or program files, each at its own bank letter.")->required();
    // The letters belong to the files by position, the first letter to the first file. The parser
    // does not compare the two counts.
    names->add_option("--as", n.as, "The bank letter of each file in turn, over its own (repeat for each file).")
        ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
    addNameFormats(*names, n.format);
    names->add_option("-o,--output", n.destination, "File to write, \"-\" for standard output.")->check(kNotEmpty)->required();
    return names;
}

// The order of the files matters: it is the order of the programs in the bank, and with --renumber
// it gives their numbers too.
CLI::App* setUpCreate(CLI::App& app, Requests& r) {
    Creation& c = r.creation;
    CLI::App* create = app.add_subcommand("create", "Assemble a bank file from program files, in the order given.");
    // The limit in the help is not the parser's: a longer list gets through to runCreation.
    create->add_option("PROGRAM", c.programs, "Program or edit-buffer files, at most 128.")->required();
    create->add_option("-o,--output", c.destination, "Bank file to write.")->check(kNotEmpty)->required();
    addBankOption(create, c.bankLetter);
    addChannelOption(create, c.channel);
    create->add_flag("--renumber", c.renumber,
                     "Give each program its position as its program number, instead of keeping its own.");
    create->add_flag("--dry-run", c.dryRun, "Print the bank that would be written; write nothing.");
    return create;
}

// The program of a file that a command changes: the first by default.
void addRowOption(CLI::App* command, int& shownPosition) {
    // Shared by rename and edit, whose default of the first row suits a file of one program as
    // well as a bank.
    command->add_option("--position", shownPosition, "Row of the program in the file, from 1.")
        ->transform(wholeNumberFrom(1, 128))
        ->capture_default_str();
}

CLI::App* setUpRename(CLI::App& app, Requests& r) {
    Renaming& n = r.renaming;
    CLI::App* rename = app.add_subcommand("rename", "Copy a program or bank file with one program renamed.");
    rename->add_option("FILE", n.source, "Program, edit-buffer or bank file to read.")->required();
    addRowOption(rename, n.shownPosition);
    // The length and the characters are not tested here; the text goes to runRename as typed.
    rename->add_option("--name", n.name, "The new name: 1 to 16 printable ASCII characters.")->required();
    rename->add_option("-o,--output", n.destination, "File to write.")->check(kNotEmpty)->required();
    rename->add_flag("--json", n.json, "Print the names before and after as JSON.");
    return rename;
}

// Collects the edits as text and leaves their meaning to editOf in arrange_command.cpp, which
// reports a malformed one as a usage error.
CLI::App* setUpArrange(CLI::App& app, Requests& r) {
    using Kind = tools::ArrangeEdit::Kind;
    Arranging& a = r.arranging;
    CLI::App* arrange = app.add_subcommand(
        "arrange", "Copy a bank with its programs moved, swapped, put in or cleared, slot by slot, in the order given.");
    arrange->add_option("BANK", a.source, "Bank, program or edit-buffer file to read.")->required();
    // Not marked as required, because a dry run does without it. The entry of arrange in kCommands
    // makes the check, once both options are known.
    arrange->add_option("-o,--output", a.destination, "Bank file to write.")->check(kNotEmpty);
    // Each edit is kept as it comes, so that the edits apply in the order typed.
    const auto edit = [&](const char* name, Kind kind, const char* help) {
        // Without trigger_on_parse the callbacks would run after the whole line, option by option:
        // "--swap 1:2 --move 3:4 --swap 5:6" would lose the place of the move between the swaps.
        // kind is copied, since it is a parameter of the helper. a refers to r.arranging, which
        // outlives this function.
        arrange->add_option_function<std::string>(name, [&a, kind](const std::string& text) {
                   a.edits.emplace_back(kind, text);
               }, help)
            ->trigger_on_parse()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    // The four names below have to agree with optionOf, which repeats them in messages.
    edit("--move", Kind::Move, "FROM:TO: the program of slot FROM goes to slot TO; the slots between shift.");
    edit("--swap", Kind::Swap, "A:B: the programs of slots A and B change places.");
    edit("--put", Kind::Put, "SLOT=FILE[:N]: program N (default 1) of FILE replaces slot SLOT.");
    edit("--clear", Kind::Clear, "SLOT: the slot becomes empty; the file leaves it out and nothing moves.");
    // Every program is numbered by its slot now; the flag stays for the
    // scripts that asked for exactly that.
    arrange->add_flag("--renumber")->group("");
    arrange->add_flag("--dry-run", a.dryRun, "Print the bank that would be written; write nothing.");
    return arrange;
}

CLI::App* setUpShow(CLI::App& app, Requests& r) {
    Showing& s = r.showing;
    CLI::App* show = app.add_subcommand("show", "Print every parameter of a program's sound, by section.");
    // One option takes several places, so files and programs of files can be mixed in one call.
    show->add_option("FILE", s.places,
                     "FILE for every program of the file, FILE:N for its program N; - or -:N for standard input.")
        ->required();
    takesStandardInputsPrograms(*show, r.words);
    // The match ignores case and puts the section's own spelling in place of what was typed, so
    // runShow can compare it exactly.
    show->add_option("--section", s.section, "Only this section, such as \"VCF\" or \"Mod matrix 1\".")
        ->transform(CLI::IsMember(model::parameterSections(), CLI::ignore_case));
    show->add_flag("--json", s.json, "Print one JSON array, one object per program.");
    return show;
}

// Name, category and settings are optional one by one, and the parser does not ask for at least
// one of them.
CLI::App* setUpEdit(CLI::App& app, Requests& r) {
    Editing& e = r.editing;
    CLI::App* edit = app.add_subcommand(
        "edit", "Copy a program or bank file with one program's name, category or parameters changed.");
    edit->add_option("FILE", e.source, "Program, edit-buffer or bank file to read.")->required();
    addRowOption(edit, e.shownPosition);
    edit->add_option("--name", e.name, "A new name: 1 to 16 printable ASCII characters.");
    edit->add_option("--category", e.category, "A category by name (Bass, Pad ...) or number 0 to 16.")->check(kNotEmpty);
    // One word per --set: without allow_extra_args(false) the option would go on taking words, and
    // in "edit --set 3=5 a.syx" the file would become a setting. take_all keeps the values of
    // repeated options, in order.
    edit->add_option("--set", e.settings,
                     "PARAMETER=VALUE: a parameter by number or name as show prints it, a value in its range "
                     "or one of its labels; may be given again.")
        ->allow_extra_args(false)
        ->take_all();
    edit->add_option("-o,--output", e.destination, "File to write.")->check(kNotEmpty)->required();
    edit->add_flag("--json", e.json, "Print what changed as JSON.");
    return edit;
}

CLI::App* setUpCompare(CLI::App& app, Requests& r) {
    Comparing& c = r.comparing;
    CLI::App* compare =
        app.add_subcommand("compare", "Compare two dumps position by position, by sound and by name.");
    // A and B are two options rather than one list, so each is required by itself. "compare -:1
    // -:2" puts the first word in A, which is then full, and the second in B.
    compare->add_option("A", c.a, "First program, edit-buffer or bank file; with --distance FILE:N too.")->required();
    compare->add_option("B", c.b, "Second program, edit-buffer or bank file; with --distance FILE:N too.")->required();
    takesStandardInputsPrograms(*compare, r.words);
    // The pointer is kept because --distance below excludes this flag: one lists positions of
    // whole files, the other compares two programs.
    CLI::Option* parameters = compare->add_flag(
        "--params", c.parameters, "List the parameters that differ at each position whose sound differs.");
    compare->add_flag("--distance", c.distance,
                      "Print how far apart the sounds of two programs are, 0 to 1; A and B are then FILE or "
                      "FILE:N, each the file's first program without N.")
        ->excludes(parameters);
    compare->add_flag("--json", c.json, "Print every position as JSON.");
    return compare;
}

// The program asked about and the places to search are separate positional options. The first is
// filled first, so "similar -:2 folder" asks about standard input's program 2.
CLI::App* setUpSimilar(CLI::App& app, Requests& r) {
    SimilarSearch& s = r.similar;
    CLI::App* similar = app.add_subcommand(
        "similar", "The programs whose sounds are nearest a program's, among files and folders (read to the "
                   "bottom) or in the library, nearest first.");
    similar->add_option("FILE[:N]", s.place, "The program: FILE's program N, its first without N; \"-\" for "
                                             "standard input.")
        ->required()
        ->check(kNotEmpty);
    // Not required, since the search may go through the library instead. The second check catches
    // a "-:N" that came after the program's place was filled.
    similar->add_option("IN", s.among, "Files and folders to search; every .syx file in a folder is read.")
        ->check(kNotEmpty)
        ->check(kNotStandardInput);
    takesStandardInputsPrograms(*similar, r.words);
    // Kept as a pointer so that --hidden can require it: hiding is a mark of the library, and
    // files have none.
    CLI::Option* inLibrary = similar->add_flag("--library", s.inLibrary, "Search the library instead.");
    similar->add_flag("--hidden", s.withHidden, "In the library, hidden sounds too; they are left out otherwise.")
        ->needs(inLibrary);
    addNearestOptions(*similar, s.top, s.within);
    similar->add_flag("--json", s.json, "Print the programs as JSON.");
    return similar;
}

// What mutate and blend keep, where they write, and how they say it.
void addLocksAndOutput(CLI::App& command, std::vector<std::string>& locks, std::filesystem::path& destination,
                       bool& json, const std::string& keptAs) {
    // keptAs completes the sentence: mutate keeps a locked parameter "as it is", blend keeps it
    // "as A's".
    std::string help = "A section as show names it (VCF, LFO 1 ...) or a parameter kept ";
    help.append(keptAs).append("; may be given again.");
    // Takes one name for each --lock, so that a file typed after it is not read as a second lock.
    command.add_option("--lock", locks, help)->allow_extra_args(false);
    command.add_option("-o,--output", destination, "File to write.")->check(kNotEmpty)->required();
    command.add_flag("--json", json, "Print what was written, from what and by which seed, as JSON.");
}

CLI::App* setUpMutate(CLI::App& app, Requests& r) {
    Mutating& m = r.mutating;
    CLI::App* mutate = app.add_subcommand(
        "mutate", "Variations of a program's sound: each parameter moved at random by up to the amount, the "
                  "same for the same seed.");
    mutate->add_option("FILE[:N]", m.place, "The program: FILE's program N, its first without N; \"-\" for "
                                            "standard input.")
        ->required()
        ->check(kNotEmpty);
    takesStandardInputsPrograms(*mutate, r.words);
    mutate->add_option("--amount", m.amount, "How far to stray, a percent from 0 to 100.")->required();
    // The range is the whole of a 64-bit unsigned number, so a seed that was printed can be typed
    // in again whatever its size.
    mutate->add_option("--seed", m.seed, "The numbers to draw from (a whole number); chosen and printed when "
                                         "not given. Variation K takes seed + K - 1.")
        ->transform(wholeNumberFrom(0, std::numeric_limits<std::uint64_t>::max()));
    // kMostMade also bounds the steps of blend, so the banks the two commands make have the same
    // greatest size.
    mutate->add_option("--count", m.count, "How many variations, 1 to 128; more than one make a bank.")
        ->transform(wholeNumberFrom(1, kMostMade));
    addLocksAndOutput(*mutate, m.locks, m.destination, m.json, "as it is");
    return mutate;
}

CLI::App* setUpBlend(CLI::App& app, Requests& r) {
    Blending& b = r.blending;
    CLI::App* blend = app.add_subcommand(
        "blend", "A sound between two programs' sounds, or a bank of them from one to the other.");
    // A single option that wants exactly two values, in order: the first is the sound at 0, the
    // second the one at 1.
    blend->add_option("A B", b.places, "The two programs, each FILE or FILE:N; \"-\" for standard input.")
        ->required()
        ->expected(2)
        ->check(kNotEmpty);
    takesStandardInputsPrograms(*blend, r.words);
    // The parser neither makes --at and --steps exclude each other nor asks for one of them; what
    // was given is in the request for runBlend to judge.
    blend->add_option("--at", b.at, "Where between them: 0 is A's sound, 1 B's.");
    blend->add_option("--steps", b.steps, "A bank of this many, 2 to 128, from A's sound to B's.")
        ->transform(wholeNumberFrom(2, kMostMade));
    addLocksAndOutput(*blend, b.locks, b.destination, b.json, "as A's");
    return blend;
}

// The paths are a list without a default: the command does not fall back on the current folder.
CLI::App* setUpDupes(CLI::App& app, Requests& r) {
    DuplicateSearch& d = r.duplicates;
    CLI::App* dupes = app.add_subcommand(
        "dupes", "Group the programs of files and folders (read to the bottom) by sound, whatever their names.");
    dupes->add_option("PATH", d.named, "Files and folders; every .syx file in a folder is read.")->required();
    dupes->add_flag("--json", d.json, "Print the groups as JSON.");
    return dupes;
}

CLI::App* setUpLibrary(CLI::App& app, Requests& r) {
    using Action = LibraryRequest::Action;
    LibraryRequest& l = r.library;
    CLI::App* library = app.add_subcommand(
        "library", "Keep an index of every dump in your folders, and find programs in it by name or by sound.");
    // Exactly one subcommand is allowed. The fields shared below, such as place, fingerprint and
    // withHidden, depend on it: two subcommands in one line would write over each other.
    library->require_subcommand(1);
    // Lets the options of library itself stand after the subcommand too, as in "library find bass
    // --json".
    library->fallthrough();
    library->add_option("--library", l.library,
                        "The library's file; by default $XDG_DATA_HOME/orbelune/library.sqlite3.")->check(kNotEmpty);
    library->add_flag("--json", l.json, "Print the result as JSON.");
    // Records which subcommand was typed and returns it, so that options can be chained to the
    // call. l refers to r.library, so the callback stays valid after this function has returned;
    // chosen is copied.
    const auto action = [&l](CLI::App* command, Action chosen) {
        command->callback([&l, chosen] { l.action = chosen; });
        return command;
    };
    action(library->add_subcommand("add", "Index every accepted dump among the files and folders given, "
                                          "again where one changed, and drop the ones gone."),
           Action::Add)
        ->add_option("PATH", l.added, "Files and folders; every .syx file in a folder is read.")
        ->required()
        ->check(kNotEmpty);
    // Has a list of its own, apart from the one of add. Its paths need not exist, since a file may
    // be dropped from the index after it is gone from the disk.
    action(library->add_subcommand("remove", "Drop files, or whole folders, from the library; nothing on disk "
                                             "is touched."),
           Action::Remove)
        ->add_option("PATH", l.removed, "Files and folders, there or not.")
        ->required()
        ->check(kNotEmpty);
    action(library->add_subcommand("prune", "Drop the files whose path no longer names anything."), Action::Prune);
    // The conditions may be combined, except that --sound excludes --category and --where.
    CLI::App* find = action(library->add_subcommand("find", "Programs whose name holds TEXT, in any case, of a "
                                                            "category, with parameters in ranges, or with the "
                                                            "sound of a program."),
                            Action::Find);
    find->add_option("TEXT", l.text, "Part of a name.");
    // The pointer is needed by the two exclusions below. A text, a tag or --favourite may still be
    // typed beside it.
    CLI::Option* sound =
        find->add_option("--sound", l.sound, "FILE or FILE:N: every place of the sound of that file's program N.");
    find->add_option("--category", l.category, "Only programs of this category: a name (Bass, Pad ...) or 0 to 16.")->check(kNotEmpty)
        ->excludes(sound);
    // The whole condition is one word for the parser, so it needs quotes in a shell.
    // allow_extra_args(false) leaves the word after it free to be TEXT, and take_all keeps the
    // repeated ones.
    find->add_option("--where", l.conditions,
                     "\"PARAMETER OPERATOR VALUE\", the operator one of = != < <= > >=, such as "
                     "\"VCF cutoff >= 100\"; may be given again, all must hold.")->check(kNotEmpty)
        ->allow_extra_args(false)
        ->take_all()
        ->excludes(sound);
    find->add_flag("--favourite", l.favouritesOnly, "Only favourite sounds.");
    // The check runs on each tag typed, by the same rule as when the tag is put on.
    find->add_option("--tag", l.tags, "Only sounds with this tag, in any case; may be given again, all must be there.")
        ->check(kTag)
        ->allow_extra_args(false)
        ->take_all();
    find->add_flag("--hidden", l.withHidden, "Hidden sounds too; they are left out otherwise.");
    // At least one option and no upper limit: the 0 means none. TEXT counts as an option here, so
    // "library find bass" passes and a bare "library find" is a usage error.
    find->require_option(1, 0);
    CLI::App* similar = action(library->add_subcommand("similar", "The library's programs whose sounds are nearest a "
                                                                  "program's, nearest first; reads no file but the "
                                                                  "program's."),
                               Action::Similar);
    // The program is not marked as required, because --sound can stand in its place. The pointer
    // lets --sound exclude it.
    CLI::Option* place = similar->add_option(
        "FILE[:N]", l.place, "The program: FILE's program N, its first without N; \"-\" for standard input.")->check(kNotEmpty);
    // The handler looks for open places in the subcommand it is given, so similar is passed and
    // not library, which has no positional options.
    takesStandardInputsPrograms(*similar, r.words);
    similar->add_option("--sound", l.fingerprint, "A sound the library holds, by the 16 hex digits 'library find' "
                                                  "prints, instead of a program.")
        ->check(kFingerprint)
        ->excludes(place);
    addNearestOptions(*similar, l.top, l.within);
    similar->add_flag("--hidden", l.withHidden, "Hidden sounds too; they are left out otherwise.");
    // A bare "library similar" is refused here, since neither the place nor --sound could be
    // marked as required by itself.
    similar->require_option(1, 0);
    // Fills the same place and fingerprint as similar. The action set by the callback tells
    // runLibrary which of the two was meant.
    CLI::App* mark = action(library->add_subcommand("mark", "Mark a sound, whatever file holds it: a favourite, "
                                                            "hidden, tags and a note; shows its marks."),
                            Action::Mark);
    CLI::Option* markPlace = mark->add_option(
        "FILE[:N]", l.place, "The program: FILE's program N, its first without N; \"-\" for standard input.")->check(kNotEmpty);
    takesStandardInputsPrograms(*mark, r.words);
    mark->add_option("--sound", l.fingerprint, "A sound by the 16 hex digits 'library find' prints, instead of a program.")
        ->check(kFingerprint)
        ->excludes(markPlace);
    // Two flags rather than one, so that giving neither is a case of its own, and a call that just
    // adds a tag says nothing about the favourite. --hide and --show are a pair of the same kind.
    CLI::Option* favourite = mark->add_flag("--favourite", l.favourite, "Make it a favourite.");
    mark->add_flag("--no-favourite", l.notFavourite, "No longer a favourite.")->excludes(favourite);
    CLI::Option* hide = mark->add_flag("--hide", l.hide, "Leave it out of searches unless asked for.");
    mark->add_flag("--show", l.show, "Show it in searches again.")->excludes(hide);
    mark->add_option("--tag", l.tagged, "Tag it with a word (kept as first typed, any case); may be given again.")
        ->check(kTag)
        ->allow_extra_args(false)
        ->take_all();
    // Goes to a list apart from the tags put on, so one call can do both.
    mark->add_option("--untag", l.untagged, "Take a tag off, in any case; may be given again.")
        ->check(kTag)
        ->allow_extra_args(false)
        ->take_all();
    // There is no kNotEmpty here, unlike the options around it, because an empty note has a
    // meaning: it takes the note off.
    mark->add_option("--note", l.note, "A note of it; \"\" takes the note off.")->check(kNote);
    // The place counts as an option too, so "library mark a.syx" is enough by itself, and leads to
    // showing the marks.
    mark->require_option(1, 0);
    action(library->add_subcommand("tags", "Every tag in use, with the number of sounds that carry it."), Action::Tags);
    CLI::App* set = action(library->add_subcommand("set", "A set: a named, ordered list of up to 128 sounds (a gig, "
                                                          "a project); add, remove, move, list, delete, or write it "
                                                          "as a bank."),
                           Action::Set);
    // The name is the one positional value of set; the programs to add come through --add and its
    // list.
    set->add_option("NAME", l.setName, "The set's name.")->required()->check(kNotEmpty)->check(kSetName);
    // One --add takes a list of any length, unlike the options with one value each, so "--add
    // a.syx b.syx:3" puts in two places.
    CLI::Option* added = set->add_option("--add", l.setAdded, "FILE or FILE:N: programs' sounds put at the end.")
                             ->check(kNotEmpty)
                             ->expected(1, CLI::detail::expected_max_vector_size);
    // Passes the option --add as well. In "set gig --add a.syx -:2" the name is already filled, so
    // without it "-:2" would find no open place and be refused.
    takesStandardInputsPrograms(*set, r.words, added);
    CLI::Option* removed = set->add_option("--remove", l.setRemoved, "The position (from 1) to take out.")
                               ->transform(wholeNumberFrom(1, 128));
    // Kept as text: the parser checks just that it is not empty and leaves FROM:TO to be taken
    // apart later.
    CLI::Option* moved = set->add_option("--move", l.setMoved, "FROM:TO, positions from 1.")->check(kNotEmpty);
    CLI::Option* listed = set->add_flag("--list", l.setListed, "List its sounds in order (what the other actions print after).");
    CLI::Option* deleted = set->add_flag("--delete", l.setDeleted, "Delete the set; no sound or file changes.");
    CLI::Option* bank = set->add_option("--bank", l.setBank, "Write it as a bank of this letter, A to H: slot N is "
                                                             "sound N, from a file that still holds it.")
                            ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
    CLI::Option* output = set->add_option("-o,--output", l.setOutput, "The bank file to write, \"-\" for standard output.")
                              ->check(kNotEmpty);
    // The two need each other: a letter without a file, or a file without a letter, is a usage
    // error.
    bank->needs(output);
    output->needs(bank);
    // The six actions exclude one another in pairs. --output is not among them, since it belongs
    // to --bank and needs it. None is required here, so a name alone gets through to runLibrary.
    for (CLI::Option* one : {added, removed, moved, listed, deleted, bank}) {
        for (CLI::Option* other : {added, removed, moved, listed, deleted, bank}) {
            // The test leaves out the pair of an option with itself, which CLI11 would refuse by
            // throwing.
            if (one != other) one->excludes(other);
        }
    }
    action(library->add_subcommand("sets", "Every set, with the number of sounds it holds."), Action::Sets);
    CLI::App* marks = action(library->add_subcommand("marks", "Write every mark and set to a file of JSON, by sound, "
                                                              "or put the marks and sets of such a file in the library."),
                             Action::Marks);
    // Import excludes this option, so one call moves marks in one direction.
    CLI::Option* exportTo =
        marks->add_option("--export", l.exportTo, "The file to write, \"-\" for standard output.")->check(kNotEmpty);
    marks->add_option("--import", l.importFrom, "The file to put in: tags joined, notes kept or joined, a set of a "
                                                "name taken with other sounds named apart, \"-\" for standard input.")
        ->check(kNotEmpty)
        ->excludes(exportTo);
    // One number means exactly that many, not at least: either --export or --import.
    marks->require_option(1);
    // The helper returns the subcommand, so the flag is added to dupes and not to library. names
    // does the same with the same field.
    action(library->add_subcommand("dupes", "The sounds found in more than one place."), Action::Dupes)
        ->add_flag("--hidden", l.withHidden, "Hidden sounds too; they are left out otherwise.");
    action(library->add_subcommand("names", "The names that different sounds share."), Action::Names)
        ->add_flag("--hidden", l.withHidden, "Hidden sounds too; they are left out otherwise.");
    action(library->add_subcommand("stats", "Files (and how many are gone), programs, distinct sounds and the library's size."),
           Action::Stats);
    CLI::App* check = action(library->add_subcommand("check", "Whether the library is whole: SQLite's quick check of "
                                                              "its pages and the library's own checks; exits 1 when "
                                                              "anything is wrong."),
                             Action::Check);
    // A deeper check and a repair are independent flags, and may be given together.
    check->add_flag("--full", l.fullCheck, "SQLite's full integrity check, which compares every index with its table.");
    check->add_flag("--repair", l.repair, "When damaged, keep the file aside as FILE.damaged and make the library "
                                          "again: its folders added again, the marks and sets that can be read.");
    return library;
}

CLI::App* setUpMidi(CLI::App& app, Requests& r) {
    using Action = MidiRequest::Action;
    MidiRequest& m = r.midi;
    CLI::App* midi = app.add_subcommand("midi", "Receive programs and banks from the synth and send them to it.");
    // As in library, one subcommand for each run, which lets them share fields such as bankLetter,
    // file, all and dryRun.
    midi->require_subcommand(1);
    // The port, the channel and the timing belong to midi itself; with this they may also be typed
    // after the subcommand.
    midi->fallthrough();
    midi->add_option("--api", m.api, "alsa or jack; by default $ORBELUNE_MIDI_API, else alsa.");
    midi->add_option("--port", m.port,
                     "The synth: its number in 'midi ports', or part of its name; by default $ORBELUNE_MIDI_PORT.");
    // The channel has a default, so its value cannot tell "--channel 1" from no option at all. The
    // function given to each runs when a value was typed and sets channelGiven, by which a send
    // can keep the file's own channel.
    midi->add_option("--channel", m.channel,
                     "The synth's MIDI channel 1 to 16 (its device ID plus one); a send without it keeps the file's own.")
        ->transform(wholeNumberFrom(1, 16))
        ->each([&m](const std::string&) { m.channelGiven = true; })
        ->capture_default_str();
    // The lower bound is 1, so a wait of no time cannot be asked for, while retries may be 0.
    midi->add_option("--timeout", m.timeoutMs, "Milliseconds to wait for each answer.")
        ->transform(wholeNumberFrom(1, 600000))
        ->capture_default_str();
    midi->add_option("--retries", m.retries,
                     "How often a program that did not come within the timeout is asked for again by itself.")
        ->transform(wholeNumberFrom(0, 10))
        ->capture_default_str();
    midi->add_flag("--json", m.json, "Print the result as JSON.");
    // The same pattern as in setUpLibrary: the callback notes the action, and runMidi gets one
    // request whatever the subcommand.
    const auto action = [&m](CLI::App* command, Action chosen) {
        command->callback([&m, chosen] { m.action = chosen; });
        return command;
    };
    action(midi->add_subcommand("ports", "List the MIDI devices, each with its number."), Action::Ports);
    action(midi->add_subcommand("identify", "Ask which DeepMind answers, and on which channel."), Action::Identify);

    CLI::App* receive = action(midi->add_subcommand("receive", "Receive a bank range, a program or the edit buffer."),
                               Action::Receive);
    // The first of four ways to say what to receive: a bank, a program, the edit buffer or
    // everything. Each one below excludes those before it, which covers the pairs, as an exclusion
    // in CLI11 holds in both directions.
    CLI::Option* bank = receive->add_option("--bank", m.bankLetter, "Bank letter A to H: receive its programs.")
                            ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
    // A range has no meaning without a letter, hence the need for --bank. Each end is checked
    // against 1 to 128 by itself.
    receive->add_option("--first", m.first, "First program of the bank range.")
        ->transform(wholeNumberFrom(1, 128))
        ->needs(bank);
    receive->add_option("--last", m.last, "Last program of the bank range.")
        ->transform(wholeNumberFrom(1, 128))
        ->needs(bank);
    // Takes two words, "--program B 5". They are kept as text, and no validator looks at them
    // here.
    CLI::Option* program =
        receive->add_option("--program", m.program, "LETTER NUMBER: one program.")->expected(2)->excludes(bank);
    CLI::Option* editBuffer =
        receive->add_flag("--edit-buffer", m.editBuffer, "The sound being edited.")->excludes(bank)->excludes(program);
    CLI::Option* all = receive->add_flag("--all", m.all, "Every bank, A to H, each into a file of its own (-d DIR).")
                           ->excludes(bank)
                           ->excludes(program)
                           ->excludes(editBuffer);
    receive->add_flag("--partial", m.partial, "When programs are missing, write those that came all the same.");
    receive->add_option("-o,--output", m.destination, "File to write.")->check(kNotEmpty);
    // A folder goes with --all, which makes a file for each bank; the other choices write to
    // --output.
    receive->add_option("-d,--directory", m.folder, "With --all: the existing folder of the backup.")->check(kNotEmpty)->needs(all);
    // Shown in the help with its default, which is read from the request at this point.
    receive->add_option("--name-format", m.nameFormat, "With --all: each bank's file name, {bank} standing for its letter.")
        ->needs(all)
        ->capture_default_str();
    // Tied to --all, so it cannot be given for the single file of --output.
    receive->add_flag("--replace", m.replace, "With --all: replace the files of an earlier backup in the folder.")
        ->needs(all);

    CLI::App* send = action(midi->add_subcommand("send", "Send a program, bank or edit-buffer file to the synth, "
                                                         "which stores each program at its bank and number."),
                            Action::Send);
    send->add_option("FILE", m.file, "The file to send.")->required();
    // Zero is allowed and means no pause between two programs; the wait for an answer is a
    // separate option, --timeout.
    send->add_option("--interval", m.intervalMs, "Milliseconds between two programs.")
        ->transform(wholeNumberFrom(0, 10000))
        ->capture_default_str();
    send->add_flag("--dry-run", m.dryRun, "Print the places it would replace; send nothing.");
    send->add_flag("--verify", m.verify, "Ask the synth for each slot sent and compare it with what was sent.");

    CLI::App* set = action(midi->add_subcommand("set", "Change parameters of the sound the synth is playing, as NRPN "
                                                       "on the channel; nothing is stored."),
                           Action::Set);
    // Positional, while edit takes its settings through --set. There is no file here that the
    // words could be confused with.
    set->add_option("PARAMETER=VALUE", m.settings,
                    "A parameter of the sound or the category, by number or name as show prints it, and a value in "
                    "its range or one of its labels; in the order given.")
        ->required();
    // Writes the same field as the dry run of send; the action tells what is to be printed.
    set->add_flag("--dry-run", m.dryRun, "Print the messages in hexadecimal; send nothing.");

    CLI::App* play = action(midi->add_subcommand("play", "Play program N of a file (its first without N) through the "
                                                         "synth's edit buffer; nothing is stored."),
                            Action::Play);
    // Uses place, which may carry ":N", while send and compare take a whole file in file.
    play->add_option("FILE[:N]", m.place, "A program, edit-buffer or bank file, \"-\" for standard input.")
        ->required();
    takesStandardInputsPrograms(*play, r.words);

    CLI::App* listen = action(
        midi->add_subcommand("listen", "Print each parameter change the synth sends from its panel (NRPN), as it "
                                       "comes; Ctrl+C ends."),
        Action::Listen);
    // Has no default to show. Neither limit is required, so a call without them listens until it
    // is interrupted.
    listen->add_option("--count", m.count, "End after this many changes.")->transform(wholeNumberFrom(1, 1000000));
    // Kept in a field of its own: capture has a default length, which would end a listen given
    // without --seconds.
    listen->add_option("--seconds", m.listenSeconds, "End after this long, 0.1 to 86400.")
        ->transform(decimalFrom("0.1", "86400"));

    CLI::App* compare = action(
        midi->add_subcommand("compare", "Compare a bank of the synth with a file, position by position; write nothing."),
        Action::Compare);
    // Required here, though it is optional in receive and names, which have other choices beside
    // it.
    compare->add_option("--bank", m.bankLetter, "Bank letter A to H.")
        ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case))
        ->required();
    compare->add_option("FILE", m.file, "Program, edit-buffer or bank file.")->required();

    CLI::App* names = action(
        midi->add_subcommand("names", "List a bank's names, by the synth's names dump where it answers one."),
        Action::Names);
    // Neither this nor --all is marked as required; the exclusion below just keeps them from being
    // typed together.
    CLI::Option* namesBank = names->add_option("--bank", m.bankLetter, "Bank letter A to H.")
                                 ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
    names->add_flag("--all", m.all, "Every bank, A to H.")->excludes(namesBank);
    // The same four flags as the names command, filling listFormat, so both commands offer the
    // same formats.
    addNameFormats(*names, m.listFormat);
    names->add_option("-o,--output", m.destination, "The name list to write, \"-\" for standard output.")->check(kNotEmpty);

    CLI::App* capture = action(
        midi->add_subcommand("capture", "Record the dumps the synth sends from its own menu."), Action::Capture);
    capture->add_option("--seconds", m.seconds, "How long to listen, 0.1 to 3600.")
        ->transform(decimalFrom("0.1", "3600"))
        ->capture_default_str();
    // The pointer lets --directory exclude it: the dumps go together into one file, or each into
    // its own in a folder.
    CLI::Option* captureFile =
        capture->add_option("-o,--output", m.destination, "File to write: one program, one edit buffer, or a bank.")->check(kNotEmpty);
    capture->add_option("-d,--directory", m.folder, "Existing folder: each dump in a new file of its own.")->check(kNotEmpty)
        ->excludes(captureFile);
    return midi;
}

// Ties a word of the command line to the function that declares its options and the one that runs
// it.
struct Command {
    const char* name;
    CLI::App* (*setUp)(CLI::App&, Requests&);
    // A plain function pointer, so the lambdas in the table cannot capture: what they need comes
    // through the request and the files.
    int (*run)(Requests&, CommandFiles&);
};

// The name in a row has to equal the one its set-up function gives the subcommand: commandNamed
// compares the word typed with this one, the parser with the other. A new command is a row here, a
// member in Requests and a set-up function. The order of the rows is the order in the help and in
// commandList.
const Command kCommands[] = {
    {"info", setUpInfo, [](Requests& r, CommandFiles& f) { return runInfo(r.infoFiles, r.infoJson, f); }},
    {"program", setUpProgram, [](Requests& r, CommandFiles& f) { return runProgramChange(r.programChange, f); }},
    {"bank", setUpBank, [](Requests& r, CommandFiles& f) { return runBankChange(r.bankChange, f); }},
    {"extract", setUpExtract, [](Requests& r, CommandFiles& f) { return runExtraction(r.extraction, f); }},
    {"split", setUpSplit, [](Requests& r, CommandFiles& f) { return runSplit(r.split, f); }},
    {"list", setUpList, [](Requests& r, CommandFiles& f) { return runListing(r.listing, f); }},
    {"names", setUpNames, [](Requests& r, CommandFiles& f) { return runNameListing(r.nameListing, f); }},
    {"create", setUpCreate, [](Requests& r, CommandFiles& f) { return runCreation(r.creation, f); }},
    {"rename", setUpRename, [](Requests& r, CommandFiles& f) { return runRename(r.renaming, f); }},
    {"arrange", setUpArrange, [](Requests& r, CommandFiles& f) {
         // "Required unless --dry-run" depends on two options, so it is tested once the line is
         // parsed. It ends as a usage error, as a missing option does elsewhere.
         if (!r.arranging.dryRun && r.arranging.destination.empty()) {
             return usageError(f.console().err, "--output is required", "arrange");
         }
         return runArrange(r.arranging, f);
     }},
    {"show", setUpShow, [](Requests& r, CommandFiles& f) { return runShow(r.showing, f); }},
    {"edit", setUpEdit, [](Requests& r, CommandFiles& f) { return runEdit(r.editing, f); }},
    {"compare", setUpCompare, [](Requests& r, CommandFiles& f) { return runCompare(r.comparing, f); }},
    {"dupes", setUpDupes, [](Requests& r, CommandFiles& f) { return runDupes(r.duplicates, f); }},
    {"similar", setUpSimilar, [](Requests& r, CommandFiles& f) { return runSimilar(r.similar, f); }},
    {"mutate", setUpMutate, [](Requests& r, CommandFiles& f) { return runMutate(r.mutating, f); }},
    {"blend", setUpBlend, [](Requests& r, CommandFiles& f) { return runBlend(r.blending, f); }},
    {"library", setUpLibrary, [](Requests& r, CommandFiles& f) { return runLibrary(r.library, f); }},
    {"midi", setUpMidi, [](Requests& r, CommandFiles& f) { return runMidi(r.midi, f); }},
};

}  // namespace

// Builds the whole tree of commands without parsing a line. The app and the requests live for the
// length of the visit, so a visitor must not keep pointers to commands or options.
void visitEveryCommand(const std::function<void(CLI::App& app)>& visit) {
    CLI::App app;
    Requests requests;
    for (const Command& command : kCommands) command.setUp(app, requests);
    visit(app);
}

namespace {

// The match is exact and minds case: "List" finds nothing, and run then reports an unknown
// command.
const Command* commandNamed(const std::string& word) {
    for (const Command& command : kCommands) {
        if (word == command.name) return &command;
    }
    return nullptr;
}

// The command and its subcommand as typed, "library find": what a usage
// error's help names.
std::string commandWords(const CLI::App& command) {
    std::string words = command.get_name();
    // Called without a filter, get_subcommands gives those that were parsed, not those that were
    // declared, so this adds the one subcommand typed.
    for (const CLI::App* below : command.get_subcommands()) words.append(" ").append(below->get_name());
    return words;
}

}  // namespace

std::vector<std::string> commandList() {
    std::vector<std::string> list;
    // With a filter, get_subcommands goes through the declared commands. Nothing is parsed here,
    // so the call without one would give an empty list.
    const auto every = [](CLI::App*) { return true; };
    // A std::function rather than auto, because the lambda calls itself by this name.
    const std::function<void(CLI::App&, const std::string&)> walk = [&](CLI::App& command, const std::string& words) {
        const std::vector<CLI::App*> below = command.get_subcommands(every);
        // Commands that lead to others are left out: "library find" is listed, "library" alone is
        // not. The root app has no words, so its commands begin without a leading space.
        if (below.empty()) list.push_back(words);
        for (CLI::App* next : below) walk(*next, words.empty() ? next->get_name() : words + " " + next->get_name());
    };
    visitEveryCommand([&walk](CLI::App& app) { walk(app, {}); });
    return list;
}

// Sets up what the line needs, parses it into requests, and runs the one command parsed. A usage
// error is answered before a command starts, and the exceptions of a command end as a message and
// a status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Orbelune: DeepMind 6/12/12D program and bank dumps: change, take apart, list and assemble them,\n"
                 "keep a library of them, and receive them from the synth and send them to it over MIDI.\n"
                 "\"-\" stands for standard input or output where one file is read or written.",
                 "orbelune-cli"};
    // Makes a line without a command a parse error, which is why the last return of this function
    // is not met in ordinary use.
    app.require_subcommand(1);
    // -q may come after the command too.
    app.fallthrough();
    // Holds the three streams given by the caller, so the commands write there and a test can pass
    // streams of its own.
    Console console{in, out, err};
    app.add_flag("-q,--quiet", console.quiet, "Print nothing on success.");

    // Only the command asked for is set up: a short command's run is mostly
    // its start, and a new command costs the others nothing. --version alone
    // needs none; with a word that names none, or with no command, every
    // command is, for the help and the error. The version flag, too, only
    // where it is asked for or could be shown.
    const std::string word = commandWord(argc, argv);
    // Null both for an unknown word and for no word; word.empty() tells the two apart further
    // down.
    const Command* named = commandNamed(word);
    if (!named || asksForVersion(argc, argv) || asksForHelp(argc, argv)) {
        app.set_version_flag("--version", std::string("orbelune-cli ") + ORBELUNE_VERSION, "Print the version.");
    }
    // A help flag beside --version sets the commands up after all, since the help lists them.
    const bool versionOnly = word.empty() && asksForVersion(argc, argv) && !asksForHelp(argc, argv);
    Requests requests;
    // Filled before the parse, because the "-:" callbacks search it while the line is read. The
    // min covers an argc of 0, where argv + 1 would lie past the end.
    requests.words.assign(argv + std::min(argc, 1), argv + argc);
    std::vector<std::pair<const Command*, CLI::App*>> setUp;
    for (const Command& command : kCommands) {
        // With a known word just its command is set up. Without one, all are, except for --version
        // alone: "list b.syx" sets up one, "lst" sets up all of them, "--version" none.
        if (named ? named == &command : !versionOnly) setUp.emplace_back(&command, command.setUp(app, requests));
    }

    try {
        // CLI11 reports help and version as exceptions derived from ParseError, so their handlers
        // have to stand before the one for errors.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help that was asked for is a result and not an error: it goes to out with status 0. Once
        // the parser has entered a command, its help is printed, otherwise that of the whole
        // program.
        out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        // Tested first, because the parser's own message for such a line would speak of what is
        // missing or left over and not of the word as a command.
        if (!word.empty() && !named) return usageError(err, "unknown command \"" + word + "\"", {});
        // The help of what was typed, "library mark", where the parser got that far.
        const std::vector<CLI::App*> parsed = app.get_subcommands();
        // When the parser failed before it entered a command, the word typed still names the help
        // to point to.
        const std::string command = parsed.empty() ? word : commandWords(*parsed.front());
        // A word the command does not know is the likelier mistake than
        // what it then found missing.
        const std::vector<std::string> unknown = app.remaining(true);
        // "list --cvs" lacks its BANK, but the option is also unknown: remaining(true) gathers
        // such words from the subcommands too, and the message then names "--cvs" in place of the
        // missing file.
        if (!unknown.empty() && dynamic_cast<const CLI::RequiredError*>(&error)) {
            return usageError(err, CLI::ExtrasError(unknown).what(), command);
        }
        return usageError(err, error.what(), command);
    }

    for (const auto& [command, subcommand] : setUp) {
        // With a known word setUp has one entry. With several set up, this finds the one typed.
        if (!subcommand->parsed()) continue;
        // Made for this command alone and given its words, "library find" for example.
        CommandFiles files(console, commandWords(*subcommand));
        // Whatever a routine could not foresee ends as a failure with its
        // reason, never as an abort.
        try {
            // The command's own status becomes that of the program. The table's function picks its
            // member out of requests, which the parse has filled.
            return command->run(requests, files);
        } catch (const std::bad_alloc&) {
            // The standard library would say only "std::bad_alloc".
            note(console) << "there is not enough memory for this\n";
            // Stands before the general handler because bad_alloc is itself a std::exception and
            // would be caught there with its bare name.
            return kExitRefused;
        } catch (const std::exception& error) {
            note(console) << error.what() << "\n";
            return kExitRefused;
        }
    }
    // Keeps a status for a parse that succeeded without a command; require_subcommand above makes
    // the parser throw in that case.
    return kExitUsage;
}

}  // namespace orbelune::cli
