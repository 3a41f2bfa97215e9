// SPDX-License-Identifier: MIT
// File names travel as QString in the window and as paths in the core.
#pragma once

#include <QDir>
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

// A path as a list of files from many folders shows it: under the home
// folder from "~", which is shorter and reads as the user's own.
inline QString homeRelativeText(const std::filesystem::path& path) {
    const QString text = toText(path);
    const QString home = QDir::homePath();
    if (home.size() > 1 && text.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + text.mid(home.size());
    return text;
}

// What the tools show of a file: its last path component, never its folder.
inline QString fileNameOf(const std::filesystem::path& path) { return toText(path.filename()); }

// A folder's own name, also when its path ends with a separator.
inline QString folderNameOf(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    return name.empty() ? toText(folder) : toText(name);
}

}  // namespace orbelune::ui
