// SPDX-License-Identifier: MIT
// Acting on a modal window that a call under test opens with exec().
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace orbelune::testing {

// Once a modal window of type Window is up, acts on it, then closes it if the
// action left it open, so that a failed check never leaves exec() waiting.
template <typename Window>
void whenModalIsUp(std::function<void(Window*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) return;
        poll->stop();
        poll->deleteLater();
        act(window);
        if (window->isVisible()) window->reject();
    });
    poll->start();
}

}  // namespace orbelune::testing
