// SPDX-License-Identifier: MIT
// Makers of the window's controls: each gets its control name as objectName,
// its place, its font size and, for buttons, its icon.
#pragma once

#include <filesystem>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <optional>

#include "ui/icons.h"
#include "ui/program_list.h"

namespace orbelune::ui {

// Text sizes are given as on the platform the layout was drawn for, where a
// point is a pixel; as pixel sizes the captions fit their controls everywhere.
inline constexpr int kButtonTextSize = 14;

// "A".."H" for a bank byte of 0..7; empty for any other byte.
QString bankLetterText(std::uint8_t bankByte);

void setTextSize(QWidget* control, int size, bool bold = false);

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                       std::optional<Icon> picture);
QPushButton* addIconButton(QWidget* parent, const char* name, const QRect& place, Icon picture);
// Whether the control's caption shows whole in its rectangle at its font.
bool captionFits(const QWidget* control);

// Shows a file's name on the label, shortened in the middle ("Juno_106_…_H.syx")
// when the label is too narrow, with the whole path as its tooltip.
void showFileName(QLabel* label, const std::filesystem::path& file);
// The same for a folder, by its last part.
void showFolderName(QLabel* label, const std::filesystem::path& folder);
// A label emptied by a reset loses its tooltip too.
void forgetFileNames(QWidget* window);

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, int textSize,
                 bool bold = false);
QFrame* addSeparator(QWidget* parent, const char* name, const QRect& place);
// A bank popup starts with the letter "A"; the window adds the others when it opens.
QComboBox* addBankPopup(QWidget* parent, const char* name, const QRect& place);
QLineEdit* addTextField(QWidget* parent, const char* name, const QRect& place, int textSize);
ProgramList* addProgramList(QWidget* parent, const char* name, const QRect& place);
FileDropList* addFileDropList(QWidget* parent, const char* name, const QRect& place);

class ClickablePicture;

// A picture area; a picture that opens something on a press gets the pointing hand.
ClickablePicture* addPicture(QWidget* parent, const char* name, const QRect& place, const QPixmap& picture,
                             bool opensSomething);

// A picture that reports a mouse press on it.
class ClickablePicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace orbelune::ui
