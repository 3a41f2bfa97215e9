// SPDX-License-Identifier: MIT
#include "model/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "model/packing.h"
#include "support/dumps.h"

namespace orbelune::model {
namespace {

// Every data bit set: a setter that touches more than its field shows here.
Bytes everyBitSet(Bytes record, std::size_t dataStart) {
    // The last byte is left as it was because it closes the message and holds no data. 0x7F is the
    // most a byte can hold with its top bit clear, which is the form packed data take.
    for (std::size_t at = dataStart; at < record.size() - 1; ++at) record[at] = 0x7F;
    return record;
}

Bytes withOddName(Bytes record) {
    Program program(ProgramForm::ProgramDump, record);
    const std::size_t at = program.dataStart() + packedPlaceOf(kNameFirstDataByte).low;
    record[at] = 0x00;
    // Two bytes on lies the second character, not the third. The first character, data byte 223,
    // ends its group of eight packed bytes at byte 265 of a program dump, so byte 266 carries the
    // top bits of the next seven characters and the second one sits at 267.
    record[at + 2] = 0x7F;
    return record;
}

struct Case {
    const char* what;
    ProgramForm form;
    Bytes bytes;
};

// The setter, unpacking and conversion tests all run over these rows. They mix both forms with the
// shorter data of protocol 06 and with filled data, so a setter that fails to clear old bits is
// caught as well as one that fails to set new ones.
std::vector<Case> cases() {
    return {
        {"program dump", ProgramForm::ProgramDump, testing::programRecord(2, 5, 3, "Brass Set 1")},
        {"edit buffer", ProgramForm::EditBuffer, testing::editBuffer("Edited Sound", 9)},
        {"protocol 06 program dump", ProgramForm::ProgramDump, testing::ofProtocol06(testing::programRecord(7, 127, 15))},
        {"protocol 06 edit buffer", ProgramForm::EditBuffer, testing::ofProtocol06(testing::editBuffer())},
        {"every bit set", ProgramForm::ProgramDump,
         everyBitSet(testing::programRecord(1, 1, 1), kProgramDataStart)},
        {"every bit set, edit buffer", ProgramForm::EditBuffer,
         everyBitSet(testing::editBuffer(), kEditBufferDataStart)},
        {"NUL and DEL in the name", ProgramForm::ProgramDump, withOddName(testing::programRecord())},
    };
}

// The bytes and bits a field owns, as (byte, mask).
using Bits = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Packing keeps the low seven bits of a data byte in one record byte and its eighth bit in
// another, shared with its neighbours in the group. That is why the second entry owns only
// highMask and the rest of that byte must stay untouched.
Bits dataBits(const Program& program, std::size_t index) {
    const PackedPlace place = packedPlaceOf(index);
    return {{program.dataStart() + place.low, 0x7F}, {program.dataStart() + place.highByte, place.highMask}};
}

// Only the owned bits may differ.
void expectOnlyChanged(const Bytes& before, const Bytes& after, const Bits& owned, const std::string& what) {
    // A size mismatch leaves this helper at once, since the loop reads both records by the first
    // one's length. The calling test goes on.
    ASSERT_EQ(before.size(), after.size()) << what;
    for (std::size_t at = 0; at < before.size(); ++at) {
        std::uint8_t mask = 0;
        // A byte may be listed more than once, so its masks are joined: up to seven name
        // characters share one byte of top bits, and each adds its own bit.
        for (const auto& [byte, bits] : owned) {
            if (byte == at) mask |= bits;
        }
        EXPECT_EQ(before[at] & ~mask, after[at] & ~mask) << what << ": byte " << at;
    }
}

TEST(Program, EachSetterChangesItsOwnBitsAndReadsBack) {
    for (const Case& c : cases()) {
        const Program original(c.form, c.bytes);
        ASSERT_EQ(original.bytes(), c.bytes);
        // An edit buffer has no bank or number. For it those two setters own no bits, so they must
        // leave the record as it was, and the getters must stay empty.
        const bool buffer = c.form == ProgramForm::EditBuffer;
        // Owned bits are worked out anew for each case, because the data start two bytes earlier
        // in an edit buffer. The value 0xA5 has its top bit set, so the data byte setter must
        // write both places: 0x25 in the low byte and the eighth bit in the shared one.
        const struct {
            const char* setter;
            std::function<void(Program&)> set;
            std::function<bool(const Program&)> readsBack;
            Bits owned;
        } setters[] = {
            {"name", [](Program& p) { p.setName("Pad"); },
             [](const Program& p) {
                 // The whole data byte: a top bit left set would be a character the synth does not show.
                 bool whole = true;
                 for (std::size_t i = 0; i < kNameLength && kNameFirstDataByte + i < p.dataSize(); ++i) {
                     // The first three characters must match the new name and the other thirteen
                     // must be spaces, so nothing of a longer old name such as Brass Set 1
                     // survives.
                     whole = whole && p.dataByte(kNameFirstDataByte + i) == static_cast<std::uint8_t>(i < 3 ? "Pad"[i] : ' ');
                 }
                 return whole && p.name() == "Pad             ";
             },
             [&] {
                 Bits bits;
                 for (std::size_t i = 0; i < kNameLength; ++i) {
                     const PackedPlace place = packedPlaceOf(kNameFirstDataByte + i);
                     bits.push_back({original.dataStart() + place.low, 0xFF});
                     bits.push_back({original.dataStart() + place.highByte, place.highMask});
                 }
                 return bits;
             }()},
            {"category", [](Program& p) { p.setCategory(12); },
             [](const Program& p) { return p.category() == 12; }, dataBits(original, kCategoryDataByte)},
            {"data byte", [](Program& p) { p.setDataByte(100, 0xA5); },
             [](const Program& p) { return p.dataByte(100) == 0xA5; }, dataBits(original, 100)},
            {"device ID", [](Program& p) { p.setDeviceId(11); },
             [](const Program& p) { return p.deviceId() == 11; }, {{kDeviceIdOffset, 0xFF}}},
            {"bank", [](Program& p) { p.setBank(6); },
             [buffer](const Program& p) { return buffer ? !p.bank() : p.bank() == 6; },
             buffer ? Bits{} : Bits{{kBankOffset, 0xFF}}},
            {"number", [](Program& p) { p.setNumber(99); },
             [buffer](const Program& p) { return buffer ? !p.number() : p.number() == 99; },
             buffer ? Bits{} : Bits{{kProgramOffset, 0xFF}}},
        };
        for (const auto& s : setters) {
            const std::string what = std::string(c.what) + ", " + s.setter;
            Program changed = original;
            s.set(changed);
            EXPECT_TRUE(s.readsBack(changed)) << what;
            expectOnlyChanged(original.bytes(), changed.bytes(), s.owned, what);
        }
    }
}

TEST(Program, ReadsItsHeader) {
    const Program program(ProgramForm::ProgramDump, testing::programRecord(2, 5, 3));
    EXPECT_EQ(program.deviceId(), 3);
    EXPECT_EQ(program.messageType(), kProgramDumpType);
    EXPECT_EQ(program.protocolVersion(), 0x07);
    EXPECT_EQ(program.bank(), 2);
    EXPECT_EQ(program.number(), 5);
    EXPECT_EQ(program.dataSize(), 245u);

    const Program buffer = Program::fromMessage(testing::editBuffer());
    EXPECT_TRUE(buffer.isEditBuffer());
    EXPECT_EQ(buffer.bank(), std::nullopt);
    EXPECT_EQ(buffer.number(), std::nullopt);
    EXPECT_EQ(buffer.dataSize(), 245u);
    EXPECT_EQ(Program::fromMessage(testing::ofProtocol06(testing::programRecord())).dataSize(), 243u);
}

TEST(Program, BytesTooShortForAnyDataHoldNone) {
    const Bytes record = testing::programRecord();
    // The data start at byte 10. Lengths 0 and 5 end inside the header, 10 ends right where the
    // data would begin, and 11 holds just the first group's byte of top bits, which makes no data
    // byte without a low part.
    for (const std::size_t length : {0u, 5u, 10u, 11u}) {
        const Program program(ProgramForm::ProgramDump, Bytes(record.begin(), record.begin() + static_cast<long>(length)));
        EXPECT_TRUE(program.data().empty()) << length;
        EXPECT_EQ(program.dataByte(0), std::nullopt) << length;
        EXPECT_EQ(program.category(), std::nullopt) << length;
        EXPECT_EQ(program.asEditBuffer().data(), program.data()) << length;
    }
}

TEST(Program, DataUnpackedArePackedBackUnchanged) {
    for (const Case& c : cases()) {
        const Program program(c.form, c.bytes);
        const Bytes data = program.data();
        ASSERT_EQ(data.size(), program.dataSize()) << c.what;
        for (std::size_t i = 0; i < data.size(); ++i) ASSERT_EQ(program.dataByte(i), data[i]) << c.what << " " << i;
        const Bytes packed = pack(data);
        // This form of std::equal takes its length from the packed bytes alone, so the record's
        // last byte, which is not data, is not compared.
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), c.bytes.begin() + static_cast<long>(program.dataStart())))
            << c.what;
    }
}

TEST(Program, ConvertsBetweenSlotAndEditBufferKeepingEveryDataBit) {
    for (const Case& c : cases()) {
        const Program program(c.form, c.bytes);
        const Program atSlot = program.asProgramDump(4, 17);
        EXPECT_EQ(atSlot.form(), ProgramForm::ProgramDump) << c.what;
        EXPECT_EQ(atSlot.messageType(), kProgramDumpType) << c.what;
        EXPECT_EQ(atSlot.bank(), 4) << c.what;
        EXPECT_EQ(atSlot.number(), 17) << c.what;
        EXPECT_EQ(atSlot.data(), program.data()) << c.what;
        EXPECT_EQ(atSlot.fingerprints().full, program.fingerprints().full) << c.what;
        // A program dump carries a bank and a number byte that an edit buffer lacks, hence two
        // bytes more when converting from one.
        EXPECT_EQ(atSlot.bytes().size(), program.bytes().size() + (program.isEditBuffer() ? 2 : 0)) << c.what;
        const Program back = atSlot.asEditBuffer();
        EXPECT_EQ(back.messageType(), kEditBufferDumpType) << c.what;
        EXPECT_EQ(back.data(), program.data()) << c.what;
        EXPECT_EQ(back.fingerprints().full, program.fingerprints().full) << c.what;
        // Only a case that began as an edit buffer can come back equal as a whole; a program dump
        // comes back in the other form, without its slot.
        if (program.isEditBuffer()) {
            EXPECT_EQ(back, program) << c.what;
        }
    }
}

TEST(ProgramName, ReadsTheCharactersAsFarAsTheBytesReach) {
    const Bytes record = testing::programRecord(0, 0, 0, "ABCDEFGHIJKLMNOP");
    const struct {
        std::size_t length;
        std::string name;
    } cases[] = {{291, "ABCDEFGHIJKLMNOP"}, {284, "ABCDEFGHIJKLMNOP"}, {283, "ABCDEFGHIJKLMNO"},
                 {276, "ABCDEFGHI"},        {266, "A"},                {265, ""}, {12, ""}};
    for (const auto& [length, name] : cases) {
        EXPECT_EQ(Program(ProgramForm::ProgramDump, Bytes(record.begin(), record.begin() + static_cast<long>(length))).name(),
                  name)
            << length;
    }
}

TEST(ProgramName, DropsNulsKeepsOtherBytesAndIgnoresTheTopBits) {
    Bytes record = testing::programRecord(0, 0, 0, "Caf\xE9 Sixteen!!!");
    record[266] = 0x7F;  // the top bits of the next seven characters
    EXPECT_EQ(Program(ProgramForm::ProgramDump, record).name(), "Caf\xE9 Sixteen!!! ");
    const Program odd(ProgramForm::ProgramDump, withOddName(testing::programRecord(0, 0, 0, "ABCD")));
    // The NUL in place of A is dropped and the rest moves up, leaving 15 characters; B has become
    // 0x7F and stays. The literal is split because the hex escape would otherwise take C and D as
    // further digits.
    EXPECT_EQ(odd.name(), "\x7F" "CD            ");
    Bytes blank = testing::programRecord();
    for (const std::size_t position : kNamePositions) blank[position] = 0x00;
    EXPECT_EQ(Program(ProgramForm::ProgramDump, blank).name(), "");
}

TEST(Fingerprint, TheSoundLeavesOutTheNameAndNothingElse) {
    const Program original(ProgramForm::ProgramDump, everyBitSet(testing::programRecord(5, 70, 3), kProgramDataStart));
    Program renamed = original;
    renamed.setName("Another Name");
    EXPECT_EQ(renamed.fingerprints().sound, original.fingerprints().sound);
    EXPECT_NE(renamed.fingerprints().full, original.fingerprints().full);

    std::set<std::pair<std::size_t, std::uint8_t>> nameBits;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const PackedPlace place = packedPlaceOf(kNameFirstDataByte + i);
        for (std::uint8_t bit = 1; bit < 0x80; bit <<= 1) nameBits.insert({kProgramDataStart + place.low, bit});
        nameBits.insert({kProgramDataStart + place.highByte, place.highMask});
    }
    // With the data filled, each flip clears one bit. The walk takes in the category and the other
    // data around the name as well, so a change there must change the sound fingerprint too; just
    // the name's bits may leave it alone.
    for (std::size_t at = kProgramDataStart; at < kRecordSize - 1; ++at) {
        for (std::uint8_t bit = 1; bit < 0x80; bit <<= 1) {
            Bytes bytes = original.bytes();
            bytes[at] ^= bit;
            const Fingerprints prints = Program(ProgramForm::ProgramDump, bytes).fingerprints();
            EXPECT_EQ(prints.sound == original.fingerprints().sound, nameBits.contains({at, bit}))
                << "byte " << at << " bit " << int(bit);
            EXPECT_NE(prints.full, original.fingerprints().full);
        }
    }
    // Bank, number and device ID sit in the header, outside the full fingerprint, so the same
    // program gives the same value in any slot.
    Program moved = original;
    moved.setBank(1);
    moved.setNumber(9);
    moved.setDeviceId(15);
    EXPECT_EQ(moved.fingerprints().full, original.fingerprints().full);
}

// Libraries keep fingerprints: these values must never change.
TEST(Fingerprint, StaysTheSameFromReleaseToRelease) {
    // The values also depend on the bytes programRecord fills in, so changing that helper's data
    // breaks this test even when the hashing is the same.
    const Program program(ProgramForm::ProgramDump, testing::programRecord(0, 0, 0, "Kept"));
    EXPECT_EQ(program.fingerprints().sound, 0x604F1EF2D9F7E0B6ULL);
    EXPECT_EQ(program.fingerprints().full, 0x633D83C062CA71A4ULL);
}

}  // namespace
}  // namespace orbelune::model
