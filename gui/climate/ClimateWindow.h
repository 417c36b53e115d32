// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "Климат архива": a period, months and terms chosen; the mean profile
// of temperature and dew point with the standard-deviation band and the 10-90 %
// range, the wind speed profile, the table by height and the tropopause
// statistics. The climate is computed on a worker thread, with progress and
// cancel; the charts print, copy and export as the main window's do.

#include "core/climate/Climatology.h"

#include <QWidget>

class Chart;
class ISeam;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace climateui {

class ClimateJob;

// What the window's output commands need of the main window.
struct OutputParts {
  ISeam* seam = nullptr;
  QPrinter* printer = nullptr;
  bool copyAsMetafile = false;
  QString exportFolder;  // where the folder dialog starts
  uint32_t stationIndex = 0;
};

class ClimateWindow : public QWidget {
  Q_OBJECT
 public:
  ClimateWindow(const QString& archiveRoot, const climate::ScanOptions& options, const OutputParts& output,
                QWidget* parent = nullptr);
  ~ClimateWindow() override;

  // The archive the next computation reads, and the main window's output settings
  // (both may have changed since the window was made).
  void setArchive(const QString& archiveRoot, const climate::ScanOptions& options);
  void setOutput(const OutputParts& output) { output_ = output; }
  // The period, months and terms (what the fields show); false with the message shown when a list is bad.
  void setSelection(const QDate& from, const QDate& to, const QString& months, const QString& terms);
  // Starts the computation (the button "Вычислить").
  void compute();
  void cancel();
  bool computing() const;
  // Waits until a computation running has ended and its results are shown.
  void waitForResult();
  const climate::Climate& climate() const { return climate_; }

  QTableWidget* table() const { return table_; }
  QTableWidget* tropopauseTable() const { return tropopauses_; }
  Chart* temperatureChart() const { return temperatureChart_; }
  Chart* windChart() const { return windChart_; }
  QLabel* status() const { return status_; }

  // The output commands on the chart of the current tab.
  void copyChart();
  void printChart();
  void exportChart();

 signals:
  void computed();  // a computation ended (done, cancelled or failed)

 private:
  void showProgress(const climate::Progress& progress);
  void showResult();
  void fillTable();
  void fillTropopauses();
  void plot();
  Chart* currentChart() const;
  QString outputTitle() const;

  QString root_;
  climate::ScanOptions options_;
  OutputParts output_;
  climate::Climate climate_;
  ClimateJob* job_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* months_ = nullptr;
  QLineEdit* terms_ = nullptr;
  QPushButton* computeButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QTabWidget* charts_ = nullptr;
  Chart* temperatureChart_ = nullptr;
  Chart* windChart_ = nullptr;
  QTableWidget* table_ = nullptr;
  QTableWidget* tropopauses_ = nullptr;
};

// A value as the window's tables show it: one decimal, empty for none.
QString cellText(double value, int decimals = 1);

}  // namespace climateui
