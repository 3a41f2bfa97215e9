// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/icons.h"

namespace orbelune::ui {

// The picture that a message of that kind shows, 96 x 96.
QPixmap messagePicture(Icon which);

// messageWindow: one outcome of a tool, shown modally until "OK".
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // kind 1 success, 2 warning, 3 error; any other kind shows no picture.
    void setMessage(const QString& title, const QString& text, int kind);
    // Shown over that window, not in the middle of the screen.
    void centreOver(QWidget* window) { centredOver_ = window; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* gui_msgPicture;
    QLabel* Label1;
    QPlainTextEdit* TextArea1;
    QPushButton* PushButton1;
    QPointer<QWidget> centredOver_;
};

}  // namespace orbelune::ui
