#include "input/drop.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include "app/form_controls.h"
#include "input/input_list.h"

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
    for (const QUrl& url : data.urls()) {
        form.inputList().append(QDir::toNativeSeparators(url.toLocalFile()));
    }
}
