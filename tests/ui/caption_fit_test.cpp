// SPDX-License-Identifier: MIT
// Every caption of every tab and window shows whole at the shipped fonts.
#include <QAbstractButton>
#include <QLabel>

#include "support/modal.h"
#include "support/window_fixture.h"
#include "ui/about_window.h"
#include "ui/controls.h"
#include "ui/message_window.h"
#include "ui/preferences_window.h"

using namespace orbelune;
using testing::WindowFixture;

namespace {

// The captions that overflow their control, by name.
QStringList overflowing(const QWidget* window) {
    QStringList cut;
    // The search goes through all descendants, so captions on tabs that are not current are
    // measured too.
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Labels and buttons carry the fixed captions; other widgets are passed over before
        // captionFits sees them.
        if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QAbstractButton*>(control)) continue;
        if (!ui::captionFits(control)) cut << control->objectName();
    }
    return cut;
}

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void everyTabsCaptionFits() {
        WindowFixture f;
        QCOMPARE(overflowing(&f.window), QStringList());
        // The caption that was cut before.
        QVERIFY(f.control<QLabel>("Label2")->text().endsWith(QLatin1Char(')')));
    }

    void theOtherWindowsCaptionsFit() {
        WindowFixture f;
        // The windows live on the stack although they have a parent. Being declared after the
        // fixture, they are destroyed first and leave the parent's child list; in the other order
        // the parent would delete them itself.
        ui::AboutWindow about(*f.seams.desktop, &f.window);
        QCOMPARE(overflowing(&about), QStringList());
        ui::PreferencesWindow preferences(f.app, &f.window);
        QCOMPARE(overflowing(&preferences), QStringList());
        ui::MessageWindow message(&f.window);
        message.setMessage(QStringLiteral("Unregular behaviour"), QStringLiteral("A"), 2);
        QCOMPARE(overflowing(&message), QStringList());
    }

    // A caption asked for at 13 pixels in a box of 170 by 20 gives way in font size, not in
    // geometry.
    void aTooLongCaptionStepsDownAndKeepsItsPlace() {
        QWidget parent;
        QLabel* label = ui::addLabel(&parent, "narrow", QStringLiteral("Bank content (double click to select)"),
                                     QRect(10, 10, 170, 20), 13);
        QCOMPARE(label->geometry(), QRect(10, 10, 170, 20));
        QVERIFY(ui::captionFits(label));
        // Proves the text really was too long at 13 pixels; without this the test would pass for a
        // caption that needed no change.
        QVERIFY(label->font().pixelSize() < 13);
    }
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
