#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

#include "test_environment.h"

// Makes the entries under root: a name ending with "/" is a folder, any other a small file.
inline void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = root + u'/' + entry;
        if (entry.endsWith(u'/')) {
            QDir().mkpath(path);
        } else {
            writeFile(path, "x");
        }
    }
}

inline void makeLink(const QString& target, const QString& link) {
    QFile::link(target, link);
}

// The sub-folders of a folder in the order the file system lists them (its own order, which
// the walk keeps), hidden ones left out.
inline QStringList listingOrder(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

// Runs an action when pending events are handled for the n-th time from now on (by a walk's
// pumping): each handling delivers one posted event, which posts itself again.
class AtPump : public QObject {
public:
    AtPump(int n, std::function<void()> action) : n_(n), action_(std::move(action)) { post(); }

    int count() const { return count_; }

    bool event(QEvent* event) override {
        if (event->type() != kType) {
            return QObject::event(event);
        }
        if (++count_ == n_) {
            action_();
        } else {
            post();
        }
        return true;
    }

private:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 5);
    void post() { QCoreApplication::postEvent(this, new QEvent(kType)); }

    int n_;
    std::function<void()> action_;
    int count_ = 0;
};
