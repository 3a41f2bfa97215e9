// SPDX-License-Identifier: MIT
// Makes variations of a program of the demo bank in a bank editor, as the
// Variations dialog does, and saves a PNG picture of the editor for the
// manual: picture_variations DEMO.syx OUT.png
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>

#include "support/window_fixture.h"
#include "ui/bank_editor_window.h"
#include "ui/sound_design_dialogs.h"

using namespace orbelune;

// Opens a copy of the given bank in a bank editor, runs the Variations dialog on its first slot
// and saves a picture of the result. The steps depend on their order: the timer that fills in the
// dialog is set before the action that opens it, because the dialog is modal and holds up main
// until it closes. The status is 2 for wrong arguments and 1 when a checked step fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: picture_variations DEMO.syx OUT.png\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    testing::WindowFixture f;
    qputenv("HOME", QByteArray::fromStdString(f.folder.path().string()));
    const std::filesystem::path demo = f.folder.path() / "Demo.syx";
    std::filesystem::copy_file(argv[1], demo);
    ui::BankEditorWindow* editor = f.window.openBankEditor(demo);
    if (!editor) return 1;
    editor->selectSlots({0});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::VariationsDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("variationAmount"))->setValue(12);
        dialog->findChild<QSpinBox*>(QStringLiteral("variationCount"))->setValue(4);
        dialog->findChild<QLineEdit*>(QStringLiteral("variationSeed"))->setText(QStringLiteral("2027"));
        dialog->findChild<QLineEdit*>(QStringLiteral("variationLocks"))->setText(QStringLiteral("VCF, Arpeggiator"));
        dialog->accept();
    });
    editor->findChild<QAction*>(QStringLiteral("bankVariations"))->trigger();
    // The demo bank's twelve programs take slots 0 to 11, so slot 12 is filled only if a variation
    // was added. This also catches a dialog that was not found.
    if (!editor->document().slot(12)) return 1;
    editor->resize(1100, 560);
    // Lets the resize and its repaint happen before the window is grabbed.
    QApplication::processEvents();
    if (!editor->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
    std::printf("Saved %s\n", argv[2]);
    return 0;
}
