// SPDX-License-Identifier: MIT
#include "ui/artwork.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace orbelune::ui {
namespace {

// Paints the pictures with QPainter from a few shared colours, scaling shapes and fonts from the
// requested size. paintBackdrop draws on the caller's painter, while the other public functions
// each return a new pixmap with a transparent ground. The lettering and the icon share one
// crescent routine.
const QColor kNight(0x1F, 0x2A, 0x55);
const QColor kDusk(0x4A, 0x5F, 0xB0);
const QColor kOrbit(0xE8, 0xEF, 0xFF);
const QColor kGold(0xF2, 0xC1, 0x4E);

// The crescent is a disc minus a smaller one shifted right and up. With radius 10, the shadow has
// radius 8.5 and its centre lies 4.5 right and 2.5 up, so the thick side faces lower left.
void paintCrescent(QPainter& painter, QPointF centre, qreal radius, const QColor& colour) {
    QPainterPath moon;
    moon.addEllipse(centre, radius, radius);
    QPainterPath shadow;
    shadow.addEllipse(centre + QPointF(radius * 0.45, -radius * 0.25), radius * 0.85, radius * 0.85);
    painter.fillPath(moon.subtracted(shadow), colour);
}

}  // namespace

void paintBackdrop(QPainter& painter, QSize size) {
    // The painter belongs to the caller, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QPen pen(kOrbit, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The centre lies just below the bottom edge near the right, so only parts of the rings show.
    // At width 1000, rx grows from 110 to 660.
    const QPointF centre(size.width() * 0.92, size.height() * 1.05);
    for (int ring = 1; ring <= 6; ++ring) {
        const qreal rx = ring * size.width() * 0.11;
        painter.drawEllipse(centre, rx, rx * 0.55);
    }
    painter.restore();
}

QPixmap titleLettering(QSize size) {
    QPixmap pixmap(size);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const qreal radius = size.height() * 0.36;
    paintCrescent(painter, QPointF(radius + 4, size.height() / 2.0), radius, kGold);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(static_cast<int>(size.height() * 0.72));
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(font);
    QLinearGradient ink(0, 0, 0, size.height());
    ink.setColorAt(0, kDusk);
    ink.setColorAt(1, kNight);
    painter.setPen(QPen(QBrush(ink), 1));
    // At height 35 the radius is 12.6 and the moon ends at 29.2, so the text starts at 39 and
    // never touches it.
    const QRect textArea(static_cast<int>(radius * 2 + 14), 0,
                         size.width() - static_cast<int>(radius * 2 + 14), size.height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orbelune"));
    return pixmap;
}

QPixmap donateButton(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline, centred on the edge, inside the pixmap.
    const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, kGold.lighter(115));
    fill.setColorAt(1, kGold);
    painter.setPen(QPen(kGold.darker(140), 1));
    painter.setBrush(fill);
    // Corner radii of half the height make the ends round.
    painter.drawRoundedRect(body, size.height() / 2.0, size.height() / 2.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(size.height() * 0.5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kNight);
    painter.drawText(body, Qt::AlignCenter, QStringLiteral("Donate"));
    return pixmap;
}

QPixmap applicationIcon(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, kDusk);
    sky.setColorAt(1, kNight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawEllipse(disc);
    paintCrescent(painter, disc.center() - QPointF(size.width() * 0.06, 0), size.width() * 0.3, kGold);
    return pixmap;
}

}  // namespace orbelune::ui
