// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/StartupStyle.h"

#include <QIconEngine>
#include <QPainter>

namespace {

// A standard icon of a style whose pictures are read when it is first drawn.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(const QStyle* style, QStyle::StandardPixmap which) : Style_(style), Which_(which) {}
  QIconEngine* clone() const override { return new DeferredIcon(Style_, Which_); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  bool isNull() override { return false; }

 private:
  const QIcon& icon() {
    if (!Read_) {
      Icon_ = Style_->standardIcon(Which_);
      Read_ = true;
    }
    return Icon_;
  }
  const QStyle* Style_;
  QStyle::StandardPixmap Which_;
  QIcon Icon_;
  bool Read_ = false;
};

}  // namespace

QIcon StartupStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
    return QIcon(new DeferredIcon(baseStyle(), which));
  return QProxyStyle::standardIcon(which, option, widget);
}
