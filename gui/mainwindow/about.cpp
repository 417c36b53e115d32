// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/about.h"

#include "core/seam/Seam.h"
#include "resources/rs_main.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

// The picture lives in the app library's resources, which a static library must register.
static void InitResources() { Q_INIT_RESOURCE(quorx_app); }

namespace {
const QColor Brown(152, 105, 53);
const QColor Cream(248, 231, 216);
const QColor DarkRed(64, 0, 0);

void SetBackground(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QLabel* Label(const QString& text, QWidget* parent, int pixels, bool bold, const QColor& colour) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPixelSize(pixels);
  f.setBold(bold);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  l->setAlignment(Qt::AlignCenter);
  return l;
}
}  // namespace

namespace {

// Drawn into an image, which may be done on any thread.
QImage Picture(QSvgRenderer& svg, const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (svg.isValid()) {
    QSizeF s = svg.defaultSize();
    s.scale(size, Qt::KeepAspectRatio);
    QPainter p(&image);
    svg.render(&p, QRectF(QPointF((size.width() - s.width()) / 2, (size.height() - s.height()) / 2), s));
  }
  return image;
}

}  // namespace

QPixmap ProgramPicture(const QSize& size) {
  InitResources();
  QSvgRenderer svg(QStringLiteral(":/quorx-archive.svg"));
  return QPixmap::fromImage(Picture(svg, size));
}

QList<QImage> ProgramIconImages() {
  InitResources();
  QSvgRenderer svg(QStringLiteral(":/quorx-archive.svg"));
  QList<QImage> images;
  for (const int side : {16, 32, 64, 128}) images << Picture(svg, QSize(side, side));
  return images;
}

QIcon ProgramIcon(const QList<QImage>& images) {
  QIcon icon;
  for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QIcon ProgramIcon() { return ProgramIcon(ProgramIconImages()); }

LinkLabel::LinkLabel(const QString& text, int tag, QWidget* parent) : QLabel(text, parent), Tag(tag) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  setPalette(p);
  setAlignment(Qt::AlignCenter);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

TAboutBox::TAboutBox(ISeam& seam, QWidget* parent) : QDialog(parent), Seam_(seam) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(rsMainCaption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(300, 130);
  SetBackground(this, Brown);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Left: the picture and "Возврат".
  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("LeftPanel"));
  left->setFixedWidth(87);
  SetBackground(left, Brown);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 6, 0, 4);
  ProgramIcon = new QLabel(left);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setFixedSize(68, 85);
  ProgramIcon->setPixmap(ProgramPicture(QSize(68, 85)));
  lv->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
  // The version under the picture, where the right panel's texts leave it room.
  lbVersion = Label(rsMainAboutVersion.arg(QStringLiteral(QUORX_VERSION)), left, 10, false, Cream);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  lv->addWidget(lbVersion, 0, Qt::AlignHCenter);
  lv->addStretch();
  lbReturn = Label(rsMainAboutReturn, left, 15, false, Cream);
  lbReturn->setObjectName(QStringLiteral("lbReturn"));
  QFont rf = lbReturn->font();
  rf.setUnderline(true);
  lbReturn->setFont(rf);
  lbReturn->setCursor(Qt::PointingHandCursor);
  lv->addWidget(lbReturn, 0, Qt::AlignHCenter | Qt::AlignBottom);
  row->addWidget(left);

  // Right: product, maker and links on cream.
  auto* right = new QFrame(this);
  right->setObjectName(QStringLiteral("RightPanel"));
  right->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  right->setToolTip(rsMainAboutPanelHint);
  SetBackground(right, Cream);
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(4, 4, 4, 4);
  rv->setSpacing(2);
  ProductName = Label(rsMainAboutProduct, right, 12, true, Qt::black);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  lbMaker = Label(rsMainAboutMaker, right, 16, true, DarkRed);
  lbMaker->setObjectName(QStringLiteral("lbMaker"));
  lbMaker->setWordWrap(true);
  const QUrl web = LinkOf(0);
  lbInternet = new LinkLabel(web.host().isEmpty() ? web.toString() : web.host(), 0, right);
  lbInternet->setObjectName(QStringLiteral("lbInternet"));
  lbInternet->setToolTip(rsMainAboutWebHint);
  lbMail = new LinkLabel(QStringLiteral(QUORX_MAIL_ADDRESS), 1, right);
  lbMail->setObjectName(QStringLiteral("lbMail"));
  lbMail->setToolTip(rsMainAboutMailHint);
  rv->addWidget(ProductName);
  rv->addWidget(lbMaker);
  rv->addWidget(lbInternet);
  rv->addWidget(lbMail);
  row->addWidget(right, 1);

  for (LinkLabel* l : {lbInternet, lbMail})
    connect(l, &LinkLabel::Clicked, this, [this, l] { lbInternetClick(l); });
  for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

QUrl TAboutBox::LinkOf(int tag) {
  switch (tag) {
    case 0:
      return QUrl(QStringLiteral(QUORX_WEB_URL));
    case 1:
      return QUrl(QStringLiteral("mailto:") + QStringLiteral(QUORX_MAIL_ADDRESS));
    default:
      return {};
  }
}

void TAboutBox::OKButtonClick() { accept(); }

void TAboutBox::lbInternetClick(LinkLabel* Sender) {
  if (!Sender || Sender->Tag < 0 || Sender->Tag > 1) return;
  // A link that cannot be opened closes the box all the same.
  Seam_.OpenUrl(LinkOf(Sender->Tag));
  accept();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty()) {
    event->accept();
    OKButtonClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAboutBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TAboutBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) OKButtonClick();
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}
