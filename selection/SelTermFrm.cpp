// date-and-term dialog and ascent search
#include "SelTermFrm.h"

#include "Seam.h"
#include "arcdata.h"
#include "rs_selection.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t SecsPerDay = 86400;
constexpr int64_t SecsPerHour = 3600;
// The automatic search stops after the first pass that lies more than 36.5 hours
// away from the loaded ascent.
constexpr int64_t SearchReachSecs = 36 * SecsPerHour + SecsPerHour / 2;

const QDate DayZero(1899, 12, 30);

// All arithmetic on times is done in whole seconds, so that adding hours to a day
// count never drifts and a term always names the hour it stands for.
int64_t SecsOf(double days) { return std::llround(days * double(SecsPerDay)); }
double DaysOf(int64_t secs) { return double(secs) / double(SecsPerDay); }
// The clock keeps its milliseconds: a time just short of a whole or half hour must
// not be rounded up to it when hours are truncated or rounded.
constexpr int64_t MsPerSec = 1000;
int64_t MsOf(double days) { return std::llround(days * double(SecsPerDay * MsPerSec)); }
double DaysOfMs(int64_t ms) { return double(ms) / double(SecsPerDay * MsPerSec); }

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int Interval() { return SoundingInterval > 0 ? SoundingInterval : 12; }

// The clock minus the hour shift and another half hour, in milliseconds.
int64_t ShiftedNow(double now) {
  return MsOf(now) - (int64_t(HourShift) * SecsPerHour + SecsPerHour / 2) * MsPerSec;
}

bool IsPrevious(SelectMode mode) { return mode == smPrimaryPrev || mode == smSecondaryPrev; }

}  // namespace

double DayHour(int64_t days, int hour) { return DaysOf(days * SecsPerDay + int64_t(hour) * SecsPerHour); }

bool IsNeighbourMode(SelectMode mode) {
  return mode == smPrimaryPrev || mode == smPrimaryNext || mode == smSecondaryPrev || mode == smSecondaryNext;
}

double ProposeAscentTime(SelectMode mode, double now) {
  const int interval = Interval();
  switch (mode) {
    case smPrimaryFirst: {
      // the latest standard term that began at least HourShift + 0.5 hours ago
      const int64_t t = FloorDiv(ShiftedNow(now), MsPerSec);  // whole seconds, truncated
      const int64_t day = FloorDiv(t, SecsPerDay);
      int hour = int((t - day * SecsPerDay) / SecsPerHour);
      hour = hour / interval * interval;
      return DayHour(day, hour);
    }
    case smPrimaryPrev:
    case smSecondaryPrev:
    case smPrimaryNext:
    case smSecondaryNext:
      // both the primary and the secondary commands step from the primary's term
      if (AscentTime > 0) {
        const int64_t step = int64_t(interval) * SecsPerHour;
        return DaysOf(SecsOf(AscentTime) + (IsPrevious(mode) ? -step : step));
      }
      // without a dated primary there is no neighbour: propose as "Открыть" does
      return DaysOfMs(ShiftedNow(now));
    case smPrimary:
    case smSecondary:
    default:
      if (AscentTime > 0) return AscentTime;
      return DaysOfMs(ShiftedNow(now));
  }
}

std::vector<double> NeighbourCandidates(SelectMode mode) {
  std::vector<double> out;
  if (!IsNeighbourMode(mode) || AscentTime <= 0) return out;
  const bool previous = IsPrevious(mode);
  const int64_t d = (previous ? -1 : 1) * int64_t(Interval()) * SecsPerHour;
  const int64_t f = (previous ? -1 : 1) * SecsPerHour;
  const int64_t start = SecsOf(AscentTime);
  int64_t e = start;
  do {
    e += d;
    // the hour nearer to the loaded ascent, the standard term, the hour beyond it
    out.push_back(DaysOf(e - f));
    out.push_back(DaysOf(e));
    out.push_back(DaysOf(e + f));
  } while (std::llabs(e - start) <= SearchReachSecs);
  return out;
}

QString EdtPathOf(double when) {
  // the pieces built here are upper case; the root is kept as it was found on disk
  return ArcRoot + AscentRelPath(true, when).toUpper() + rsSelEdtExt;
}

bool SelectAscent(QWidget* owner, ISeam& seam, bool autoSearch, SelectMode mode, QString& fileName) {
  fileName.clear();
  const double proposal = ProposeAscentTime(mode, DateTimeToDays(seam.Now()));

  if (IsNeighbourMode(mode) && AscentTime > 0) {
    fileName = EdtPathOf(proposal);
    if (FileExists(fileName)) return true;
    bool search = autoSearch;
    if (!search)
      search = seam.Ask(owner, rsSelAskAutoSearch, FileNameOf(fileName) + rsSelFileNotFound,
                        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (search) {
      for (double candidate : NeighbourCandidates(mode)) {
        fileName = EdtPathOf(candidate);
        if (FileExists(fileName)) return true;
      }
    }
    seam.Message(owner, rsSelNoNeighbours);
  }

  TfrmSelAscent dialog(owner, seam);
  dialog.Prepare(mode, proposal);
  const int result = seam.RunDialog(dialog);
  if (result != QDialog::Accepted && result != SelManualResult) return false;
  fileName = dialog.SelectedFile;
  return true;
}

// ---- the dialog ----

TfrmSelAscent::TfrmSelAscent(QWidget* owner, ISeam& seam)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Seam(seam) {
  setObjectName(QStringLiteral("frmSelAscent"));
  setModal(true);
  // the form is designed for an 8-point font
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  lblDate = new QLabel(rsSelDateLabel, this);
  dtpAscent = new QDateEdit(this);
  dtpAscent->setObjectName(QStringLiteral("dtpAscent"));
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  dtpAscent->setLocale(russian);
  // the long date as the desktop writes it, without the day of the week ("15 марта 2005 г.")
  QString longDate = russian.dateFormat(QLocale::LongFormat);
  longDate.remove(QRegularExpression(QStringLiteral("d{4}[,\\s]*")));
  dtpAscent->setDisplayFormat(longDate.trimmed());
  dtpAscent->setCalendarPopup(true);
  lblDate->setBuddy(dtpAscent);

  lblTime = new QLabel(rsSelTimeLabel, this);
  cmbTime = new QComboBox(this);
  cmbTime->setObjectName(QStringLiteral("cmbTime"));
  for (int h = 0; h < 24; ++h) cmbTime->addItem(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
  cmbTime->setMaxVisibleItems(12);
  cmbTime->setCurrentIndex(0);
  lblTime->setBuddy(cmbTime);

  btnManual = new QPushButton(rsSelManual, this);
  btnManual->setObjectName(QStringLiteral("btnManual"));
  btnOK = new QPushButton(rsSelOK, this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(rsSelCancel, this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* fields = new QHBoxLayout;
  fields->setSpacing(4);
  fields->addWidget(lblDate);
  fields->addWidget(dtpAscent, 1);
  fields->addSpacing(4);
  fields->addWidget(lblTime);
  fields->addWidget(cmbTime);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->addWidget(btnManual);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(5, 5, 5, 5);
  all->setSpacing(6);
  all->addLayout(fields);
  all->addLayout(buttons);

  setTabOrder(dtpAscent, cmbTime);
  setTabOrder(cmbTime, btnManual);
  setTabOrder(btnManual, btnOK);
  setTabOrder(btnOK, btnCancel);

  setFixedSize(287, 72);
  move(431, 281);

  connect(btnOK, &QPushButton::clicked, this, &TfrmSelAscent::btnOKClick);
  connect(btnManual, &QPushButton::clicked, this, &TfrmSelAscent::btnManualClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  cmbTime->setFocus();
}

void TfrmSelAscent::Prepare(SelectMode mode, double proposal) {
  constexpr int64_t MsPerDay = SecsPerDay * MsPerSec, MsPerHour = SecsPerHour * MsPerSec;
  const int64_t ms = MsOf(proposal);
  int64_t day = FloorDiv(ms, MsPerDay);
  const int64_t ofDay = ms - day * MsPerDay;
  int hour = int(ofDay / MsPerHour);
  const int64_t rest = ofDay % MsPerHour;
  // nearest whole hour, exact halves to the even hour
  if (rest > MsPerHour / 2 || (rest == MsPerHour / 2 && hour % 2 == 1)) ++hour;
  if (hour == 24) {  // the list has no hour 24: it is the next day's 00
    ++day;
    hour = 0;
  }
  dtpAscent->setDate(DayZero.addDays(day));
  cmbTime->setCurrentIndex(hour);
  setWindowTitle(mode <= smPrimaryNext ? rsSelCaptionPrimary : rsSelCaptionSecondary);
}

void TfrmSelAscent::btnOKClick() {
  const int64_t day = DayZero.daysTo(dtpAscent->date());
  const int hour = std::max(0, cmbTime->currentIndex());
  SelectedFile = EdtPathOf(DayHour(day, hour));
  if (FileExists(SelectedFile)) {
    accept();
    return;
  }
  Seam.Beep();
  const QString folder = SelectedFile.left(SelectedFile.lastIndexOf(QLatin1Char('/')));
  if (FolderExists(folder)) {
    Seam.Message(this, FileNameOf(SelectedFile) + rsSelFileNotFound);
    // the next open-file dialog starts here, spelt as on disk
    ResultDir = WithSlash(ResolvePath(folder));
  } else {
    Seam.Message(this, folder + rsSelFolderNotFound);
  }
  setResult(0);  // the dialog stays open for another choice
}

void TfrmSelAscent::btnManualClick() {
  SelectedFile.clear();
  done(SelManualResult);
}

void TfrmSelAscent::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  cmbTime->setFocus();
}
