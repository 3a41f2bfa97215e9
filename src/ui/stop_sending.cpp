// SPDX-License-Identifier: MIT
#include "ui/stop_sending.h"

#include <QCoreApplication>

namespace orbelune::ui {

// Puts the job's progress into a question and stops the job only on a yes; false tells the caller
// to leave the send running. A free function has no tr of its own, hence the lambda.
bool mayStopSending(MessageDisplay& messages, BackgroundJob& send) {
    const auto tr = [](const char* text) { return QCoreApplication::translate("mayStopSending", text); };
    if (!messages.confirm(tr("Stop sending?"),
                          tr("%1 of %2 programs were sent. Stopping now leaves the synth with a mix of its old "
                             "programs and the new ones. Stop the send?")
                              .arg(send.done())
                              .arg(send.total()))) {
        return false;
    }
    send.stop();
    return true;
}

}  // namespace orbelune::ui
