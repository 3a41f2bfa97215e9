// SPDX-License-Identifier: MIT
#include "midi/send.h"

namespace orbelune::midi {
// The programs go out first and are read back only afterwards, so a slot is checked once the whole
// send is over.
SendResult sendBank(Link& link, const model::Bank& programs, const SendRequest& request, const Progress& sending,
                    const Progress& checking, const std::atomic<bool>* cancel) {
    SendResult result{sendPrograms(link, programs, request.interval, sending, cancel, request.device), std::nullopt};
    // A cancelled send carries a failure too, so this one test also keeps a stopped send from
    // being read back.
    if (result.sent.failure || !request.verify) return result;
    result.verification = verifySent(link, programs, request.device.value_or(deviceOf(programs)), request.timeout,
                                     request.retries, checking, cancel);
    return result;
}

MidiOutcome outcomeOf(const SendResult& result) {
    return outcomeOfSend(result.sent, result.verification);
}

}  // namespace orbelune::midi
