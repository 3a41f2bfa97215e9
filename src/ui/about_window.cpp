// SPDX-License-Identifier: MIT
#include "ui/about_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

#include "ui/app.h"
#include "ui/artwork.h"
#include "ui/controls.h"

namespace orbelune::ui {
namespace {

// Builds a fixed-size window from hand-placed widgets: the icon and title lettering, a
// description, a donate button, the change history and a notice. The constructor makes everything
// once, taking its long texts from the two static functions, and connects the clickable pictures
// to handlers that open a page through the shared Desktop. Showing the window centres it on the
// primary screen.
constexpr QSize kWindowSize(563, 646);

}  // namespace

// Each entry becomes one line, and the empty one a blank line, since join puts a newline between
// entries. The sentences hold no line breaks of their own, so the label's width decides where they
// wrap.
QString AboutWindow::description() {
    return QStringList{
        QStringLiteral("A simple little tool made to change the default patch number and bank written inside "
                       "Behringer's DeepMind 6/12/12D SysEx files."),
        QStringLiteral("This program is not affiliated in any way to Behringer or any other company."),
        QString(),
        QStringLiteral("Made by the Orbelune developers, mainly for their very own use: it's free and it will always be "
                       "but, as you may understand, donations are always well accepted! :-)"),
        QStringLiteral("You can donate anything you want by clicking on the button below."),
    }.join(QLatin1Char('\n'));
}

// Built like the description, with the newest version first. Two empty entries in a row give two
// blank lines. The dashes and asterisks are ordinary characters, shown as typed because the text
// is set as plain text.
QString AboutWindow::changeHistory() {
    return QStringList{
        QStringLiteral("- v.1.7.6"),
        QString(),
        QStringLiteral("* Thanks to a user's bug report, I've managed to solve a bug which made impossible to use "
                       "partial banks within Orbelune but only full ones."),
        QString(),
        QStringLiteral("- v.1.7.5"),
        QString(),
        QStringLiteral("* Finally handled the \"130 messages\" SysEx problem that appears when running a SysEx receiver "
                       "tool together with the DeepMind Editor from Behringer: this last one sets the device in a way "
                       "that EVERY SINGLE keypress sends a SysEx, thus having banks and programs \"fatter\" than "
                       "needed."),
        QStringLiteral("* Better exception handling."),
        QString(),
        QStringLiteral("- v.1.7"),
        QStringLiteral("* Added the bank creator tools, in order to create banks starting from an user selected program "
                       "collection. It's the reverse of the bank splitter."),
        QStringLiteral("* Better exception handling."),
        QString(),
        QStringLiteral("- v.1.6"),
        QStringLiteral("* Bank listings can now be exported in binary XLS (Excel) format."),
        QStringLiteral("* Added a check for irregular SysEx."),
        QStringLiteral("* Added the capabilty to choose a different MIDI receive channel for SysExs with a new window."),
        QStringLiteral("* Adeed a menu item which shows the manual."),
        QString(),
        QString(),
        QStringLiteral("- v.1.5"),
        QStringLiteral("* Now the tool exports bank listings, useful for synth patches creators or users who want to "
                       "keep track on paper of their own sounds."),
        QStringLiteral("* Created a manual."),
        QString(),
        QString(),
        QStringLiteral("- v.1.4 (not released)"),
        QStringLiteral("* Major user interface restyle."),
        QStringLiteral("* Some more checks implemented here and there..."),
        QStringLiteral("* Implemented the bank splitter."),
        QStringLiteral("* Localization bug corrected."),
        QString(),
        QStringLiteral("- v1.3"),
        QStringLiteral("* Implemented the SysEx-tractor: a routine that helps you take out one single program from an "
                       "entire bank in order to avoid deleting all the sounds you do like on your device and keep "
                       "everything in order."),
        QStringLiteral("* Little user interface changes to avoid the user make mistakes."),
        QString(),
        QString(),
        QStringLiteral("- v1.2"),
        QStringLiteral("* Now the application changes even entire banks, useful for those synth programmers that sell "
                       "entire sets of sounds."),
        QStringLiteral("* New icon."),
        QStringLiteral("* Minor bugs corrected."),
        QString(),
        QString(),
        QStringLiteral("- v1.1 (not released)"),
        QStringLiteral("* Implemented a check wether the SysEx files are good ones or not for the operation the user is "
                       "dealing with."),
        QStringLiteral("* Refined user interface."),
        QString(),
        QString(),
        QStringLiteral("- v1.0"),
        QStringLiteral("* First release, it changes only programs destinations."),
    }.join(QLatin1Char('\n'));
}

// CustomizeWindowHint drops the default title bar buttons, so only the hints listed here apply:
// close and minimize, but no maximize, which would not suit a fixed size. The Desktop is held by
// reference and must outlive the window.
AboutWindow::AboutWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      desktop_(desktop) {
    setObjectName(QStringLiteral("aboutWindow"));
    // No layout is used: every child has absolute coordinates, so the size must not change. The
    // lowest widget ends at 606 + 20 = 626, which leaves 20 pixels below it.
    setFixedSize(kWindowSize);
    setAutoFillBackground(true);
    // palette() returns a read-only reference, so a copy is changed and set back. Only the Window
    // role turns white; the other roles keep their colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setWindowTitle(QStringLiteral("About Orbelune %1").arg(QString::fromLatin1(App::kVersion)));

    // Each picture is drawn at the size of the rectangle it fills, here 35 by 35. Change both
    // together, or the picture no longer fits its place.
    addPicture(this, "Canvas3", QRect(94, 20, 35, 35), applicationIcon(QSize(35, 35)), false);
    auto* lettering = addPicture(this, "Canvas1", QRect(144, 20, 324, 35), titleLettering(QSize(324, 35)), true);
    connect(lettering, &ClickablePicture::pressed, this, &AboutWindow::Canvas1_MouseDown);
    // The line runs from the icon's left edge to the lettering's right edge: 94 + 374 = 144 + 324
    // = 468.
    addSeparator(this, "Separator1", QRect(94, 67, 374, 5));

    QLabel* text = addLabel(this, "StaticText1", description(), QRect(20, 87, 523, 169), 14);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Centred by its numbers: (563 - 221) / 2 = 171. A new window width means working out the left
    // edge again.
    auto* donate = addPicture(this, "Canvas2", QRect(171, 268, 221, 47), donateButton(QSize(221, 47)), true);
    connect(donate, &ClickablePicture::pressed, this, &AboutWindow::Canvas2_MouseDown);

    auto* changeLogTitle = new QLabel(tr("ChangeLog:"), this);
    changeLogTitle->setObjectName(QStringLiteral("Label2"));
    changeLogTitle->setGeometry(20, 327, 100, 20);

    auto* history = new QTextEdit(this);
    history->setObjectName(QStringLiteral("TextArea1"));
    history->setGeometry(20, 359, 523, 203);
    history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Plain text keeps the line breaks and stops the text from being read as markup.
    history->setPlainText(changeHistory());

    QLabel* risk = addLabel(this, "Label1", tr("USE IT AT YOUR OWN RISK!"), QRect(57, 574, 450, 20), 16, true);
    risk->setAlignment(Qt::AlignCenter);

    // A ClickablePicture is used for a line of text here because the pressed signal is needed. It
    // is centred too: 81 + 401 leaves 81 on the right.
    auto* notice = new ClickablePicture(this);
    notice->setObjectName(QStringLiteral("Label3"));
    notice->setGeometry(81, 606, 401, 20);
    notice->setText(tr("Orbelune is made by the Orbelune developers"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setCursor(Qt::PointingHandCursor);
    setTextSize(notice, 12);
    connect(notice, &ClickablePicture::pressed, this, &AboutWindow::Label3_MouseDown);
}

// Runs at each show, so a window that was moved, closed and shown again returns to the middle.
// Adding the screen's own x and y matters when the primary screen does not start at 0,0. On a 1920
// by 1080 screen at the origin, the window goes to x = 678 and y = 217.
void AboutWindow::showEvent(QShowEvent* event) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    QDialog::showEvent(event);
}

// QStringLiteral needs a string literal, so the address macro must expand to one; the same holds
// for the donation address below.
void AboutWindow::Canvas1_MouseDown() { desktop_.openUrl(QUrl(QStringLiteral(ORBELUNE_HOME_URL))); }

void AboutWindow::Canvas2_MouseDown() { desktop_.openUrl(QUrl(QStringLiteral(ORBELUNE_DONATE_URL))); }

void AboutWindow::Label3_MouseDown() { desktop_.openUrl(QUrl(QStringLiteral(ORBELUNE_HOME_URL))); }

}  // namespace orbelune::ui
