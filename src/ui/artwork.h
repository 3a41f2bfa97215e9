// SPDX-License-Identifier: MIT
// Orbelune's own pictures, drawn by code: no artwork comes from elsewhere.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>

namespace orbelune::ui {

// The main window's backdrop: faint orbits over white.
void paintBackdrop(QPainter& painter, QSize size);

// The product's name as title lettering, with a crescent moon.
QPixmap titleLettering(QSize size);

// A small "Donate" button.
QPixmap donateButton(QSize size);

// The application's icon: a crescent moon on a night-blue disc.
QPixmap applicationIcon(QSize size);

}  // namespace orbelune::ui
