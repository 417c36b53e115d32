// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The surface pressures the user gave, one per ascent, kept in the user's data folder and never
// in the archive: $XDG_DATA_HOME/quorx-archive/surface-pressure.json (default
// ~/.local/share/quorx-archive/). The file is one JSON object, ascent name → hPa; it is read on
// every call, so a value set by one process is seen by the next, and written whole through the
// safe writer, so a reader never sees half of it.

#include <QString>

#include <optional>

namespace thermo {

// A value typed into the field "Давление у земли, гПа": empty means no value (it removes a kept
// one); else a number (a decimal comma is accepted) within 500–1100 hPa.
struct SurfacePressureInput {
  bool ok = false;
  std::optional<double> hpa;  // nullopt with ok: the field is empty
  QString reason;             // why it is not ok
};
SurfacePressureInput parseSurfacePressure(const QString& text);

class SurfacePressureStore {
 public:
  // The file in $XDG_DATA_HOME/quorx-archive/ (an unset or relative XDG_DATA_HOME means
  // ~/.local/share).
  static QString defaultPath();

  explicit SurfacePressureStore(QString path = defaultPath());
  QString path() const { return file; }

  // The value kept for the ascent (its "yymmddhh" name, any letter case); nullopt when there is
  // none or the file cannot be read.
  std::optional<double> value(const QString& ascentName) const;
  // Keeps the value (500–1100 hPa) for the ascent; nullopt removes it. False with the reason
  // when the value is out of range, the name is empty, or the file cannot be read or written
  // (the file is then as it was).
  bool setValue(const QString& ascentName, std::optional<double> hpa, QString* reason = nullptr);
  bool remove(const QString& ascentName, QString* reason = nullptr) {
    return setValue(ascentName, std::nullopt, reason);
  }
  // The field's text: parsed as above, then kept or removed.
  bool setText(const QString& ascentName, const QString& text, QString* reason = nullptr);

 private:
  QString file;
};

}  // namespace thermo
