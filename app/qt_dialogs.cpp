/*
 * Implements Dialogs with Qt's modal dialogs, each parented to owner_. The message boxes share
 * show(), which converts line breaks and sets the Escape answer. The input box's prompt gets the
 * same line-break conversion.
 */
#include "app/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Texts break lines the old way, with bare carriage returns too; Qt breaks on line feeds.
QString displayed(QString text) {
    // CR LF is replaced first so that it becomes one line feed, not two: "a\r\nb\rc" gives
    // "a\nb\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QMessageBox::StandardButton show(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                 const QString& title, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, displayed(text), buttons, owner);
    // Escape answers No when the box has a No button, so closing a yes/no box counts as No;
    // otherwise Escape answers OK.
    box.setEscapeButton(buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok);
    // exec() returns the standard button that was clicked.
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace

QStringList QtDialogs::openFiles(const QString& title, const QString& filter) {
    QFileDialog dialog(owner_, title);
    // ExistingFiles allows several files to be picked, and only files that already exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    // Cancelling gives an empty list, not the files that were selected when it was cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtDialogs::pickFolder(const QString& prompt) {
    // Cancelling the folder picker returns an empty path.
    return QFileDialog::getExistingDirectory(owner_, prompt, QString(), QFileDialog::ShowDirsOnly);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title, displayed(prompt),
                                                 QLineEdit::Normal, defaultText, &ok);
    // Text that was accepted but left empty also comes back empty, the same as Cancel.
    return ok ? answer : QString();
}

void QtDialogs::messageBox(const QString& text, const QString& title) {
    show(owner_, QMessageBox::NoIcon, text, title, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString& text, const QString& title) {
    return show(owner_, QMessageBox::NoIcon, text, title, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtDialogs::warningBox(const QString& text, const QString& title) {
    show(owner_, QMessageBox::Warning, text, title, QMessageBox::Ok);
}
