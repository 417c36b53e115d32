// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text the user reads. Its Russian source stays in the code, byte for byte; it is
// shown in the interface's language (resources/translations/quorx-archive_en.ts holds
// the English), looked up each time it is read, so a text is never fixed before the
// language is chosen. Declared as
//   inline constexpr Text rsName{QT_TRANSLATE_NOOP("quorx", "…")};
// so that lupdate finds it; one Russian word that needs two English ones is told apart
// by a note to the translator:
//   inline constexpr Text rsName QT_TRANSLATE_NOOP3("quorx", "…", "where it is read");
// Names of files, settings sections and keys stay QString:
// they are never translated.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <utility>

struct Text {
  const char* source;
  const char* disambiguation = nullptr;

  QString toString() const { return QCoreApplication::translate("quorx", source, disambiguation); }
  operator QString() const { return toString(); }
  // The Russian as the code holds it, whatever the language.
  QString sourceText() const { return QString::fromUtf8(source); }

  template <typename... Args>
  QString arg(Args&&... args) const {
    return toString().arg(std::forward<Args>(args)...);
  }
  bool isEmpty() const { return !source || !*source; }
  qsizetype size() const { return toString().size(); }
  qsizetype length() const { return size(); }
  QString toUpper() const { return toString().toUpper(); }
  QString trimmed() const { return toString().trimmed(); }
  QString left(qsizetype n) const { return toString().left(n); }
  QString mid(qsizetype position, qsizetype n = -1) const { return toString().mid(position, n); }
  QStringList split(const QString& separator, Qt::SplitBehavior behavior = Qt::KeepEmptyParts) const {
    return toString().split(separator, behavior);
  }
  QStringList split(QChar separator, Qt::SplitBehavior behavior = Qt::KeepEmptyParts) const {
    return toString().split(separator, behavior);
  }
  bool contains(const QString& part) const { return toString().contains(part); }
  bool startsWith(const QString& part) const { return toString().startsWith(part); }
  bool endsWith(const QString& part) const { return toString().endsWith(part); }
  std::string toStdString() const { return toString().toStdString(); }
  QByteArray toUtf8() const { return toString().toUtf8(); }
  QByteArray toLocal8Bit() const { return toString().toLocal8Bit(); }
};

inline QString operator+(const Text& a, const Text& b) { return a.toString() + b.toString(); }
inline QString operator+(const Text& a, const QString& b) { return a.toString() + b; }
inline QString operator+(const QString& a, const Text& b) { return a + b.toString(); }
inline QString operator+(const Text& a, const char* b) { return a.toString() + QString::fromUtf8(b); }
inline QString operator+(const char* a, const Text& b) { return QString::fromUtf8(a) + b.toString(); }
inline QString operator+(const Text& a, QChar b) { return a.toString() + b; }
inline QString operator+(QChar a, const Text& b) { return a + b.toString(); }
inline QString operator+(const Text& a, QLatin1Char b) { return a.toString() + QChar(b); }
inline QString operator+(QLatin1Char a, const Text& b) { return QChar(a) + b.toString(); }
inline QString operator+(const Text& a, QLatin1String b) { return a.toString() + b; }
inline QString operator+(QLatin1String a, const Text& b) { return a + b.toString(); }
inline QString& operator+=(QString& a, const Text& b) { return a += b.toString(); }
inline bool operator==(const Text& a, const QString& b) { return a.toString() == b; }
inline bool operator==(const QString& a, const Text& b) { return a == b.toString(); }
inline bool operator!=(const Text& a, const QString& b) { return a.toString() != b; }
inline bool operator!=(const QString& a, const Text& b) { return a != b.toString(); }

// form with its places %1…%9 filled from values in one pass: a value that holds "%2" stays as
// it is (QString::arg, called once per value, would fill that too).
inline QString withValues(const QString& form, const QStringList& values) {
  QString out;
  out.reserve(form.size());
  for (qsizetype i = 0; i < form.size(); ++i) {
    if (form.at(i) == QLatin1Char('%') && i + 1 < form.size()) {
      const int place = form.at(i + 1).digitValue();
      if (place >= 1 && place <= values.size()) {
        out += values.at(place - 1);
        ++i;
        continue;
      }
    }
    out += form.at(i);
  }
  return out;
}

// Lines shown one under another (the instructions): each line is one text.
struct TextLines {
  const Text* lines;
  std::size_t count;

  QStringList toStringList() const {
    QStringList out;
    for (std::size_t i = 0; i < count; ++i) out << lines[i].toString();
    return out;
  }
  operator QStringList() const { return toStringList(); }
};
