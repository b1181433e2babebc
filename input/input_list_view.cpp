/*
 * Sets up a QTreeView as a flat, single-selection, read-only list that only receives drops. It
 * turns the Delete key, double-clicks and drops into signals for the main window. Drags are
 * accepted only when offersLocalFiles approves their data, and always as copies.
 */
#include "input/input_list_view.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include "input/drop.h"

InputListView::InputListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // keeps a list of many thousand rows quick
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // DropOnly keeps rows from being dragged out of the list.
    setDragDropMode(QAbstractItemView::DropOnly);
    // Without stretching, the width given through setColumnWidthInPixels holds, and long paths
    // bring up the horizontal scroll bar.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int InputListView::selectedRow() const {
    if (!selectionModel()) {
        return -1;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection allows at most one row, so the first selected row is the one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void InputListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {  // with any modifier
        emit deleteKeyPressed();
        // Accepting the key keeps QTreeView from handling Delete itself; the main window decides
        // what removal means.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void InputListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handling runs first, so the clicked row is already selected when the signal goes
    // out.
    QTreeView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

void InputListView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && offersLocalFiles(*event->mimeData())) {
        // Both enter and move must accept, or no drop is offered. Forcing CopyAction keeps the
        // source files from being moved.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void InputListView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData() && offersLocalFiles(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void InputListView::dropEvent(QDropEvent* event) {
    if (!event->mimeData() || !offersLocalFiles(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The view appends nothing itself; the main window receives the data and does the adding.
    emit filesDropped(*event->mimeData());
}
