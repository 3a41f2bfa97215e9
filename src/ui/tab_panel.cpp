// SPDX-License-Identifier: MIT
#include "ui/tab_panel.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace orbelune::ui {

// Keeps a tab bar and a list of pages in step by index: the bar's current index is the sole record
// of the choice, and a change of it shows that page and hides the others. One index serves both,
// so a page and its tab are added together.
TabPanel::TabPanel(QWidget* parent) : QWidget(parent), tabBar_(new QTabBar(this)) {
    tabBar_->setDrawBase(false);
    connect(tabBar_, &QTabBar::currentChanged, this, &TabPanel::showPage);
}

void TabPanel::setCurrentPage(const QWidget* page) {
    for (int i = 0; i < count(); ++i) {
        if (pages_[static_cast<std::size_t>(i)] == page) setCurrentIndex(i);
    }
}

void TabPanel::addPage(QWidget* page, const QString& title) {
    page->setParent(this);
    page->setGeometry(rect());
    pages_.push_back(page);
    tabBar_->addTab(title);
    tabBar_->setGeometry(0, 0, width(), tabBar_->sizeHint().height());
    // The bar lies over the top of every page and must get the clicks there.
    tabBar_->raise();
    // From the second page on, adding a tab leaves the current index alone and sends no signal, so
    // this call hides the newcomer.
    showPage(tabBar_->currentIndex());
}

void TabPanel::showPage(int index) {
    for (int i = 0; i < count(); ++i) page(i)->setVisible(i == index);
}

void TabPanel::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int barHeight = tabBar_->height();
    // The frame overlaps the bar by one pixel: a bar 30 high puts its top at 29.
    frame.rect = rect().adjusted(0, barHeight - 1, 0, 0);
    frame.tabBarSize = tabBar_->size();
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace orbelune::ui
