// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A library loaded by the first use of what needs it, not linked to the program:
// one whose dependencies would cost every start more than the command it serves.
// The functions are taken from it one by one; the first that is missing, or the
// load's failure, is the reason it cannot be used. It stays loaded for the run.

#include <QLibrary>
#include <QString>

class LazyLibrary {
 public:
  explicit LazyLibrary(const QString& fileName) : Name_(fileName), File_(fileName) {
    if (!File_.load()) Error_ = File_.errorString();
  }

  template <typename Function>
  void Take(Function& function, const char* symbol) {
    if (!Error_.isEmpty()) return;
    function = reinterpret_cast<Function>(File_.resolve(symbol));
    if (!function) Error_ = Name_ + QStringLiteral(": ") + QString::fromLatin1(symbol) + QStringLiteral(" is missing");
  }

  // Empty when the library loaded and every function taken was there.
  QString Error() const { return Error_; }

 private:
  QString Name_;
  QLibrary File_;
  QString Error_;
};
