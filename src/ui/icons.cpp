// SPDX-License-Identifier: MIT
#include "ui/icons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace orbelune::ui {
namespace {

struct IconSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

IconSource sourceOf(Icon which) {
    switch (which) {
        case Icon::Open: return {"document-open", QStyle::SP_DialogOpenButton};
        case Icon::Save: return {"document-save", QStyle::SP_DialogSaveButton};
        case Icon::FindReplace: return {"edit-find-replace", QStyle::SP_MediaPlay};
        case Icon::Undo: return {"edit-undo", QStyle::SP_BrowserReload};
        case Icon::Up: return {"go-up", QStyle::SP_ArrowUp};
        case Icon::Down: return {"go-down", QStyle::SP_ArrowDown};
        case Icon::Add: return {"list-add", QStyle::SP_FileDialogNewFolder};
        case Icon::Remove: return {"list-remove", QStyle::SP_TrashIcon};
        case Icon::Warning: return {"dialog-warning", QStyle::SP_MessageBoxWarning};
        case Icon::Error: return {"dialog-error", QStyle::SP_MessageBoxCritical};
        case Icon::Ok: return {"dialog-ok", QStyle::SP_DialogApplyButton};
    }
    return {"", QStyle::SP_CustomBase};
}

// The icons made in this application's life. A style's icon is decoded
// from several pictures, and the same icon shows on many buttons: each is
// made once. Kept on the application, so that a new one (as each test has)
// starts afresh.
class IconCache : public QObject {
public:
    using QObject::QObject;
    QHash<int, QIcon> icons;
};

IconCache& iconCache() {
    static QPointer<IconCache> cache;
    if (!cache) cache = new IconCache(qApp);
    return *cache;
}

// The style's icon, made when it is first drawn: it is decoded from several
// pictures, and most buttons are on tabs not shown yet.
class StyleIconEngine : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QIconEngine* clone() const override { return new StyleIconEngine(which_); }

private:
    const QIcon& made() {
        if (icon_.isNull()) icon_ = QApplication::style()->standardIcon(which_);
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
};

// A theme chosen on the desktop. Qt names "hicolor" when there is none: it
// is every system's fallback, holding programs' own icons, and looking a
// name up in it reads every folder it lists.
bool themeChosen() {
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

QIcon makeIcon(Icon which) {
    const IconSource source = sourceOf(which);
    const QString name = QString::fromLatin1(source.themeName);
    // The style's own icon only where the theme has none.
    if (themeChosen() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QIcon(new StyleIconEngine(source.fallback));
}

}  // namespace

QIcon icon(Icon which) {
    QHash<int, QIcon>& icons = iconCache().icons;
    const int key = static_cast<int>(which);
    auto found = icons.constFind(key);
    if (found == icons.constEnd()) found = icons.insert(key, makeIcon(which));
    return *found;
}

QString iconName(Icon which) { return QString::fromLatin1(sourceOf(which).themeName); }

}  // namespace orbelune::ui
