// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QTabBar>
#include <QWidget>
#include <vector>

namespace orbelune::ui {

// Where TabPanel1 stands in the main window.
inline const QRect kTabPanelGeometry(20, 87, 712, 258);

// Tab controls are placed in main-window coordinates; a page covers the
// whole panel, so this turns them into page coordinates.
inline QRect onTabPage(int left, int top, int width, int height) {
    return QRect(left, top, width, height).translated(-kTabPanelGeometry.topLeft());
}

// A tab bar over pages that each cover the whole panel, so that every
// control keeps its exact window position whatever the style's frame.
class TabPanel : public QWidget {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QString& title);
    int count() const { return static_cast<int>(pages_.size()); }
    QString tabText(int index) const { return tabBar_->tabText(index); }
    int currentIndex() const { return tabBar_->currentIndex(); }
    void setCurrentIndex(int index) { tabBar_->setCurrentIndex(index); }
    void setCurrentPage(const QWidget* page);
    QWidget* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPage(int index);

    QTabBar* tabBar_;
    std::vector<QWidget*> pages_;
};

}  // namespace orbelune::ui
