// SPDX-License-Identifier: MIT
// Export names for DAW: the format of the name list, and the bank letter
// each bank offered takes in it; then where to write it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "export/daw_names.h"

namespace orbelune::ui {

class WindowServices;

class ExportNamesDialog : public QDialog {
    Q_OBJECT
public:
    // One row per bank offered, named as the user knows it, with the letter
    // it takes at first; no row when the banks' letters are fixed.
    ExportNamesDialog(const QStringList& banks, const std::vector<std::uint8_t>& letters, QWidget* parent = nullptr);

    exporting::NameFormat format() const;
    std::vector<std::uint8_t> letters() const;

private:
    QComboBox* formatChoice = nullptr;
    QList<QComboBox*> letterChoices;
};

// The file name offered for a format, and the file picker's filter.
QString proposedNameListFile(exporting::NameFormat format);
QString nameListFilter(exporting::NameFormat format);

// What the user chose: the format, each bank's letter, and where.
struct NameListTarget {
    exporting::NameFormat format;
    std::vector<std::uint8_t> letters;
    std::filesystem::path destination;
};
// Asks the format, the letter of each bank titled (none when the titles are
// empty) and where to write; nothing when the user cancels or gives two
// banks one letter, which is said.
std::optional<NameListTarget> askNameListTarget(const WindowServices& services, const QStringList& titles,
                                                const std::vector<std::uint8_t>& letters, QWidget* parent);
// Writes the banks, at the letters chosen when there are as many, through
// the safe write, and says how it went.
void writeNameList(const WindowServices& services, const NameListTarget& target, std::vector<exporting::NamedBank> banks);
// Both, for banks whose names are at hand.
void exportNamesForDaw(const WindowServices& services, const QStringList& titles, std::vector<exporting::NamedBank> banks,
                       QWidget* parent);

}  // namespace orbelune::ui
