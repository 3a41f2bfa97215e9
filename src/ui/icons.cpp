// SPDX-License-Identifier: MIT
#include "ui/icons.h"

#include <QApplication>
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

}  // namespace

QIcon icon(Icon which) {
    const IconSource source = sourceOf(which);
    return QIcon::fromTheme(QString::fromLatin1(source.themeName),
                            QApplication::style()->standardIcon(source.fallback));
}

QString iconName(Icon which) { return QString::fromLatin1(sourceOf(which).themeName); }

}  // namespace orbelune::ui
