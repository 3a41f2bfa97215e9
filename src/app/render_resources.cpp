// SPDX-License-Identifier: MIT
// Build step: turns the manual's text into Manual.pdf and draws the
// application icon, with Qt alone.
// Usage: render_resources MANUAL.md OUTPUT_FOLDER
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

#include "ui/artwork.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_resources MANUAL.md OUTPUT_FOLDER\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);

    QTextDocument manual;
    manual.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    manual.setMarkdown(QString::fromUtf8(source.readAll()));
    QPdfWriter pdf(output + QStringLiteral("/Manual.pdf"));
    pdf.setTitle(QStringLiteral("Orbelune user manual"));
    pdf.setCreator(QStringLiteral("Orbelune"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    manual.print(&pdf);

    for (const int side : {48, 256}) {
        const QString icon = output + QStringLiteral("/orbelune-%1.png").arg(side);
        if (!orbelune::ui::applicationIcon(QSize(side, side)).save(icon, "PNG")) return 1;
    }
    return 0;
}
