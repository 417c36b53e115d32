// SPDX-License-Identifier: GPL-3.0-or-later
// date-and-term dialog and ascent search
#include "gui/selection/SelTermFrm.h"

#include "core/selection/AscentSearch.h"

#include "core/seam/Seam.h"
#include "core/data/arcdata.h"
#include "resources/Language.h"
#include "resources/rs_selection.h"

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
#include <memory>

namespace {

constexpr int64_t SecsPerDay = 86400;
constexpr int64_t SecsPerHour = 3600;
constexpr int64_t MsPerSec = 1000;
const QDate DayZero(1899, 12, 30);

int64_t MsOf(double days) { return std::llround(days * double(SecsPerDay * MsPerSec)); }

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

bool SelectAscent(QWidget* owner, ISeam& seam, ArchiveState& state, bool autoSearch, SelectMode mode,
                  QString& fileName) {
  fileName.clear();
  const double proposal = ProposeAscentTime(state, mode, DateTimeToDays(seam.Now()));

  if (IsNeighbourMode(mode) && state.AscentTime > 0) {
    fileName = EdtPathOf(state, proposal);
    if (FileExists(fileName)) return true;
    bool search = autoSearch;
    if (!search)
      search = seam.Ask(owner, rsSelAskAutoSearch, FileNameOf(fileName) + rsSelFileNotFound,
                        SeamAnswer::Question, SeamAnswer::Ok | SeamAnswer::Cancel) == SeamAnswer::Ok;
    if (search) {
      fileName = FindNeighbour(state, mode);
      if (!fileName.isEmpty()) return true;
    }
    seam.Message(owner, rsSelNoNeighbours);
  }

  // The owner keeps the dialog between commands: building it costs more than the
  // rest of an open's choice. Prepare sets everything a new one would have.
  std::unique_ptr<TfrmSelAscent> own;
  TfrmSelAscent* dialog = owner ? owner->findChild<TfrmSelAscent*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (dialog && !dialog->ServesFor(seam, state)) {
    delete dialog;
    dialog = nullptr;
  }
  if (!dialog) {
    own = std::make_unique<TfrmSelAscent>(owner, seam, state);
    dialog = own.get();
  }
  dialog->Prepare(mode, proposal);
  const int result = seam.RunDialog(*dialog);
  dialog->hide();
  if (owner) own.release();
  if (result != QDialog::Accepted && result != SelManualResult) return false;
  fileName = dialog->SelectedFile;
  return true;
}

// ---- the dialog ----

TfrmSelAscent::TfrmSelAscent(QWidget* owner, ISeam& seam, ArchiveState& state)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Seam(seam),
      State(state) {
  setObjectName(QStringLiteral("frmSelAscent"));
  setModal(true);
  // the form is designed for an 8-point font
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  lblDate = new QLabel(rsSelDateLabel, this);
  dtpAscent = new QDateEdit(this);
  dtpAscent->setObjectName(QStringLiteral("dtpAscent"));
  const QLocale locale = language::textLocale();
  dtpAscent->setLocale(locale);
  // the long date as the desktop writes it, without the day of the week ("15 марта 2005 г.")
  QString longDate = locale.dateFormat(QLocale::LongFormat);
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
  // What the last showing left: a file, a result, a place, the focus.
  SelectedFile.clear();
  setResult(0);
  move(431, 281);
  cmbTime->setFocus();
}

void TfrmSelAscent::btnOKClick() {
  const int64_t day = DayZero.daysTo(dtpAscent->date());
  const int hour = std::max(0, cmbTime->currentIndex());
  SelectedFile = EdtPathOf(State, DayHour(day, hour));
  if (FileExists(SelectedFile)) {
    accept();
    return;
  }
  Seam.Beep();
  const QString folder = SelectedFile.left(SelectedFile.lastIndexOf(QLatin1Char('/')));
  if (FolderExists(folder)) {
    Seam.Message(this, FileNameOf(SelectedFile) + rsSelFileNotFound);
    // the next open-file dialog starts here, spelt as on disk
    State.ResultDir = WithSlash(ResolvePath(folder));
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
