#pragma once

#include <QTreeView>

class QMimeData;

// ListView1: the input list in report view. Removal keys, double-clicks and drops are
// handed to the main window, which owns what they do.
class InputListView : public QTreeView {
    Q_OBJECT

public:
    explicit InputListView(QWidget* parent = nullptr);

    // The row the list reports as selected (from 0), or -1 when none is.
    int selectedRow() const;
    void setColumnWidthInPixels(int width) { setColumnWidth(0, width); }

signals:
    void deleteKeyPressed();
    void listDoubleClicked();
    void filesDropped(const QMimeData& data);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
