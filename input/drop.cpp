#include "input/drop.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/event_pump.h"
#include "app/form_controls.h"
#include "errors/error_report.h"
#include "errors/failure.h"
#include "input/input_list.h"
#include "input/walker.h"

namespace {

// A dropped path is walked when it is a folder that a listing admits: hidden folders are not.
bool isWalkedFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isHidden();
}

void appendFolderTree(FormControls& form, const QString& folder) {
    QStringList folders{folder + QDir::separator()};
    AddFolder::CollectSubfolders(folders, true, [&form] { PumpEvents(form); });
    for (const QString& listed : std::as_const(folders)) {
        form.inputList().append(AddFolder::FilesOfFolder(listed, QStringLiteral("*.*")));
    }
}

}  // namespace

bool offersLocalFiles(const QMimeData& data) {
    if (!data.hasUrls() || data.urls().isEmpty()) {
        return false;
    }
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            return false;
        }
    }
    return true;
}

void dropOnList(FormControls& form, const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    try {
        for (const QUrl& url : urls) {
            const QString path = QDir::toNativeSeparators(url.toLocalFile());
            if (isWalkedFolder(path)) {
                appendFolderTree(form, path);
            } else {
                form.inputList().append(path);
            }
        }
    } catch (const Failure& failure) {
        // The drop has no numbered statements, so it reports line 0. The rows added so far stay.
        ErrorReport(form.dialogs(), failure.description(),
                    commandLocation(QStringLiteral("ListView1_OLEDragDrop")), 0);
    }
}
