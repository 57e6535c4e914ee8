// SPDX-License-Identifier: MIT
// The report-style list view of Lenticor's windows: the main window's view list and the
// lists of the database and queue editors.
#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace lenticor {

/// A list view in report style, numbered `id`: rows selected whole, no tree decoration,
/// the header captions `columns`, named `accessibleName` for screen readers.
QTreeWidget* ReportList(int id, const QStringList& columns, const QString& accessibleName, QWidget* parent);

} // namespace lenticor
