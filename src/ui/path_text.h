// SPDX-License-Identifier: MIT
// File names travel as QString in the window and as paths in the core.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace orbelune::ui {

inline std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

inline QString toText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// What the tools show of a file: its last path component, never its folder.
inline QString fileNameOf(const std::filesystem::path& path) { return toText(path.filename()); }

}  // namespace orbelune::ui
