// SPDX-License-Identifier: MIT
#include "ui/marks_copy_warning.h"

#include <QCoreApplication>

#include "library/messages.h"

namespace orbelune::ui {

// Adds a warning to a window's words when the library reports a failed marks copy: "Saved."
// becomes "Saved. Warning: ...". Without a failure the words return unchanged, even when empty.
QString withMarksCopyWarning(library::Library& library, const QString& said) {
    const std::optional<library::MarksCopyFailure> failure = library.takeMarksCopyFailure();
    if (!failure) return said;
    const QString warning = QCoreApplication::translate("MarksCopy", "Warning: %1.")
                                .arg(QString::fromStdString(library::messageFor(*failure).text));
    return said.isEmpty() ? warning : said + QLatin1Char(' ') + warning;
}

}  // namespace orbelune::ui
