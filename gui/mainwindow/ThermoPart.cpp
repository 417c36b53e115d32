// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ThermoPart.h"

#include "core/seam/Seam.h"
#include "gui/thermo/IndexRows.h"
#include "gui/thermo/SkewTChart.h"
#include "resources/rs_analysis.h"
#include "resources/rs_thermoui.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString protocolText(const QListWidget* list) {
  QStringList lines;
  if (!list) return {};
  lines.reserve(list->count());
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines.join(QLatin1Char('\n'));
}

void setCell(QTableWidget* table, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = table->item(row, column)) {
    if (item->text() != text) item->setText(text);
    return;
  }
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  table->setItem(row, column, item);
}

// The field's text for a kept value: as the user would type it.
QString keptText(std::optional<double> hpa) {
  if (!hpa) return {};
  return QString::number(*hpa, 'f', 1);
}

}  // namespace

ThermoPart::ThermoPart(QTabWidget* pages, QWidget* analysisPage, QListWidget* primaryProtocol,
                       QListWidget* secondaryProtocol, QLabel* readout, const QAction* readoutSwitch, ISeam& seam,
                       const thermo::ThermoSettings& settings, std::function<void(QWidget*, bool)> showPage)
    : Pages_(pages),
      PrimaryProtocol_(primaryProtocol),
      SecondaryProtocol_(secondaryProtocol),
      Readout_(readout),
      ReadoutSwitch_(readoutSwitch),
      Seam_(seam),
      Settings_(settings),
      ShowPage_(std::move(showPage)) {
  // the page of the diagram, after "Анализ"
  Page_ = new QWidget;
  Page_->setObjectName(QStringLiteral("tsSkewT"));
  auto* pageLayout = new QVBoxLayout(Page_);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  Chart_ = new thermoui::SkewTChart(Page_);
  pageLayout->addWidget(Chart_);
  Pages_->addTab(Page_, rsSkewTTab);
  ShowPage_(Page_, false);
  connect(Chart_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
    // Only the label changes: the diagram is not drawn again.
    if (!ReadoutSwitch_ || !ReadoutSwitch_->isChecked()) return;
    const QString text = Chart_->readoutText(event->pos());
    if (Readout_->text() != text) Readout_->setText(text);
  });

  // the field and the indices on the page "Анализ"
  auto* layout = qobject_cast<QBoxLayout*>(analysisPage->layout());
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 4, 4, 4);
  auto* label = new QLabel(rsIndicesSurfaceField, analysisPage);
  Field_ = new QLineEdit(analysisPage);
  Field_->setObjectName(QStringLiteral("edSurfacePressure"));
  Field_->setAccessibleName(rsIndicesSurfaceField);
  Field_->setAccessibleDescription(rsIndicesSurfaceFieldDescription);
  Field_->setToolTip(rsIndicesSurfaceFieldDescription);
  // room for the widest placeholder in the interface's language
  Field_->setMaximumWidth(
      Field_->fontMetrics().horizontalAdvance(QStringLiteral("0000,0 (") + rsSkewTSourceLevels + QLatin1Char(')')) + 16);
  Field_->setEnabled(false);
  label->setBuddy(Field_);
  row->addWidget(label);
  row->addWidget(Field_);
  row->addStretch(1);
  Table_ = new QTableWidget(0, 2, analysisPage);
  Table_->setObjectName(QStringLiteral("tbIndices"));
  Table_->setAccessibleName(rsIndicesReportTitle);
  Table_->verticalHeader()->setVisible(false);
  Table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_->setWordWrap(true);
  Table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // after the summary, before the quality marks
  if (layout) {
    const int at = std::min(1, layout->count());
    layout->insertLayout(at, row);
    layout->insertWidget(at + 1, Table_, 3);
  }
  connect(Field_, &QLineEdit::editingFinished, this, [this] { surfaceEdited(); });

  // A protocol on its page: its ascent's surface pressure may come from it.
  connect(PrimaryProtocol_->model(), &QAbstractItemModel::rowsInserted, this, [this] {
    if (Primary_.levels.empty()) return;
    compute(Primary_, PrimaryProtocol_);
    show();
  });
  connect(SecondaryProtocol_->model(), &QAbstractItemModel::rowsInserted, this, [this] {
    if (Secondary_.levels.empty()) return;
    compute(Secondary_, SecondaryProtocol_);
    show();
  });
  showIndices();
}

ThermoPart::~ThermoPart() = default;

void ThermoPart::compute(Ascent& ascent, const QListWidget* protocol) {
  ascent.thermo = thermo::ascentThermodynamics(ascent.levels, protocolText(protocol), Settings_,
                                               Store_.value(ascent.name));
  Log_.log(ascent.name, ascent.thermo->messages);
}

void ThermoPart::setPrimary(const std::vector<tEdtLevel>* levels, const QString& name) {
  Primary_ = {};
  if (levels && !levels->empty()) {
    Primary_.levels = *levels;
    Primary_.name = name;
    compute(Primary_, PrimaryProtocol_);
  }
  show();
}

void ThermoPart::setSecondary(const std::vector<tEdtLevel>* levels, const QString& name) {
  Secondary_ = {};
  if (levels && !levels->empty()) {
    Secondary_.levels = *levels;
    Secondary_.name = name;
    compute(Secondary_, SecondaryProtocol_);
  }
  show();
}

void ThermoPart::show() {
  if (Primary_.thermo)
    Chart_->setPrimary(*Primary_.thermo);
  else
    Chart_->clearPrimary();
  if (Secondary_.thermo && Primary_.thermo)
    Chart_->setSecondary(*Secondary_.thermo);
  else
    Chart_->clearSecondary();
  ShowPage_(Page_, Primary_.thermo.has_value());
  // the field shows the value kept for the primary, and what is used without one
  Field_->setEnabled(Primary_.thermo.has_value());
  FieldText_ = Primary_.thermo ? keptText(Store_.value(Primary_.name)) : QString();
  if (Field_->text() != FieldText_) Field_->setText(FieldText_);
  Field_->setPlaceholderText(Primary_.thermo ? thermoui::surfaceValueText(Primary_.thermo->surface) : QString());
  showIndices();
}

void ThermoPart::showIndices() {
  const bool secondary = Primary_.thermo && Secondary_.thermo;
  QStringList columns{rsAnalysisColumnValue, rsAnalysisColumnPrimary};
  if (secondary) columns << rsAnalysisColumnSecondary;
  Table_->setColumnCount(int(columns.size()));
  Table_->setHorizontalHeaderLabels(columns);
  Table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  if (!Primary_.thermo) {
    Table_->setRowCount(0);
    return;
  }
  const QList<thermoui::IndexRow> rows = thermoui::indexRows(*Primary_.thermo);
  const QList<thermoui::IndexRow> other = secondary ? thermoui::indexRows(*Secondary_.thermo) : QList<thermoui::IndexRow>();
  Table_->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    setCell(Table_, r, 0, rows[r].name);
    setCell(Table_, r, 1, rows[r].value);
    if (secondary) setCell(Table_, r, 2, other[r].value);
  }
}

void ThermoPart::surfaceEdited() {
  if (!Primary_.thermo) return;
  const QString text = Field_->text().trimmed();
  if (text == FieldText_) return;  // the field lost the focus unchanged, or Enter came twice
  QString reason;
  if (!Store_.setText(Primary_.name, text, &reason)) {
    Field_->setText(FieldText_);
    Seam_.Message(Field_->window(), reason);
    return;
  }
  compute(Primary_, PrimaryProtocol_);
  // the secondary's value is its own; a secondary of the same name shares it
  if (Secondary_.thermo && Secondary_.name.compare(Primary_.name, Qt::CaseInsensitive) == 0)
    compute(Secondary_, SecondaryProtocol_);
  show();
}
