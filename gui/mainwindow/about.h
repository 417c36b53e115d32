// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: product, maker and the two links. Any click outside the links
// or any character key closes it; a link is opened and closes it too.

#include <QDialog>
#include <QIcon>
#include <QLabel>

class ISeam;

// A label that reports a click and carries the numeric tag of the link it shows.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  LinkLabel(const QString& text, int tag, QWidget* parent);
  int Tag;

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(ISeam& seam, QWidget* parent = nullptr);

  // The link of a tag: 0 the web page, 1 the mail address; empty above.
  static QUrl LinkOf(int tag);

  QLabel* ProgramIcon = nullptr;
  QLabel* lbReturn = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* lbVersion = nullptr;  // "Версия 1.2.3"
  QLabel* lbMaker = nullptr;
  LinkLabel* lbInternet = nullptr;
  LinkLabel* lbMail = nullptr;

 public slots:
  void OKButtonClick();
  void lbInternetClick(LinkLabel* Sender);

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ISeam& Seam_;
};

// The program's picture (a balloon over a chart) at the given size.
QPixmap ProgramPicture(const QSize& size);
// The window's icon for the window manager: taskbars show it at 16 to 48
// pixels, window switchers up to 128 (larger views take the desktop entry's
// scalable icon). A 256-pixel picture cost about 4 ms of the start, drawn,
// converted and sent to the display.
QIcon ProgramIcon();
// The same in two steps: the pictures may be drawn on another thread, the icon
// is made of them on the GUI thread.
QList<QImage> ProgramIconImages();
QIcon ProgramIcon(const QList<QImage>& images);
