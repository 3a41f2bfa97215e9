// SPDX-License-Identifier: MIT
#include "ui/icons.h"

#include <QApplication>
#include <QPolygonF>
#include <algorithm>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace orbelune::ui {
namespace {

// Makes each icon once per application and hands out copies of it. On a miss in the cache, icon()
// calls makeIcon, which tries the desktop theme first, then a picture drawn in code, then the
// style's standard icon. The last two go through icon engines that put off the work until
// something is painted. Which of the three sources serves an icon is settled at its first request
// and kept as long as the cache lives.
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
    // The switch has no default, so that a compiler can warn of an Icon added without a source.
    // Only a value outside the enum comes here.
    return {"", QStyle::SP_CustomBase};
}

// The icons made in this application's life. A style's icon is decoded
// from several pictures, and the same icon shows on many buttons: each is
// made once. Kept on the application, so that a new one (as each test has)
// starts afresh.
class IconCache : public QObject {
public:
    using QObject::QObject;
    // Keyed by the integer value of the Icon.
    QHash<int, QIcon> icons;
};

IconCache& iconCache() {
    // The application owns the cache and deletes it; the QPointer then turns null by itself, and
    // the next call makes a new cache. A plain pointer would be left dangling.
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
    // The clone carries only which icon it is, and makes its own when first drawn.
    QIconEngine* clone() const override { return new StyleIconEngine(which_); }

private:
    // Every drawing call goes through here, so the first of them pays for the decoding and later
    // ones reuse icon_. A null icon from the style is not remembered: the next call asks again.
    const QIcon& made() {
        if (icon_.isNull()) icon_ = QApplication::style()->standardIcon(which_);
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
};

// The pictures drawn in code, at the size asked for, so that they stay sharp
// at any scale; a disabled one is drawn grey and faint.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(Icon which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Opacity, pen, brush and render hint are all changed below; the caller gets its painter
        // back as it was.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool enabled = mode != QIcon::Disabled;
        // Fades the whole picture, including the white strokes, which tinted() does not touch.
        if (!enabled) painter->setOpacity(0.45);
        draw(*painter, QRectF(rect), enabled);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        // A new pixmap's contents are undefined, and the shapes do not cover the corners.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(which_); }

private:
    static QColor tinted(const QColor& color, bool enabled) { return enabled ? color : QColor(0x9A, 0x9A, 0x9A); }

    // Draws in the largest square centred in r, so a picture is never stretched. Points are given
    // as fractions of that square, with y growing downwards: in a 40 by 20 rectangle the side is
    // 20 and the square starts at x = 10, so at(0.5, 0.06) is the point (20, 1.2).
    void draw(QPainter& p, const QRectF& r, bool enabled) const {
        const qreal side = std::min(r.width(), r.height());
        const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        const auto at = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
        // Widths scale with the side as well: at 50 pixels this pen is 6 wide.
        QPen stroke(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (which_) {
            case Icon::Ok:
                p.setPen(Qt::NoPen);
                p.setBrush(tinted(QColor(0x2E, 0x9E, 0x4F), enabled));
                p.drawEllipse(box.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04));
                p.setPen(stroke);
                p.drawPolyline(QPolygonF({at(0.28, 0.52), at(0.44, 0.68), at(0.74, 0.34)}));
                break;
            case Icon::Warning:
                p.setPen(Qt::NoPen);
                p.setBrush(tinted(QColor(0xF2, 0xA9, 0x00), enabled));
                p.drawPolygon(QPolygonF({at(0.5, 0.06), at(0.96, 0.9), at(0.04, 0.9)}));
                stroke.setColor(Qt::white);
                p.setPen(stroke);
                p.drawLine(at(0.5, 0.36), at(0.5, 0.6));
                // With round caps a single point comes out as a dot as wide as the stroke, here
                // the dot of the exclamation mark.
                p.drawPoint(at(0.5, 0.76));
                break;
            case Icon::Error:
                p.setPen(Qt::NoPen);
                p.setBrush(tinted(QColor(0xD3, 0x2F, 0x2F), enabled));
                p.drawEllipse(box.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04));
                p.setPen(stroke);
                p.drawLine(at(0.34, 0.34), at(0.66, 0.66));
                p.drawLine(at(0.66, 0.34), at(0.34, 0.66));
                break;
            case Icon::FindReplace:  // Go!: on, to the right
                p.setPen(Qt::NoPen);
                p.setBrush(tinted(QColor(0x2E, 0x9E, 0x4F), enabled));
                // One outline for the whole arrow, from the shaft's top left corner round the head
                // and back along the underside.
                p.drawPolygon(QPolygonF({at(0.1, 0.38), at(0.52, 0.38), at(0.52, 0.16), at(0.92, 0.5), at(0.52, 0.84),
                                         at(0.52, 0.62), at(0.1, 0.62)}));
                break;
            case Icon::Add:
            case Icon::Remove:
                stroke.setColor(tinted(which_ == Icon::Add ? QColor(0x2E, 0x7D, 0x32) : QColor(0xC6, 0x28, 0x28), enabled));
                stroke.setWidthF(side * 0.18);
                p.setPen(stroke);
                p.drawLine(at(0.18, 0.5), at(0.82, 0.5));
                // The bar drawn above is the minus sign; this upright makes it a plus.
                if (which_ == Icon::Add) p.drawLine(at(0.5, 0.18), at(0.5, 0.82));
                break;
            case Icon::Up:
            case Icon::Down: {
                stroke.setColor(tinted(QColor(0x1E, 0x5A, 0xA8), enabled));
                stroke.setWidthF(side * 0.16);
                p.setPen(stroke);
                // As y grows downwards, the smaller value is the higher point: Up has its tip at
                // 0.25 above feet at 0.62. Down is the mirror image about 0.5, with 0.75 and 0.38.
                const qreal tip = which_ == Icon::Up ? 0.25 : 0.75;
                const qreal foot = which_ == Icon::Up ? 0.62 : 0.38;
                p.drawPolyline(QPolygonF({at(0.2, foot), at(0.5, tip), at(0.8, foot)}));
                break;
            }
            default:
                break;
        }
    }

    Icon which_;
};

// Has to name the same icons as the cases of DrawnIconEngine::draw. One named here without a case
// there would show as an empty picture; one with a case but not named here would never be drawn by
// it.
bool drawnInCode(Icon which) {
    switch (which) {
        case Icon::Ok:
        case Icon::Warning:
        case Icon::Error:
        case Icon::FindReplace:
        case Icon::Add:
        case Icon::Remove:
        case Icon::Up:
        case Icon::Down:
            return true;
        default:
            return false;
    }
}

// A theme chosen on the desktop. Qt names "hicolor" when there is none: it
// is every system's fallback, holding programs' own icons, and looking a
// name up in it reads every folder it lists.
bool themeChosen() {
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

// themeChosen() is tested before the look-up by name, which spares the search through the fallback
// theme's folders.
QIcon makeIcon(Icon which) {
    const IconSource source = sourceOf(which);
    const QString name = QString::fromLatin1(source.themeName);
    // The style's own icon only where the theme has none.
    if (themeChosen() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    // The QIcon takes ownership of the engine.
    if (drawnInCode(which)) return QIcon(new DrawnIconEngine(which));
    return QIcon(new StyleIconEngine(source.fallback));
}

}  // namespace

QIcon icon(Icon which) {
    QHash<int, QIcon>& icons = iconCache().icons;
    const int key = static_cast<int>(which);
    auto found = icons.constFind(key);
    // Only a miss makes an icon. The copy returned shares its data with the cached one, so a
    // picture decoded for one button serves the others.
    if (found == icons.constEnd()) found = icons.insert(key, makeIcon(which));
    return *found;
}

// Gives the theme name even where the icon shown was drawn in code or came from the style.
QString iconName(Icon which) { return QString::fromLatin1(sourceOf(which).themeName); }

}  // namespace orbelune::ui
