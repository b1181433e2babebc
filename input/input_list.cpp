/*
 * Implements the input list model, a list of path strings that grows only at its end, loses single
 * rows or everything, and answers a Qt view with one column showing each path as text and tooltip.
 * Every change is wrapped in the model's begin and end notifications, so attached views stay in
 * step.
 */
#include "input/input_list.h"

#include "errors/failure.h"

void InputList::append(const QString& path) {
    append(QStringList{path});
}

void InputList::append(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    // The row range is inclusive: 3 rows plus 2 paths inserts rows 3 to 4. An empty list returns
    // early, since its last row would fall before its first.
    beginInsertRows({}, count(), count() + int(paths.size()) - 1);
    paths_.append(paths);
    endInsertRows();
}

void InputList::remove(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    beginRemoveRows({}, row, row);
    paths_.removeAt(row);
    endRemoveRows();
}

void InputList::clear() {
    beginResetModel();
    paths_.clear();
    endResetModel();
}

QString InputList::text(int row) const {
    if (row < 0 || row >= count()) {
        // The message counts from 1: asking for row 4 of four rows reads "no item 5; it holds 4".
        throw Failure(
            QStringLiteral("The list has no item %1; it holds %2.").arg(row + 1).arg(count()));
    }
    return paths_.at(row);
}

void InputList::setColumnTitle(const QString& title) {
    columnTitle_ = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int InputList::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant InputList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return paths_.at(index.row());
    }
    return {};
}

QVariant InputList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return columnTitle_;
    }
    return {};
}

Qt::ItemFlags InputList::flags(const QModelIndex& index) const {
    // Rows can be selected but not edited. Only the root accepts drops, so files land on the list
    // as a whole.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsDropEnabled;
}

Qt::DropActions InputList::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}
