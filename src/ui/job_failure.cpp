// SPDX-License-Identifier: MIT
#include "ui/job_failure.h"

#include "library/messages.h"
#include "midi/messages.h"

namespace orbelune::ui {

// Turns a job's failure into the message to show: std::visit picks the overload for the reason
// held, so a reason added to the variant does not compile until some overload accepts it.
tools::Message messageFor(const JobFailure& failure) {
    struct Words {
        tools::Message operator()(const midi::MidiFailure& why) const { return midi::messageFor(why); }
        tools::Message operator()(const library::LibraryFailure& why) const { return library::messageFor(why); }
        tools::Message operator()(const reason::Unforeseen& why) const {
            return {"Error", why.systemWords, tools::MessageKind::Error};
        }
    };
    return std::visit(Words{}, failure.why);
}

}  // namespace orbelune::ui
