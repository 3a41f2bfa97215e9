// SPDX-License-Identifier: MIT
#include "ui/export_names_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "tools/write_outcome.h"
#include "ui/path_text.h"
#include "ui/window_services.h"

namespace orbelune::ui {
namespace {

// Asks how a list of program names is to be written and where, then writes it. exportNamesForDaw
// runs the two halves in turn: askNameListTarget shows the dialog and packs the answers into a
// NameListTarget, and writeNameList applies that target to the banks. Titles, letters and banks
// are matched by position alone, so all three must keep one order until the letters are assigned.
// A letter travels as its index, 0 for A to 7 for H.
const struct {
    exporting::NameFormat format;
    const char* shown;
} kFormats[] = {
    {exporting::NameFormat::Midnam, "MIDNAM (Ardour, Pro Tools, Digital Performer)"},
    {exporting::NameFormat::Reabank, "REAPER bank (.reabank)"},
    {exporting::NameFormat::Cubase, "Cubase patch-name script"},
    {exporting::NameFormat::Text, "Plain text (Logic, reading)"},
};

}  // namespace

ExportNamesDialog::ExportNamesDialog(const QStringList& banks, const std::vector<std::uint8_t>& letters, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("exportNamesDialog"));
    setWindowTitle(tr("Export names for DAW"));
    formatChoice = new QComboBox(this);
    formatChoice->setObjectName(QStringLiteral("nameListFormat"));
    // The format's enum value rides along as item data and format() reads it back, so the table
    // can be reordered without changing what a choice means.
    for (const auto& f : kFormats) formatChoice->addItem(tr(f.shown), static_cast<int>(f.format));
    auto* form = new QFormLayout;
    form->addRow(tr("Format:"), formatChoice);
    // Without titles no row is made, letters() then returns an empty vector, and writeNameList
    // leaves the banks' own letters as they are when there are banks.
    for (qsizetype k = 0; k < banks.size(); ++k) {
        auto* letter = new QComboBox(this);
        letter->setObjectName(QStringLiteral("nameListBank%1").arg(k));
        for (char c = 'A'; c <= 'H'; ++c) letter->addItem(QString(QChar(c)));
        // The popup's index is the bank byte itself: a byte of 2 preselects C, and letters()
        // returns 2 again. A row beyond the end of the letters given starts at A.
        letter->setCurrentIndex(static_cast<std::size_t>(k) < letters.size() ? letters[static_cast<std::size_t>(k)] : 0);
        letterChoices.append(letter);
        form->addRow(banks[k], letter);
    }
    auto* note = new QLabel(tr("The DAW selects bank A to H by control change 0 = 0 and 32 = 0 to 7, then the "
                               "program change; no sentence of the synth's manual confirms this mapping."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

exporting::NameFormat ExportNamesDialog::format() const {
    return static_cast<exporting::NameFormat>(formatChoice->currentData().toInt());
}

std::vector<std::uint8_t> ExportNamesDialog::letters() const {
    std::vector<std::uint8_t> chosen;
    for (const QComboBox* letter : letterChoices) chosen.push_back(static_cast<std::uint8_t>(letter->currentIndex()));
    return chosen;
}

QString proposedNameListFile(exporting::NameFormat format) {
    switch (format) {
        case exporting::NameFormat::Midnam: return QStringLiteral("DeepMind.midnam");
        case exporting::NameFormat::Reabank: return QStringLiteral("DeepMind.reabank");
        case exporting::NameFormat::Cubase: return QStringLiteral("DeepMind-Cubase.txt");
        // Plain text leaves the switch for the return below it, which also gives a value outside
        // the enum a usable name.
        case exporting::NameFormat::Text: break;
    }
    return QStringLiteral("DeepMind-names.txt");
}

QString nameListFilter(exporting::NameFormat format) {
    switch (format) {
        case exporting::NameFormat::Midnam: return QObject::tr("MIDNAM (*.midnam)");
        case exporting::NameFormat::Reabank: return QObject::tr("REAPER bank (*.reabank)");
        // Both formats are offered as .txt files, so they share the filter after the switch.
        case exporting::NameFormat::Cubase:
        case exporting::NameFormat::Text: break;
    }
    return QObject::tr("Text (*.txt)");
}

std::optional<NameListTarget> askNameListTarget(const WindowServices& services, const QStringList& titles,
                                                const std::vector<std::uint8_t>& letters, QWidget* parent) {
    ExportNamesDialog dialog(titles, letters, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    NameListTarget target{dialog.format(), dialog.letters(), {}};
    // The set drops duplicates, so letters 0, 2, 2 leave two entries against three and the export
    // ends here, before a destination is asked for. An empty list passes, zero against zero.
    if (std::set<std::uint8_t>(target.letters.begin(), target.letters.end()).size() != target.letters.size()) {
        services.showMessage(QObject::tr("Error"), QObject::tr("Two banks cannot take one letter: give each its own."), 3);
        return std::nullopt;
    }
    const OptionalPath destination = services.prompts().saveFile(
        QObject::tr("Export names for DAW"), nameListFilter(target.format), proposedNameListFile(target.format));
    if (!destination) return std::nullopt;
    // A list named for another format would be read by the wrong program.
    if (!exporting::fitsFileName(target.format, *destination) &&
        !services.messages().confirm(
            QObject::tr("Another format's name"),
            QObject::tr("%1 bears the name of another format's file, and the list is %2. Write it all the same?")
                .arg(toText(destination->filename()), QString::fromLatin1(exporting::nameFormatName(target.format))))) {
        return std::nullopt;
    }
    target.destination = *destination;
    return target;
}

void writeNameList(const WindowServices& services, const NameListTarget& target, std::vector<exporting::NamedBank> banks) {
    // Letters go to banks by position, so this must come before the sort: with letters 3 and 0,
    // the first bank becomes D and the second A, and only then do they change places.
    if (target.letters.size() == banks.size()) {
        for (std::size_t k = 0; k < banks.size(); ++k) banks[k].bank = target.letters[k];
    }
    std::sort(banks.begin(), banks.end(),
              [](const exporting::NamedBank& a, const exporting::NamedBank& b) { return a.bank < b.bank; });
    const std::string text = exporting::nameListIn(target.format, banks);
    std::size_t programs = 0;
    for (const exporting::NamedBank& bank : banks) programs += bank.programs.size();
    // The span only views the bytes of text, which therefore has to live until the write returns.
    // The success message, with its counts of banks and programs, is built beforehand; what the
    // user sees is the message replaceDestination returns.
    services.showMessage(tools::replaceDestination(
        target.destination, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        model::Success{model::Done::NamesWritten, {banks.size(), programs}, exporting::nameFormatName(target.format)}));
}

void exportNamesForDaw(const WindowServices& services, const QStringList& titles, std::vector<exporting::NamedBank> banks,
                       QWidget* parent) {
    // The banks' present letters become the dialog's first choices. The banks themselves are moved
    // away only once a target has come back.
    std::vector<std::uint8_t> letters;
    for (const exporting::NamedBank& bank : banks) letters.push_back(bank.bank);
    const std::optional<NameListTarget> target = askNameListTarget(services, titles, letters, parent);
    if (target) writeNameList(services, *target, std::move(banks));
}

}  // namespace orbelune::ui
