#pragma once
// The date-and-term dialog and the search for an ascent's processed-levels file.
//
// SelectAscent works out which date and term to propose for an open command; for the
// previous/next commands it first looks for the neighbouring ascent in the archive by
// itself, then falls back to the dialog, where the user picks a date and a term or asks
// to pick the file by hand.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class ISeam;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Which open command asks for an ascent.
enum SelectMode : uint8_t {
  smPrimaryFirst,   // "Открыть" while no primary ascent has been loaded yet
  smPrimary,        // "Открыть" while a primary ascent is loaded
  smPrimaryPrev,    // "Открыть предыдущий"
  smPrimaryNext,    // "Открыть следующий"
  smSecondary,      // "Вторичный"
  smSecondaryPrev,  // "Вторичный предыдущий"
  smSecondaryNext   // "Вторичный следующий"
};

// The dialog's result when the user wants to pick the file in an open-file dialog.
inline constexpr int SelManualResult = 4;

// Asks for an ascent. False: the user cancelled. True with a non-empty fileName: the
// .EDT file to open (it existed when it was found). True with an empty fileName: the
// caller shows its own open-file dialog. Reads HourShift, SoundingInterval, AscentTime,
// ArcRoot and ByYears; the dialog may set ResultDir.
bool SelectAscent(QWidget* owner, ISeam& seam, bool autoSearch, SelectMode mode, QString& fileName);

// ---- the pieces of SelectAscent, usable without a window ----

// The date and term proposed for `mode` when the clock shows `now` (a day count).
double ProposeAscentTime(SelectMode mode, double now);

// True for the four previous/next modes.
bool IsNeighbourMode(SelectMode mode);

// The candidate times of the automatic neighbour search, in the order they are tried
// (three per pass, passes until the step from AscentTime exceeds 36.5 hours).
std::vector<double> NeighbourCandidates(SelectMode mode);

// ArcRoot + the archive's relative results path of `when` + ".EDT".
QString EdtPathOf(double when);

// The day count of a whole number of hours after day `days` (exact to the second).
double DayHour(int64_t days, int hour);

// The date-and-term dialog.
class TfrmSelAscent : public QDialog {
  Q_OBJECT
 public:
  TfrmSelAscent(QWidget* owner, ISeam& seam);

  // Puts the proposal (day count) and the caption into the dialog.
  void Prepare(SelectMode mode, double proposal);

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
};
