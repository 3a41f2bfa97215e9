// SPDX-License-Identifier: MIT
#include "midi/send.h"

namespace orbelune::midi {
namespace {

// The wire's view of the programs: one edit buffer, one program, or a bank.
sysex::DumpKind kindOf(const model::Bank& programs) {
    if (programs.size() != 1) return sysex::DumpKind::Bank;
    return programs[0].isEditBuffer() ? sysex::DumpKind::EditBuffer : sysex::DumpKind::Program;
}

}  // namespace

SendResult sendBank(Link& link, const model::Bank& programs, const SendRequest& request, const Progress& sending,
                    const Progress& checking, const std::atomic<bool>* cancel) {
    const sysex::DumpKind kind = kindOf(programs);
    const model::Bytes dump = programs.bytes();
    SendResult result{sendDump(link, dump, kind, request.interval, sending, cancel, request.device), std::nullopt};
    if (result.sent.failure || !request.verify) return result;
    result.verification = verifySent(link, dump, kind, request.device.value_or(deviceOfDump(dump)), request.timeout,
                                     request.retries, checking, cancel);
    return result;
}

MidiOutcome outcomeOf(const SendResult& result) {
    return outcomeOfSend(result.sent, result.verification);
}

std::string slotsReplacedBy(const model::Bank& programs) {
    return slotsReplacedBy(programs.bytes(), kindOf(programs));
}

}  // namespace orbelune::midi
