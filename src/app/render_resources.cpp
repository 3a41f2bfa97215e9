// SPDX-License-Identifier: MIT
// Build step: turns the manual's text into Manual.pdf and draws the
// application icon, with Qt alone.
// Usage: render_resources MANUAL.md OUTPUT_FOLDER
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "ui/artwork.h"

namespace {

// The manual names its pictures relative to its own folder; each is put
// into the document, no wider than a page's text, and a missing one stops
// the build rather than leave a hole in the manual.
bool placePictures(QTextDocument& manual, const QDir& folder) {
    // An A4 page's text width, less the margins, in the 96 dpi pixels a picture is measured in.
    constexpr int kTextWidth = 500;
    for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextImageFormat picture = fragment.fragment().charFormat().toImageFormat();
            if (!picture.isValid()) continue;
            const QImage image(folder.filePath(picture.name()));
            if (image.isNull()) {
                std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(picture.name()));
                return false;
            }
            manual.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
            picture.setWidth(std::min(image.width(), kTextWidth));
            picture.setHeight(picture.width() * image.height() / image.width());
            QTextCursor cursor(&manual);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
    return true;
}

}  // namespace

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
    if (!placePictures(manual, QFileInfo(source).absoluteDir())) return 1;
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
