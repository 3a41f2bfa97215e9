// SPDX-License-Identifier: MIT
#include "ui/message_window.h"

#include <QGuiApplication>
#include <QShowEvent>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <QScreen>

#include "ui/controls.h"
#include "ui/icons.h"

namespace orbelune::ui {
namespace {

// Shows one message in a fixed white dialog with a picture, a title, a read-only text and an OK
// button. setMessage fills these parts and may be called again, as each call replaces all of them.
// Showing the dialog then places it, over a chosen window or in the middle of the primary screen,
// and afterwards empties its title on X11. That last step needs the native window and must follow
// Qt's own naming of it.
constexpr QSize kWindowSize(684, 174);
constexpr int kPictureSide = 96;

std::optional<Icon> pictureOf(int kind) {
    switch (kind) {
        case 1: return Icon::Ok;
        case 2: return Icon::Warning;
        case 3: return Icon::Error;
        default: return std::nullopt;
    }
}

}  // namespace

QPixmap messagePicture(Icon which) {
    // Drawn at the size shown; a theme's picture is scaled up when it has no larger one.
    return icon(which).pixmap(kPictureSide, kPictureSide).scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation);
}

namespace {

// Qt names an untitled window after the application for an X window
// manager; a message window has no title at all, so its X names are emptied
// once it is shown, after Qt has set them.
void clearX11Title(QWidget* window) {
    // Null when Qt runs on another platform, such as Wayland; there is nothing to empty then.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        // The request allows the atom to be created, and waiting for the reply costs a round trip
        // to the server. A failed request gives no reply and yields the none atom. The reply is
        // allocated by xcb and must be freed here.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Replacing with zero elements leaves the property present but empty. Both names are emptied,
    // the UTF-8 one and the older WM_NAME, because a window manager may fall back from one to the
    // other.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, 0,
                        nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    // xcb buffers its requests; without the flush the title could stay until something else is
    // sent.
    xcb_flush(connection);
}

}  // namespace

// The window hints leave out the close button, so the user ends the dialog with OK, Return or
// Escape.
MessageWindow::MessageWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("messageWindow"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(kWindowSize);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    gui_msgPicture = new QLabel(this);
    gui_msgPicture->setObjectName(QStringLiteral("gui_msgPicture"));
    gui_msgPicture->setGeometry(20, 39, kPictureSide, kPictureSide);

    Label1 = addLabel(this, "Label1", tr("Untitled"), QRect(128, 20, 536, 20), 14, true);
    addSeparator(this, "Separator2", QRect(128, 44, 544, 1));

    TextArea1 = new QPlainTextEdit(this);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    TextArea1->setGeometry(128, 57, 536, 64);
    TextArea1->setReadOnly(true);
    TextArea1->setFrameShape(QFrame::NoFrame);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left without focus, so that Return always reaches the default button.
    TextArea1->setFocusPolicy(Qt::NoFocus);
    setTextSize(TextArea1, 14);

    PushButton1 = new QPushButton(tr("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(592, 128, 80, 26);
    setTextSize(PushButton1, 14);
    PushButton1->setDefault(true);
    PushButton1->setFocus();
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void MessageWindow::setMessage(const QString& title, const QString& text, int kind) {
    Label1->setText(title);
    TextArea1->setPlainText(text);
    const std::optional<Icon> picture = pictureOf(kind);
    // A kind without a picture sets an empty pixmap, which also clears the picture of an earlier
    // message.
    gui_msgPicture->setPixmap(picture ? messagePicture(*picture) : QPixmap());
    gui_msgPicture->setProperty("iconName", picture ? iconName(*picture) : QString());
}

void MessageWindow::showEvent(QShowEvent* event) {
    // The guarded pointer is null when no window was set or it has since been destroyed, and the
    // screen is used instead. Over a window 1000 wide at x = 100, the dialog goes to 100 + (1000 -
    // 684) / 2 = 258.
    const QRect screen = centredOver_ ? centredOver_->frameGeometry() : QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    QDialog::showEvent(event);
    clearX11Title(this);
}

}  // namespace orbelune::ui
