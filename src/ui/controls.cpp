// SPDX-License-Identifier: MIT
#include "ui/controls.h"

#include <QMouseEvent>
#include <QStyle>

#include "ui/path_text.h"

#include "model/dump_layout.h"

namespace orbelune::ui {
namespace {

// The smallest text a caption steps down to.
constexpr int kSmallestTextSize = 8;

// The control keeps its place; a caption too wide for it steps its font down
// a pixel at a time until it fits.
void fitCaption(QWidget* control) {
    QFont font = control->font();
    // A font sized in points reports a pixel size of -1, which would end this loop at once, so
    // setTextSize has to run first. From 14 pixels there are at most six steps, and a caption
    // still too wide at 8 stays at 8.
    while (!captionFits(control) && font.pixelSize() > kSmallestTextSize) {
        font.setPixelSize(font.pixelSize() - 1);
        control->setFont(font);
    }
}

// The order matters: fitCaption measures the caption against the control's rectangle and font, so
// both are set before it runs. The control comes back as its own type, so the makers below can
// return it directly.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& where, int textSize, bool bold = false) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(where);
    setTextSize(control, textSize, bold);
    fitCaption(control);
    return control;
}

// Leaves the font alone, though the icon takes width from the caption. A caller whose button has
// text must run fitCaption again afterwards.
void setPicture(QPushButton* button, Icon picture, int side) {
    button->setIcon(icon(picture));
    button->setIconSize(QSize(side, side));
    button->setProperty("iconName", iconName(picture));
}

}  // namespace

bool captionFits(const QWidget* control) {
    const QFontMetrics metrics(control->font());
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // Nothing to measure on one line here: no text, text that wraps, or a picture. Each counts
        // as fitting.
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) return true;
        // This size takes line breaks into account, so a caption of two lines needs the height of
        // both.
        const QSize needed = metrics.size(0, label->text());
        const int margin = label->margin();
        // A QLabel's margin lies inside its contentsRect, so it is taken off each side.
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (button->text().isEmpty()) return true;
        const QStyle* style = button->style();
        // Where the style draws the caption: inside the frame.
        const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // An icon 22 wide takes 26 pixels. With a frame width of 1, a button 100 wide then leaves
        // 100 - 2 - 26 = 72 for the text.
        const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return metrics.horizontalAdvance(button->text()) + frame + picture <= button->width() &&
               metrics.height() <= button->height();
    }
    // Other widgets, such as text fields and popups, are not measured and keep the size they were
    // given.
    return true;
}

QString bankLetterText(std::uint8_t bankByte) {
    const std::optional<char> letter = model::bankLetter(bankByte);
    return letter ? QString(QChar::fromLatin1(*letter)) : QString();
}

// Bold is set either way, so leaving it out turns off a bold font the control had.
void setTextSize(QWidget* control, int size, bool bold) {
    QFont font = control->font();
    font.setPixelSize(size);
    font.setBold(bold);
    control->setFont(font);
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QRect& where,
                       std::optional<Icon> picture) {
    auto* button = place(new QPushButton(caption, parent), name, where, kButtonTextSize);
    if (picture) {
        setPicture(button, *picture, 22);
        // place fitted the caption before there was an icon; with the icon's width counted, it may
        // have to shrink further.
        fitCaption(button);
    }
    return button;
}

QPushButton* addIconButton(QWidget* parent, const char* name, const QRect& where, Icon picture) {
    auto* button = place(new QPushButton(parent), name, where, kButtonTextSize);
    setPicture(button, picture, 20);
    return button;
}

namespace {

void showElided(QLabel* label, const QString& name, const std::filesystem::path& whole) {
    // A label too narrow to leave any room after its margins is measured by its full width
    // instead.
    const int room = label->contentsRect().width() - 2 * label->margin();
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, room > 0 ? room : label->width()));
    label->setToolTip(toText(whole));
    // The mark by which forgetFileNames knows this label, so that tooltips set elsewhere are left
    // alone.
    label->setProperty("showsFileName", true);
}

}  // namespace

void showFileName(QLabel* label, const std::filesystem::path& file) { showElided(label, fileNameOf(file), file); }

void showFolderName(QLabel* label, const std::filesystem::path& folder) {
    showElided(label, folderNameOf(folder), folder);
}

// Clear the labels' text before calling this: one that still shows a name keeps its tooltip.
void forgetFileNames(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->property("showsFileName").toBool() && label->text().isEmpty()) label->setToolTip(QString());
    }
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& where, int textSize,
                 bool bold) {
    return place(new QLabel(text, parent), name, where, textSize, bold);
}

QFrame* addSeparator(QWidget* parent, const char* name, const QRect& where) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    // A plain line: a sunken one needs two pixels and most separators have one.
    line->setFrameShadow(QFrame::Plain);
    // A plain line is drawn in the foreground colour, which this role takes from the palette's
    // Mid.
    line->setForegroundRole(QPalette::Mid);
    line->setGeometry(where);
    return line;
}

QComboBox* addBankPopup(QWidget* parent, const char* name, const QRect& where) {
    auto* popup = place(new QComboBox(parent), name, where, 16);
    popup->addItem(QStringLiteral("A"));
    return popup;
}

QLineEdit* addTextField(QWidget* parent, const char* name, const QRect& where, int textSize) {
    return place(new QLineEdit(parent), name, where, textSize);
}

ProgramList* addProgramList(QWidget* parent, const char* name, const QRect& where) {
    // Does not go through place, so the list keeps its own font.
    auto* list = new ProgramList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(where);
    return list;
}

FileDropList* addFileDropList(QWidget* parent, const char* name, const QRect& where) {
    auto* list = new FileDropList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(where);
    return list;
}

ClickablePicture* addPicture(QWidget* parent, const char* name, const QRect& where, const QPixmap& picture,
                             bool opensSomething) {
    auto* area = new ClickablePicture(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setGeometry(where);
    area->setPixmap(picture);
    // Only the cursor depends on this flag; pressed is emitted for every picture.
    if (opensSomething) area->setCursor(Qt::PointingHandCursor);
    return area;
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit pressed();
}

}  // namespace orbelune::ui
