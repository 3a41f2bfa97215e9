// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <vector>

namespace orbelune {

struct FileType {
    QString name;
    QString extension;

    // The filter that file dialogs show for this type.
    QString dialogFilter() const { return QStringLiteral("%1 (*.%2)").arg(name, extension); }
};

// Every dump the tools open or save is of this type.
inline FileType sysExFileType() { return {QStringLiteral("SysEx"), QStringLiteral("syx")}; }

}  // namespace orbelune
