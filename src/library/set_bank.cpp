// SPDX-License-Identifier: MIT
#include "library/set_bank.h"

#include "library/program_of_row.h"
#include "model/bank_document.h"
#include "sysex/file_check.h"

namespace orbelune::library {

std::optional<SetAsBank> bankOfSet(Library& index, const std::string& name, std::uint8_t bankByte) {
    const std::optional<std::vector<SetSound>> sounds = index.setSounds(name);
    if (!sounds) return std::nullopt;
    SetAsBank made;
    std::vector<model::Slot> slots(sounds->size());
    for (std::size_t position = 0; position < sounds->size(); ++position) {
        // The first place the library knows whose file still holds the sound.
        for (const ProgramRow& row : index.withSound((*sounds)[position].sound)) {
            auto program = programOfRow(row);
            if (program && sysex::fitsInABank(*program)) {
                slots[position] = std::move(program.value());
                break;
            }
        }
        if (!slots[position]) made.missing.emplace_back(position, (*sounds)[position].name);
    }
    // Through the bank document, so that the bank is what a bank editor
    // would save: slot N is program N of the bank's letter.
    model::BankDocument document;
    (void)document.paste(0, slots);
    (void)document.setBank(bankByte);
    made.bank = document.saved();
    return made;
}

}  // namespace orbelune::library
