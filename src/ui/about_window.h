// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include "ui/seams.h"

namespace orbelune::ui {

// aboutWindow: what Orbelune is, its change history, and links to its home
// page and to the donation page.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(Desktop& desktop, QWidget* parent = nullptr);

    static QString description();
    static QString changeHistory();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Canvas1_MouseDown();
    void Canvas2_MouseDown();
    void Label3_MouseDown();

    Desktop& desktop_;
};

}  // namespace orbelune::ui
