#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The ordered list of input files: full paths, appended at the end only, duplicates allowed,
// nothing tested on adding. ListView1 shows it in its one column.
class InputList : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void append(const QString& path);
    void append(const QStringList& paths);
    // Removes row `row` (from 0); a row that does not exist is ignored.
    void remove(int row);
    void clear();

    int count() const { return int(paths_.size()); }
    // The path of row `row` (from 0); throws Failure when there is no such row.
    QString text(int row) const;
    const QStringList& paths() const { return paths_; }

    void setColumnTitle(const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    QStringList paths_;
    QString columnTitle_;
};
