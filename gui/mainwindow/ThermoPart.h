// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thermodynamics of the open ascents in the main window: the page "Аэрограмма" with its
// diagram, the stability indices and the field "Давление у земли, гПа" on the page "Анализ",
// and the diagram's value readout in the status bar. The ascents' levels come from the
// analysis part; their protocols from the protocol pages, which are filled after the levels
// were analysed (and again whenever following reads the protocol anew), so a change of a
// protocol page computes its ascent again.

#include "core/data/records.h"
#include "core/thermo/AscentThermo.h"
#include "core/thermo/SurfacePressureStore.h"
#include "core/thermo/ThermoLog.h"
#include "core/thermo/ThermoSettings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ISeam;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QWidget;
namespace thermoui { class SkewTChart; }

class ThermoPart : public QObject {
  Q_OBJECT
 public:
  // Adds the page "Аэрограмма" to `pages` (at the end) and the field and the indices' table to
  // `analysisPage` (after its first item, the summary). The readout goes to `readout` while
  // `readoutSwitch` is checked; a refused surface pressure is said through `seam`. `showPage`
  // shows or hides a page of the window.
  ThermoPart(QTabWidget* pages, QWidget* analysisPage, QListWidget* primaryProtocol,
             QListWidget* secondaryProtocol, QLabel* readout, const QAction* readoutSwitch, ISeam& seam,
             const thermo::ThermoSettings& settings, std::function<void(QWidget*, bool)> showPage);
  ~ThermoPart() override;

  // The ascents' levels (in file order) and names; null: no such ascent.
  void setPrimary(const std::vector<tEdtLevel>* levels, const QString& name);
  void setSecondary(const std::vector<tEdtLevel>* levels, const QString& name);

  QWidget* page() const { return Page_; }
  thermoui::SkewTChart* chart() const { return Chart_; }
  QLineEdit* surfaceField() const { return Field_; }
  QTableWidget* indicesTable() const { return Table_; }
  const std::optional<thermo::AscentThermodynamics>& primary() const { return Primary_.thermo; }
  const std::optional<thermo::AscentThermodynamics>& secondary() const { return Secondary_.thermo; }

 private:
  struct Ascent {
    std::vector<tEdtLevel> levels;
    QString name;
    std::optional<thermo::AscentThermodynamics> thermo;
  };
  void compute(Ascent& ascent, const QListWidget* protocol);
  void show();
  void showIndices();
  void surfaceEdited();

  QTabWidget* Pages_;
  QListWidget* PrimaryProtocol_;
  QListWidget* SecondaryProtocol_;
  QLabel* Readout_;
  const QAction* ReadoutSwitch_;
  ISeam& Seam_;
  const thermo::ThermoSettings& Settings_;
  std::function<void(QWidget*, bool)> ShowPage_;
  QWidget* Page_ = nullptr;
  thermoui::SkewTChart* Chart_ = nullptr;
  QLineEdit* Field_ = nullptr;
  QTableWidget* Table_ = nullptr;
  QString FieldText_;  // what the field showed last: an unchanged text changes nothing
  thermo::SurfacePressureStore Store_;
  thermo::ThermoLog Log_;
  Ascent Primary_, Secondary_;
};
