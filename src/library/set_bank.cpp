// SPDX-License-Identifier: MIT
#include "library/set_bank.h"

#include <algorithm>

#include "library/program_of_row.h"
#include "library/search.h"
#include "model/bank_document.h"
#include "sysex/file_check.h"

namespace orbelune::library {

std::optional<SetAsSlots> slotsOfSet(Library& index, const std::string& name) {
    const std::optional<std::vector<SetSound>> sounds = index.setSounds(name);
    if (!sounds) return std::nullopt;
    SetAsSlots made;
    made.programs.resize(sounds->size());
    for (std::size_t position = 0; position < sounds->size(); ++position) {
        // A set keeps what it was given: its hidden sounds too.
        for (const ProgramRow& row : withSound(index, (*sounds)[position].sound, SearchScope::everything())) {
            auto program = programOfRow(row);
            if (program && sysex::fitsInABank(*program)) {
                made.programs[position] = std::move(program.value());
                if (std::find(made.files.begin(), made.files.end(), row.file) == made.files.end()) {
                    made.files.push_back(row.file);
                }
                break;
            }
        }
        if (!made.programs[position]) made.missing.emplace_back(position, (*sounds)[position]);
    }
    return made;
}

std::optional<SetAsBank> bankOfSet(Library& index, const std::string& name, std::uint8_t bankByte) {
    std::optional<SetAsSlots> slots = slotsOfSet(index, name);
    if (!slots) return std::nullopt;
    // Through the bank document, so that the bank is what a bank editor
    // would save: slot N is program N of the bank's letter.
    model::BankDocument document;
    (void)document.paste(0, slots->programs);
    (void)document.setBank(bankByte);
    return SetAsBank{document.saved(), std::move(slots->missing), std::move(slots->files)};
}

}  // namespace orbelune::library
