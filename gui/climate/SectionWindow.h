// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "Разрез по времени": a range of terms and a quantity chosen, the
// section drawn (computed on a worker thread), and a click on a column asks for
// that ascent to be opened.

#include "core/climate/Climatology.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class ISeam;

namespace climateui {

class ClimateJob;

// The picture itself; a click on a column reports the column.
class SectionView : public QWidget {
  Q_OBJECT
 public:
  explicit SectionView(QWidget* parent = nullptr);
  void setSection(const climate::Section& section);
  const climate::Section& section() const { return section_; }
  // The middle of a column in the view's coordinates (for a click); null when there is none.
  QPoint columnCentre(int column) const;

 signals:
  void columnClicked(int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  climate::Section section_;
};

class SectionWindow : public QWidget {
  Q_OBJECT
 public:
  // seam: asks for the export's folder (null: no export).
  SectionWindow(const QString& archiveRoot, const climate::ScanOptions& options, ISeam* seam = nullptr,
                QWidget* parent = nullptr);
  ~SectionWindow() override;

  // The archive the next computation reads (the main window's may have changed).
  void setArchive(const QString& archiveRoot, const climate::ScanOptions& options);
  // The range (whole days, UTC) and the quantity; then show() computes them.
  void setRange(const QDate& from, const QDate& to);
  void setQuantity(climate::SectionQuantity quantity);
  void compute();
  void cancel();
  void waitForResult();
  // The section as png, svg and pdf in a folder the user chooses.
  void exportPictures();
  SectionView* view() const { return view_; }
  QLabel* status() const { return status_; }
  // The levels file of a column's ascent in the archive (case as on disk).
  QString ascentPath(int column) const;

 signals:
  void openAscent(const QString& edtPath);
  void computed();

 private:
  void showResult();
  QString root_;
  climate::ScanOptions options_;
  // The archive of the computation running and of the section shown: a column
  // opens its ascent from the archive it was read from.
  QString computingRoot_, shownRoot_;
  bool computingByYears_ = false, shownByYears_ = false;
  ClimateJob* job_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QComboBox* quantity_ = nullptr;
  QPushButton* show_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* export_ = nullptr;
  ISeam* seam_ = nullptr;
  QString exportFolder_;
  QLabel* status_ = nullptr;
  SectionView* view_ = nullptr;
};

}  // namespace climateui
