// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style as the desktop chose it, with the toolbar extension
// icons read when first drawn: the menu bar takes its extension button's icon
// when it is made, and reading it (the icon theme, the image plugins) cost the
// start several milliseconds for a button that shows only when the window is
// too narrow for the menus. Its base is made by the desktop style's name.

#include <QProxyStyle>

class StartupStyle : public QProxyStyle {
 public:
  explicit StartupStyle(const QString& name) : QProxyStyle(name), Name_(name) {}
  // The desktop style's name (a proxy has none of its own), for styles built on it.
  QString BaseName() const { return Name_; }
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  QString Name_;
};
