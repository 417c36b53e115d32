// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date-and-term dialog and the search for an ascent's processed-levels file.
//
// SelectAscent works out which date and term to propose for an open command; for the
// previous/next commands it first looks for the neighbouring ascent in the archive by
// itself, then falls back to the dialog, where the user picks a date and a term or asks
// to pick the file by hand.

#include "core/selection/AscentSearch.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class ISeam;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Asks for an ascent. False: the user cancelled. True with a non-empty fileName: the
// .EDT file to open (it existed when it was found). True with an empty fileName: the
// caller shows its own open-file dialog. Reads HourShift, SoundingInterval, AscentTime,
// ArcRoot and ByYears; the dialog may set ResultDir.
bool SelectAscent(QWidget* owner, ISeam& seam, ArchiveState& state, bool autoSearch, SelectMode mode,
                  QString& fileName);

// The date-and-term dialog.
class TfrmSelAscent : public QDialog {
  Q_OBJECT
 public:
  TfrmSelAscent(QWidget* owner, ISeam& seam, ArchiveState& state);

  // Puts the proposal (day count) and the caption into the dialog, and readies it
  // for a showing as a new one would be.
  void Prepare(SelectMode mode, double proposal);
  // Made for this seam and state: a kept dialog is used again only then.
  bool ServesFor(const ISeam& seam, const ArchiveState& state) const { return &Seam == &seam && &State == &state; }

  QString SelectedFile;  // the path built by OK; empty after "Выбор файла"

  QLabel* lblDate = nullptr;
  QDateEdit* dtpAscent = nullptr;
  QLabel* lblTime = nullptr;
  QComboBox* cmbTime = nullptr;
  QPushButton* btnManual = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 public slots:
  void btnOKClick();
  void btnManualClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ISeam& Seam;
  ArchiveState& State;
};
