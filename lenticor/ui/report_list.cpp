// SPDX-License-Identifier: MIT
// The report-style list view.
#include "ui/report_list.h"

#include "ui/widgets.h"

#include <QTreeWidget>

namespace lenticor {

// Names the list "ctl" plus `id`. The rows are flat, so no root decoration; uniform row heights
// let the view skip measuring each row; the header labels also set the column count.
QTreeWidget* ReportList(int id, const QStringList& columns, const QString& accessibleName, QWidget* parent) {
    auto* list = Numbered(new QTreeWidget(parent), id);
    list->setAccessibleName(accessibleName);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(columns);
    return list;
}

} // namespace lenticor
