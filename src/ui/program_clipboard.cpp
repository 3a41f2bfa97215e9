// SPDX-License-Identifier: MIT
#include "ui/program_clipboard.h"

#include <QStringList>

#include "tools/bank_creator.h"
#include "ui/name_text.h"

namespace orbelune::ui {
namespace {

// Each slot: its form (0 empty, 1 program dump, 2 edit buffer), its length
// in two bytes, most significant first, then its bytes.
enum : char { Empty = 0, ProgramDump = 1, EditBuffer = 2 };

}  // namespace

// Turns a list of slots into clipboard data and back. mimeOfSlots writes one record per slot in
// order, empty ones included, and joins the names into plain text; slotsOfMime walks the same
// records and gives up the whole list at the first that does not fit. refusalToJoinABank stops at
// the first program a bank cannot take.
QMimeData* mimeOfSlots(const std::vector<model::Slot>& content) {
    QByteArray bytes;
    QStringList names;
    for (const model::Slot& slot : content) {
        if (!slot) {
            bytes.append(Empty);
            // An empty slot adds a blank name, so the text keeps a line for it.
            names << QString();
            continue;
        }
        const model::Bytes& program = slot->bytes();
        bytes.append(slot->isEditBuffer() ? EditBuffer : ProgramDump);
        // A program of 300 bytes gets the length bytes 1 and 44, as 300 is 1 * 256 + 44.
        bytes.append(static_cast<char>((program.size() >> 8) & 0xFF));
        bytes.append(static_cast<char>(program.size() & 0xFF));
        bytes.append(reinterpret_cast<const char*>(program.data()), static_cast<qsizetype>(program.size()));
        names << shownName(slot->name()).trimmed();
    }
    // It has no parent, so whoever receives it must take ownership.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kProgramsMimeType), bytes);
    data->setText(names.join(QLatin1Char('\n')));
    return data;
}

std::optional<std::vector<model::Slot>> slotsOfMime(const QMimeData* data) {
    if (!data || !data->hasFormat(QString::fromLatin1(kProgramsMimeType))) return std::nullopt;
    const QByteArray bytes = data->data(QString::fromLatin1(kProgramsMimeType));
    std::vector<model::Slot> content;
    for (qsizetype at = 0; at < bytes.size();) {
        const char form = bytes[at++];
        if (form == Empty) {
            content.emplace_back();
            continue;
        }
        // The form byte is already behind the position here, so two more bytes must remain for the
        // length.
        if ((form != ProgramDump && form != EditBuffer) || at + 2 > bytes.size()) return std::nullopt;
        // Without the unsigned casts, a byte above 127 could widen to a negative number and spoil
        // the length.
        const auto length = static_cast<qsizetype>((static_cast<unsigned char>(bytes[at]) << 8) |
                                                   static_cast<unsigned char>(bytes[at + 1]));
        at += 2;
        if (length == 0 || at + length > bytes.size()) return std::nullopt;
        const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.constData() + at);
        content.emplace_back(model::Program(form == EditBuffer ? model::ProgramForm::EditBuffer
                                                             : model::ProgramForm::ProgramDump,
                                          model::Bytes(start, start + length)));
        at += length;
    }
    // Data of zero bytes count as none, so a returned list has at least one slot.
    if (content.empty()) return std::nullopt;
    return content;
}

std::optional<tools::reason::NotABankRecord> refusalToJoinABank(const std::vector<model::Slot>& content) {
    for (const model::Slot& slot : content) {
        if (!slot) continue;
        const std::string name = "\"" + shownName(slot->name()).trimmed().toStdString() + "\"";
        if (auto refusal = tools::refusalToJoinABank(*slot, name)) return refusal;
    }
    return std::nullopt;
}

}  // namespace orbelune::ui
