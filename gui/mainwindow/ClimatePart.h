// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the archive's climate: the climatic background of the
// temperature chart with the primary's anomaly on the page "Анализ", the window
// "Климат архива" and the time-height section's window.

#include "core/climate/ArchiveScan.h"

#include <QObject>
#include <functional>

class Chart;
class ISeam;
class QTableWidget;
class QWidget;

namespace climateui {
class ClimateBackground;
class ClimateWindow;
class SectionWindow;
struct OutputParts;
}  // namespace climateui

class ClimatePart : public QObject {
  Q_OBJECT
 public:
  // analysisPage: where the anomaly table goes; openAscent opens a levels file as the primary.
  ClimatePart(QWidget* owner, QWidget* analysisPage, Chart* temperatureChart, ISeam& seam,
              std::function<void(const QString&)> openAscent);
  ~ClimatePart() override;

  // The archive the climates are taken from.
  void setArchive(const QString& root, bool byYears);
  // The switch "Климатический фон".
  void setBackground(bool on);
  bool background() const { return background_; }
  // The primary ascent has changed (empty: none).
  void setPrimary(const QString& edtPath);

  void showClimateWindow(const climateui::OutputParts& output);
  // The section's window, on a range when one is given.
  void showSectionWindow(const QDate& from = {}, const QDate& to = {});

  QTableWidget* anomalyTable() const { return anomaly_; }
  climateui::ClimateBackground& climateBackground() const { return *climate_; }
  climateui::ClimateWindow* climateWindow() const { return climateWindow_; }
  climateui::SectionWindow* sectionWindow() const { return sectionWindow_; }

 private:
  void showBackground();
  climate::ScanOptions options() const;
  QWidget* owner_;
  ISeam& seam_;
  Chart* temperatureChart_;
  std::function<void(const QString&)> openAscent_;
  QString root_;
  bool byYears_ = false;
  bool background_ = false;
  QString primary_;
  climateui::ClimateBackground* climate_ = nullptr;
  QTableWidget* anomaly_ = nullptr;
  climateui::ClimateWindow* climateWindow_ = nullptr;  // children of the owner, kept when closed
  climateui::SectionWindow* sectionWindow_ = nullptr;
};
