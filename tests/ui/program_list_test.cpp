// SPDX-License-Identifier: MIT
#include <QtTest>

#include "ui/program_list.h"

using orbelune::ui::ProgramList;

// Shows a ProgramList by itself and judges the row colours from the painted pixels: rows drawn
// without selection must alternate, and a selected row must stand out from both colours.
class ProgramListTest : public QObject {
    Q_OBJECT

private slots:
    void tintsEveryOtherRowFromTheFirstAndHighlightsTheSelection() {
        ProgramList list;
        list.resize(181, 165);
        list.addItems({"one", "two", "three", "four", "five"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Shown alone, the list takes the focus and selects its first row.
        list.setCurrentRow(-1);

        // Right of the text, where only the row's background shows.
        const auto colourOfRow = [&](int row) {
            const QRect rect = list.visualItemRect(list.item(row));
            // Grabbed anew on each call, so a change of selection shows; visualItemRect uses the
            // same viewport coordinates.
            const QImage image = list.viewport()->grab().toImage();
            return image.pixelColor(rect.right() - 4, rect.center().y());
        };
        const QColor base = list.palette().color(QPalette::Base);
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(colourOfRow(row), row % 2 == 0 ? ProgramList::kTint : base);
        }

        // Row 2 is even and so tinted, which shows that the highlight wins over the tint.
        list.setCurrentRow(2);
        const QColor selected = colourOfRow(2);
        QVERIFY(selected != ProgramList::kTint);
        QVERIFY(selected != base);
        QCOMPARE(colourOfRow(0), ProgramList::kTint);
    }
};

QTEST_MAIN(ProgramListTest)
#include "program_list_test.moc"
