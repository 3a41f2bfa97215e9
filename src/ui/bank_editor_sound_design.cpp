// SPDX-License-Identifier: MIT
// The bank editor's sound design: variations, blends, and starring the
// sounds kept in the library.
#include <QApplication>
#include <exception>

#include "library/library.h"
#include "model/sound_variations.h"
#include "ui/bank_editor_window.h"
#include "ui/marks_copy_warning.h"
#include "ui/name_text.h"
#include "ui/sound_design_dialogs.h"
#include "ui/window_services.h"

namespace orbelune::ui {
namespace {

// Makes new programs out of selected ones and stars selected sounds in the library.
// makeVariations() and blendSelected() work alike: they check the selection, copy the source
// programs, run a dialog and hand the result to putMade(), which fills empty slots of this bank or
// opens another editor when they do not suffice. starSelectedInLibrary() leaves the document alone
// and changes marks in the library, found by the sounds' fingerprints. The two helpers here word
// the messages.
QString quoted(const model::Program& program) {
    return QStringLiteral("\u201C%1\u201D").arg(shownName(program.name()).trimmed());
}

// "slot 5", "slots 5 to 8", "slots 3, 5, 9": from 1, as the table shows them.
QString slotsSaid(const model::Selection& places) {
    // The places must not be empty and must be in ascending order, since the tests here read the
    // first and the last.
    if (places.size() == 1) return QObject::tr("slot %1").arg(places.front() + 1);
    // Without repeats, a run has as many places as its ends span: 4 to 7 spans four and is said as
    // "slots 5 to 8", while 2, 4, 8 spans seven for three places and is listed.
    if (places.back() - places.front() + 1 == places.size()) {
        return QObject::tr("slots %1 to %2").arg(places.front() + 1).arg(places.back() + 1);
    }
    QStringList numbers;
    for (const std::size_t slot : places) numbers << QString::number(slot + 1);
    return QObject::tr("slots %1").arg(numbers.join(QStringLiteral(", ")));
}

}  // namespace

// The slots filled need not be adjacent, so fillEmpty() reports them, and that report is what gets
// selected and named. A source in the last slot makes from equal to the number of slots.
void BankEditorWindow::putMade(std::size_t from, const std::vector<model::Program>& made, std::string_view verb,
                               const std::vector<model::Program>& madeOf, const QString& said) {
    model::Selection filled;
    if (document_->fillEmpty(from, made, verb, madeOf, &filled)) {
        selectSlots(filled);
        return say(tr("%1, in %2.").arg(said, slotsSaid(filled)));
    }
    // The programs made are not lost when they find no room: they open as a bank of their own, and
    // the message appears in that window, where the user now looks.
    BankEditorWindow* another = services_.openBankEditor(std::vector<model::Slot>(made.begin(), made.end()));
    if (another) another->say(tr("%1: too few empty slots were left in the bank they came from.").arg(said));
}

void BankEditorWindow::makeVariations() {
    const model::Selection selected = selectedSlots();
    if (selected.size() != 1 || !document_->slot(selected.front())) {
        return say(tr("Select one program to make variations of."));
    }
    // A copy, because the dialog runs an event loop of its own in which the document can still
    // change, for example by a knob turned on the synth.
    const model::Program source = *document_->slot(selected.front());
    VariationsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString refusal;
    const std::optional<VariationRequest> asked = dialog.request(&refusal);
    // The dialog was accepted but its fields make no valid request; the reason it wrote into
    // refusal is shown and nothing is made.
    if (!asked) return services_.showMessage(tr("Error"), refusal, 3);
    const std::vector<model::Program> made =
        model::variationsOf(source, asked->amount, asked->locks, asked->seed, asked->count);
    const QString said = asked->count == 1
                             ? tr("1 variation of %1 (seed %2)").arg(quoted(source)).arg(asked->seed)
                             : tr("%1 variations of %2 (seed %3)").arg(asked->count).arg(quoted(source)).arg(asked->seed);
    // The search for empty slots starts just after the source, so the variations land near it
    // where there is room.
    putMade(selected.front() + 1, made, "Add variations of", {source}, said);
}

void BankEditorWindow::blendSelected() {
    const model::Selection selected = selectedSlots();
    if (selected.size() != 2 || !document_->slot(selected[0]) || !document_->slot(selected[1])) {
        return say(tr("Select the two programs to blend."));
    }
    const model::Program a = *document_->slot(selected[0]);
    const model::Program b = *document_->slot(selected[1]);
    BlendDialog dialog(quoted(a), quoted(b), this);
    // Gives nothing while the locks typed cannot be read. No reason is asked for here, as this
    // runs on each movement of the dialog; the synth then keeps the last blend sent.
    const auto blendNow = [&]() -> std::optional<model::Program> {
        const std::optional<model::ParameterLocks> locks = dialog.locks(nullptr);
        if (!locks) return std::nullopt;
        return model::blended(a, b, dialog.point(), *locks);
    };
    // Heard as it moves: what changed goes to the synth as NRPN.
    const auto play = [&] {
        if (!hasPort()) return;
        if (const std::optional<model::Program> blend = blendNow()) {
            audition_->follow(*blend, model::deviceByteForChannel(channel->value()));
        }
    };
    connect(&dialog, &BlendDialog::changed, this, play);
    // Called once by hand, so that the starting point is heard before anything in the dialog has
    // moved.
    play();
    if (dialog.exec() != QDialog::Accepted) return;
    QString refusal;
    // Asked again after the dialog, this time with a reason to show. Passing this test is also
    // what makes it sound to dereference blendNow() below.
    if (!dialog.locks(&refusal)) return services_.showMessage(tr("Error"), refusal, 3);
    const model::BlendPoint point = dialog.point();
    // The point is a fraction: 1 over 4 is said as 25.0 %.
    const QString said = tr("The blend %1 % of the way from %2 to %3")
                             .arg(QString::number(100.0 * static_cast<double>(point.numerator) /
                                                      static_cast<double>(point.denominator), 'f', 1),
                                  quoted(a), quoted(b));
    putMade(selected[1] + 1, {*blendNow()}, "Add blend of", {a, b}, said);
}

// Empty slots in the selection are passed over, so a selection of nothing but empty slots is
// answered like no selection.
void BankEditorWindow::starSelectedInLibrary() {
    std::vector<std::uint64_t> sounds;
    for (const std::size_t slot : selectedSlots()) {
        if (document_->slot(slot)) sounds.push_back(document_->slot(slot)->fingerprints().sound);
    }
    if (sounds.empty()) return say(tr("Select the programs to star in the library."));
    const std::filesystem::path& file = services_.app().libraryFile;
    if (file.empty()) return say(tr("The library has no place: set HOME or XDG_DATA_HOME."));
    const QString starred = sounds.size() == 1
                                ? tr("1 sound starred in the library; save the bank to keep the program itself.")
                                : tr("%1 sounds starred in the library; save the bank to keep the programs themselves.")
                                      .arg(sounds.size());
    // The library is open just for this block. Opening it and changing the marks are both inside
    // the try, so a failure of either ends as a message in the status bar.
    try {
        library::Library index(file);
        library::MarksChange star;
        star.favourite = true;
        index.changeMarks(sounds, star);
        say(withMarksCopyWarning(index, starred));
    } catch (const std::exception& error) {
        return say(tr("The library cannot be changed: %1").arg(QString::fromStdString(error.what())));
    }
}

}  // namespace orbelune::ui
