// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/climate/SectionWindow.h"

#include "core/climate/ClimateWriters.h"
#include "core/data/arcdata.h"
#include "core/seam/Seam.h"
#include "gui/climate/ClimateJob.h"
#include "gui/climate/SectionPainter.h"
#include "resources/Language.h"
#include "resources/rs_climate.h"
#include "resources/rs_data.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace climateui {

SectionView::SectionView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sectionView"));
  setAccessibleName(rsSectionTitle);
  setMinimumSize(500, 320);
  setMouseTracking(false);
}

void SectionView::setSection(const climate::Section& section) {
  section_ = section;
  update();
}

QPoint SectionView::columnCentre(int column) const {
  const SectionLayout layout = layoutSection(section_, QRectF(rect()), QFontMetricsF(font()));
  if (column < 0 || column >= int(layout.columns.size())) return {};
  const auto [left, right] = layout.columns[size_t(column)];
  return QPointF((left + right) / 2, layout.plot.center().y()).toPoint();
}

void SectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintSection(painter, QRectF(rect()), section_);
}

void SectionView::mousePressEvent(QMouseEvent* event) {
  const int column = columnAt(section_, QRectF(rect()), QFontMetricsF(font()), event->position());
  if (column >= 0 && event->button() == Qt::LeftButton) emit columnClicked(column);
}

SectionWindow::SectionWindow(const QString& archiveRoot, const climate::ScanOptions& options, ISeam* seam,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), root_(WithSlash(archiveRoot)), options_(options), seam_(seam) {
  setObjectName(QStringLiteral("sectionWindow"));
  setWindowTitle(rsSectionTitle);
  job_ = new ClimateJob(this);
  from_ = new QDateEdit;
  from_->setObjectName(QStringLiteral("sectionFrom"));
  to_ = new QDateEdit;
  to_->setObjectName(QStringLiteral("sectionTo"));
  for (QDateEdit* d : {from_, to_}) {
    d->setDisplayFormat(language::dateFormat());
    d->setCalendarPopup(true);
  }
  const QDate today = QDate::currentDate();
  from_->setDate(QDate(today.year(), today.month(), 1));
  to_->setDate(today);
  quantity_ = new QComboBox;
  quantity_->setObjectName(QStringLiteral("sectionQuantity"));
  quantity_->setAccessibleName(rsSectionQuantity);
  for (auto q : {climate::SectionQuantity::Temperature, climate::SectionQuantity::DewPointDepression,
                 climate::SectionQuantity::Humidity, climate::SectionQuantity::WindSpeed,
                 climate::SectionQuantity::TemperatureAnomaly})
    quantity_->addItem(quantityText(q), int(q));
  show_ = new QPushButton(rsSectionShow);
  show_->setObjectName(QStringLiteral("sectionShow"));
  cancel_ = new QPushButton(rsClimateCancel);
  cancel_->setObjectName(QStringLiteral("sectionCancel"));
  cancel_->setEnabled(false);
  export_ = new QPushButton(rsClimateExport);
  export_->setObjectName(QStringLiteral("sectionExport"));
  export_->setEnabled(false);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("sectionStatus"));
  view_ = new SectionView;

  auto* choice = new QHBoxLayout;
  for (auto [label, field] : std::initializer_list<std::pair<QString, QWidget*>>{
           {rsClimateFrom, from_}, {rsClimateTo, to_}, {rsSectionQuantity, quantity_}}) {
    auto* l = new QLabel(label);
    l->setBuddy(field);
    choice->addWidget(l);
    choice->addWidget(field);
  }
  choice->addWidget(show_);
  choice->addWidget(cancel_);
  choice->addStretch();
  choice->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(status_);
  layout->addWidget(view_, 1);
  resize(1000, 600);

  connect(show_, &QPushButton::clicked, this, &SectionWindow::compute);
  connect(cancel_, &QPushButton::clicked, this, &SectionWindow::cancel);
  connect(export_, &QPushButton::clicked, this, &SectionWindow::exportPictures);
  connect(job_, &ClimateJob::finished, this, &SectionWindow::showResult);
  connect(job_, &ClimateJob::progressed, this, [this](const climate::Progress& p) {
    status_->setText(rsClimateComputing.arg(p.month).arg(p.monthsDone).arg(p.monthsTotal).arg(p.ascents));
  });
  connect(view_, &SectionView::columnClicked, this, [this](int column) {
    const QString path = ascentPath(column);
    if (!path.isEmpty()) emit openAscent(path);
  });
}

SectionWindow::~SectionWindow() = default;

void SectionWindow::setArchive(const QString& archiveRoot, const climate::ScanOptions& options) {
  root_ = WithSlash(archiveRoot);
  options_ = options;
}

void SectionWindow::setRange(const QDate& from, const QDate& to) {
  from_->setDate(from);
  to_->setDate(to);
}

void SectionWindow::setQuantity(climate::SectionQuantity quantity) {
  quantity_->setCurrentIndex(quantity_->findData(int(quantity)));
}

void SectionWindow::compute() {
  climate::Selection selection;
  selection.from = QDateTime(from_->date(), QTime(0, 0), QTimeZone::utc());
  selection.to = QDateTime(to_->date(), QTime(23, 59, 59), QTimeZone::utc());
  show_->setEnabled(false);
  cancel_->setEnabled(true);
  computingRoot_ = root_;
  computingByYears_ = options_.byYears;
  job_->startSection(root_, selection, climate::SectionQuantity(quantity_->currentData().toInt()), options_);
}

void SectionWindow::cancel() { job_->cancel(); }

void SectionWindow::exportPictures() {
  if (!seam_ || view_->section().columns.empty()) return;
  const std::optional<QString> folder = seam_->SelectFolder(this, rsClimateExportFolder, exportFolder_);
  if (!folder) return;
  exportFolder_ = *folder;
  SectionPictures pictures;
  for (const char* format : {"png", "svg", "pdf"}) {
    const QString name = climate::sectionFileName(view_->section().quantity, QString::fromLatin1(format));
    QString why;
    if (!pictures.write(view_->section(), QString::fromLatin1(format), view_->size(), WithSlash(*folder) + name, &why)) {
      seam_->Message(this, WithSlash(*folder) + name + QStringLiteral(": ") + why);
      return;
    }
  }
}

void SectionWindow::waitForResult() {
  if (job_->running()) job_->wait();
}

void SectionWindow::showResult() {
  show_->setEnabled(true);
  cancel_->setEnabled(false);
  const climate::SectionRun& run = job_->sectionRun();
  if (!run.ok()) {
    status_->setText(run.cancelled ? rsClimateCancelled : run.error);
  } else {
    view_->setSection(run.section);
    shownRoot_ = computingRoot_;
    shownByYears_ = computingByYears_;
    export_->setEnabled(!run.section.columns.empty());
    status_->setText(run.section.columns.empty() ? rsSectionNoAscents
                                                 : rsClimateResult.arg(run.section.columns.size())
                                                       .arg(run.section.skipped.size()));
  }
  emit computed();
}

QString SectionWindow::ascentPath(int column) const {
  const auto& columns = view_->section().columns;
  if (column < 0 || column >= int(columns.size())) return {};
  const QString name = columns[size_t(column)].name;
  const QDate day = columns[size_t(column)].term.date();
  QString path = shownRoot_ + rsResultFolder;
  if (shownByYears_) path += QString::number(day.year()) + QLatin1Char('/');
  path += name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT");
  const QString resolved = ResolvePath(path);
  return resolved.isEmpty() ? path : resolved;
}

}  // namespace climateui
