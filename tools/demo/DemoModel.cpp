// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo/DemoModel.h"

#include "core/analysis/SoundingAnalysis.h"
#include "core/data/arcdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace demo {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double EarthRadius = 6356766.0;  // m, for geopotential height
constexpr double StationHeight = 170.0;    // m above sea level
constexpr double G0 = 9.80665;
constexpr double Rd = 287.05;

// Deterministic random numbers that do not depend on the standard library's distributions.
class Rng {
 public:
  explicit Rng(unsigned seed) : G_(seed) {}
  double Uniform() { return G_() / 4294967296.0; }                       // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Normal() {  // approximately N(0, 1)
    double s = 0;
    for (int i = 0; i < 12; ++i) s += Uniform();
    return s - 6.0;
  }

 private:
  std::mt19937 G_;
};

// A smooth perturbation: three sines of random wavelength and phase.
struct Wave {
  double A[3] = {}, K[3] = {}, Ph[3] = {};
  void Init(Rng& rng, double amplitude, double minWave, double maxWave) {
    for (int i = 0; i < 3; ++i) {
      A[i] = amplitude * rng.Range(0.3, 1.0) / 1.7;
      K[i] = 2 * Pi / rng.Range(minWave, maxWave);
      Ph[i] = rng.Range(0, 2 * Pi);
    }
  }
  double operator()(double x) const {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += A[i] * std::sin(K[i] * x + Ph[i]);
    return s;
  }
};

double SmoothStep(double a, double b, double x) {
  if (x <= a) return 0;
  if (x >= b) return 1;
  const double t = (x - a) / (b - a);
  return t * t * (3 - 2 * t);
}

// The atmosphere over the station during one ascent; heights are geopotential, above sea level.
struct AtmosphereProfile {
  double T0 = 0, Gamma = 6.5, Ztp = 11000, InvDepth = 0, InvStrength = 0;
  double U0 = 80, UScale = 3800, MoistH = 2500, MoistThick = 500, MoistTop = 95;
  double F0 = 5, Jet = 50, JetH = 10500, D0 = 220, Veer = 60;
  Wave TWave, UWave, FWave, DWave;

  double Ttp() const { return T0 - Gamma * (Ztp - StationHeight) / 1000; }

  double T(double h) const {
    const double hh = std::max(0.0, h - StationHeight);
    double t;
    if (h <= Ztp) {
      t = T0 - Gamma * hh / 1000;
    } else {
      t = Ttp() + 0.3 * (std::min(h, 20000.0) - Ztp) / 1000 + 1.0 * std::max(0.0, h - 20000) / 1000 +
          1.6 * std::max(0.0, h - 32000) / 1000;
    }
    if (hh < InvDepth) t -= InvStrength * (1 - hh / InvDepth);
    return t + TWave(h);
  }

  double U(double h) const {
    const double hh = std::max(0.0, h - StationHeight);
    double base = std::max(U0 * std::exp(-hh / UScale), 4.0);
    if (h > Ztp) base = 4.0 - 1.5 * SmoothStep(Ztp, Ztp + 6000, h);
    const double g = (h - MoistH) / MoistThick;
    base += (MoistTop - base) * std::exp(-g * g);
    return std::clamp(base + UWave(h) * std::min(1.0, base / 30), 1.0, 100.0);
  }

  double Speed(double h) const {
    const double s = h < JetH ? 5200.0 : 3500.0;
    const double g = (h - JetH) / s;
    const double f = F0 + (Jet - F0) * std::exp(-g * g) + 12 * SmoothStep(20000, 32000, h) + FWave(h);
    return std::max(0.6, f);
  }

  double Dir(double h) const {
    double d = D0 + Veer * std::tanh((h - StationHeight) / 5000) + DWave(h);
    d = std::fmod(d, 360.0);
    if (d <= 0.5) d += 360.0;  // a direction of 0 would read as "no wind"
    return d;
  }
};

double Geopotential(double zAbove) {
  const double za = zAbove + StationHeight;
  return EarthRadius * za / (EarthRadius + za);
}

// Marks the points that a piecewise linear curve needs to stay within tol of y(x).
void MarkSignificant(const std::vector<double>& x, const std::vector<double>& y, double tol,
                     std::vector<bool>& mark) {
  const int n = int(x.size());
  if (n == 0) return;
  mark[0] = mark[n - 1] = true;
  std::vector<std::pair<int, int>> stack{{0, n - 1}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (b - a < 2) continue;
    int worst = -1;
    double worstDev = tol;
    for (int k = a + 1; k < b; ++k) {
      const double span = x[b] - x[a];
      const double f = span != 0 ? (x[k] - x[a]) / span : 0;
      const double dev = std::fabs(y[k] - (y[a] + f * (y[b] - y[a])));
      if (dev > worstDev) {
        worstDev = dev;
        worst = k;
      }
    }
    if (worst < 0) continue;
    mark[worst] = true;
    stack.push_back({a, worst});
    stack.push_back({worst, b});
  }
}

bool WriteFileAt(const QString& path, const QByteArray& bytes, const QDateTime& mtime = {}) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (f.write(bytes) != bytes.size() || !f.flush()) return false;
  if (mtime.isValid() && !f.setFileTime(mtime, QFileDevice::FileModificationTime)) return false;
  f.close();
  return f.error() == QFileDevice::NoError;
}

QByteArray EdtBytes(const QString& path, const std::vector<tEdtLevel>& levels) {
  QByteArray bytes(EdtHeaderSize, '\0');
  const QByteArray tag = ("DEMO " + QFileInfo(path).completeBaseName().toUpper()).toLatin1().left(EdtHeaderSize - 1);
  std::memcpy(bytes.data(), tag.constData(), size_t(tag.size()));
  bytes.append(reinterpret_cast<const char*>(levels.data()), qsizetype(levels.size() * sizeof(tEdtLevel)));
  return bytes;
}

QByteArray RecordBytes(const QString& path, int recSize, const void* records, size_t count) {
  QByteArray bytes(17, '\0');
  const QByteArray tag = ("DEMO " + QFileInfo(path).completeBaseName().toUpper()).toLatin1().left(15);
  std::memcpy(bytes.data(), tag.constData(), size_t(tag.size()));
  bytes[15] = char(recSize & 0xFF);
  bytes[16] = char((recSize >> 8) & 0xFF);
  bytes.append(static_cast<const char*>(records), qsizetype(size_t(recSize) * count));
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The ascent model

DemoAscent MakeAscent(const QDateTime& term, unsigned seed, int levels) {
  DemoAscent a;
  if (levels <= 0) return a;
  Rng rng(seed * 2654435761u + 12345u);

  // The season and the time of day set the surface weather.
  const int doy = term.date().isValid() ? term.date().dayOfYear() : 180;
  const double season = -std::cos(2 * Pi * (doy - 20) / 365.25);  // -1 in winter, +1 in summer
  const int hour = term.time().hour();
  const bool day = hour >= 9 && hour <= 18;

  // A mid-latitude climatology: the tropopause near 10 km at about -56 °C in winter and near
  // 11 km at about -58 °C in summer; the troposphere's lapse rate joins it to the ground.
  AtmosphereProfile p;
  p.T0 = 5 + 12 * season + (day ? 2.5 : -1.5) + std::clamp(2.5 * rng.Normal() / 1.5, -4.0, 4.0);
  p.Ztp = 10600 + 600 * season + rng.Range(-400, 400);
  const double tropopauseT = -57 - 1.0 * season + rng.Range(-2.5, 2.5);
  p.Gamma = (p.T0 - tropopauseT) / (p.Ztp - StationHeight) * 1000;
  if (!day) {
    p.InvDepth = rng.Range(250, 600);
    p.InvStrength = rng.Range(0.5, 3.5) * (season < 0 ? 1.5 : 1.0);
  }
  p.U0 = rng.Range(65, 92);
  p.UScale = rng.Range(3200, 4500);
  p.MoistH = rng.Range(1500, 4200);
  p.MoistThick = rng.Range(350, 800);
  p.MoistTop = rng.Range(90, 99);
  p.F0 = rng.Range(2.5, 8);
  // The jet is stronger in winter, 30-60 m/s with the wave on it.
  p.Jet = std::clamp(44 - 8 * season + rng.Range(-6, 6), 34.0, 56.0);
  p.JetH = p.Ztp - rng.Range(200, 700);
  p.D0 = rng.Range(180, 250);
  p.Veer = rng.Range(40, 85);
  p.TWave.Init(rng, 0.4, 1500, 4000);
  p.UWave.Init(rng, 3.0, 600, 2500);
  p.FWave.Init(rng, 1.5, 1200, 5000);
  p.DWave.Init(rng, 6.0, 1500, 6000);

  const double w0 = rng.Range(5.0, 5.6);
  const double wPhase = rng.Range(0, 2 * Pi);

  // Flight at one-second steps: the balloon rises and drifts with the wind.
  const int n = levels * 10;
  std::vector<double> z(n), x(n), y(n), tint(n);
  double zc = 0, xc = 0, yc = 0, ti = p.T0 + 18;  // the sonde leaves a warm room
  for (int s = 0; s < n; ++s) {
    z[s] = zc;
    x[s] = xc;
    y[s] = yc;
    tint[s] = ti;
    const double h = Geopotential(zc);
    const double f = p.Speed(h), d = p.Dir(h) * Pi / 180;
    xc += -f * std::sin(d);  // the wind blows from its direction
    yc += -f * std::cos(d);
    zc += w0 + 0.25 * std::sin(2 * Pi * s / 700 + wPhase) - 0.5 * zc / 36000;
    ti += (std::max(p.T(h), -25.0) + 8 - ti) / 1200;
  }

  // Processed levels, every 10 s.
  a.Levels.resize(size_t(levels));
  double pres = 1000.0 + 8 * rng.Normal() / 1.5 - StationHeight / 8.3;
  double prevH = 0, prevTk = 0;
  for (int i = 0; i < levels; ++i) {
    const int s = i * 10;
    const double h = Geopotential(z[s]);
    tEdtLevel& l = a.Levels[size_t(i)];
    std::memset(&l, 0, sizeof l);
    l.Time = float(s);
    l.T = float(p.T(h));
    l.U = float(p.U(h));
    l.H = float(h);
    l.WindDir = float(p.Dir(h));
    l.WindSpeed = float(p.Speed(h));
    l.X = float(x[s]);
    l.Y = float(y[s]);
    l.Z = float(z[s]);
    const double tk = l.T + 273.15;
    if (i > 0) pres *= std::exp(-G0 * (h - prevH) / (Rd * 0.5 * (tk + prevTk)));
    l.Spare4 = float(pres);  // the pressure, hPa (the demo's own use of this field)
    prevH = h;
    prevTk = tk;
  }

  // Significant levels: where the curves bend, plus the tropopauses and the maximum wind the
  // analysis finds, as the protocol names them.
  std::vector<double> hs, ts, us, fs, ds;
  double unwrap = 0, lastDir = a.Levels[0].WindDir;
  for (const tEdtLevel& l : a.Levels) {
    hs.push_back(l.H);
    ts.push_back(l.T);
    us.push_back(l.U);
    fs.push_back(l.WindSpeed);
    double d = l.WindDir;
    if (d - lastDir > 180) unwrap -= 360;
    if (d - lastDir < -180) unwrap += 360;
    lastDir = d;
    ds.push_back(d + unwrap);
  }
  std::vector<bool> th(size_t(levels), false), wind(size_t(levels), false);
  MarkSignificant(hs, ts, 0.5, th);
  MarkSignificant(hs, us, 5.0, th);
  MarkSignificant(hs, fs, 2.0, wind);
  MarkSignificant(hs, ds, 5.0, wind);
  const analysis::Summary found = analysis::analyse(a.Levels);
  for (const analysis::Tropopause& t : found.tropopauses) th[size_t(t.level)] = true;
  if (found.maxWind) wind[size_t(found.maxWind->level)] = true;
  for (int i = 0; i < levels; ++i) {
    if (th[size_t(i)]) a.Levels[size_t(i)].Flags |= efTempHum;
    if (wind[size_t(i)]) a.Levels[size_t(i)].Flags |= efWind;
  }

  // Telemetry every 4 s: channel 1 temperature, 2 humidity, 3 reference, 4 the sonde's inside.
  const int nt = n / 4;
  a.Tlm.resize(size_t(nt));
  for (int i = 0; i < nt; ++i) {
    const int s = i * 4;
    const double h = Geopotential(z[s]);
    tTlmRecord& r = a.Tlm[size_t(i)];
    r.Spare0 = uint16_t(i & 0xFFFF);
    r.Time = float(s);
    r.Period1 = float(600 + 600 * std::clamp((p.T(h) + 80) / 120, 0.0, 1.0) + 0.8 * rng.Normal());
    r.Period2 = float(650 + 5 * p.U(h) + 1.0 * rng.Normal());
    r.Period3 = float(900 + 4 * std::sin(2 * Pi * s / 5400.0) + 0.3 * rng.Normal());
    r.Period4 = float(700 + 6 * std::clamp(tint[s] + 25, 0.0, 75.0) + 0.6 * rng.Normal());
  }

  // Coordinates every second, from a radar at the release point.
  a.Crd.resize(size_t(n));
  for (int s = 0; s < n; ++s) {
    const double r = std::hypot(x[s], y[s]);
    tCrdRecord& c = a.Crd[size_t(s)];
    c.Spare0 = uint16_t(s & 0xFFFF);
    c.Time = float(s);
    c.Distance = float(std::max(0.0, std::hypot(r, z[s]) / 10 + 0.3 * rng.Normal()));
    double az = std::atan2(x[s], y[s]) * 3000 / Pi;  // mils, from north, clockwise
    if (az < 0) az += 6000;
    double el = std::atan2(z[s], r) * 3000 / Pi;
    c.Angle1 = float(std::fmod(az + 0.8 * rng.Normal() + 6000, 6000.0));
    c.Angle2 = float(std::clamp(el + 0.8 * rng.Normal(), 0.0, 1500.0));
  }
  return a;
}

// ---------------------------------------------------------------------------------------------
// Writers

bool WriteEdt(const QString& path, const std::vector<tEdtLevel>& levels) {
  return WriteFileAt(path, EdtBytes(path, levels));
}

bool WriteRecordFile(const QString& path, int recSize, const void* records, size_t count) {
  if (recSize <= 0 || recSize > 0xFFFF) return false;
  return WriteFileAt(path, RecordBytes(path, recSize, records, count));
}

QByteArray ProtocolText(const QString& ascentName, const QDateTime& term, const std::vector<tEdtLevel>& levels) {
  QStringList lines;
  lines << QStringLiteral("          ТАБЛИЦА РЕЗУЛЬТАТОВ ТЕМПЕРАТУРНО-ВЕТРОВОГО ЗОНДИРОВАНИЯ");
  lines << QString();
  lines << QStringLiteral(" Выпуск: %1     Дата: %2     Срок: %3 ч")
               .arg(ascentName, term.date().toString(QStringLiteral("dd.MM.yyyy")))
               .arg(term.time().hour(), 2, 10, QLatin1Char('0'));
  lines << QStringLiteral(" Станция: демонстрационная     Высота станции: %1 м").arg(int(StationHeight));
  if (!levels.empty()) {
    const tEdtLevel& first = levels.front();
    const tEdtLevel& last = levels.back();
    // Two lines, each as wide as the table below at most, so that the window shows them whole.
    lines << QStringLiteral(" Давление у земли: %1 гПа     Продолжительность: %2 мин")
                 .arg(double(first.Spare4), 0, 'f', 1)
                 .arg(int(last.Time / 60));
    lines << QStringLiteral(" Высота подъёма: %1 м").arg(int(std::lround(last.Z)));
    // The tropopauses and the maximum wind as the viewer's analysis finds them in these levels.
    const analysis::Summary found = analysis::analyse(levels);
    for (qsizetype k = 0; k < found.tropopauses.size(); ++k) {
      const tEdtLevel& l = levels[size_t(found.tropopauses[k].level)];
      lines << QStringLiteral(" %1: H = %2 гпм, P = %3 гПа, T = %4 °C")
                   .arg(k == 0 ? QStringLiteral("Тропопауза") : QStringLiteral("Вторая тропопауза"))
                   .arg(int(std::lround(l.H)))
                   .arg(double(l.Spare4), 0, 'f', 1)
                   .arg(double(l.T), 0, 'f', 1);
    }
    if (found.maxWind) {
      const tEdtLevel& l = levels[size_t(found.maxWind->level)];
      lines << QStringLiteral(" Максимальный ветер: H = %1 гпм, D = %2°, f = %3 м/с")
                   .arg(int(std::lround(l.H)))
                   .arg(int(std::lround(l.WindDir)))
                   .arg(int(std::lround(l.WindSpeed)));
    }
  }
  const QString rule(60, QLatin1Char('-'));
  lines << QString() << rule;
  lines << QStringLiteral("   Время       H        P        T      U      D      f");
  lines << QStringLiteral("   мин:с      гпм      гПа      °C      %      °     м/с");
  lines << rule;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i % 6 != 0 && i + 1 != levels.size()) continue;  // one line a minute and the last level
    const tEdtLevel& l = levels[i];
    const int secs = int(l.Time);
    const QString time = QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
    lines << QString::asprintf("%8s %8.0f %8.1f %7.1f %6.0f %6.0f %6.0f", qPrintable(time), double(l.H),
                               double(l.Spare4), double(l.T), double(l.U), double(l.WindDir), double(l.WindSpeed));
  }
  lines << rule;
  return ToWindows1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------------------------
// The archive

QDateTime ProposedTerm(const QDateTime& now, int hourShift, int interval) {
  if (interval <= 0) interval = 12;
  const QDateTime t = now.addSecs(-qint64(hourShift) * 3600 - 1800);
  const int hour = t.time().hour() / interval * interval;
  return QDateTime(t.date(), QTime(hour, 0));
}

QString MarkerRelPath() { return QStringLiteral("PROG/DEMO-ARCHIVE.TXT"); }

FolderState ExamineFolder(const QString& root) {
  const QFileInfo info(root);
  if (!info.exists()) return FolderState::Free;
  if (!info.isDir()) return FolderState::Foreign;
  if (QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    return FolderState::Free;
  if (QFileInfo(root + QLatin1Char('/') + MarkerRelPath()).isFile()) return FolderState::EarlierDemo;
  return FolderState::Foreign;
}

bool RemoveEarlierDemo(const QString& root) {
  if (ExamineFolder(root) != FolderState::EarlierDemo) return false;
  bool ok = true;
  for (const char* sub : {"RESULT", "DATA", "PROG"}) {
    QDir d(root + QLatin1Char('/') + QLatin1String(sub));
    if (d.exists()) ok = d.removeRecursively() && ok;
  }
  return ok;
}

namespace {

struct Plan {
  QDate Date;
  int Hour = 0;
  bool Skip = false;      // a gap: the term was not observed
  bool Protocol = true;   // .RES beside the .EDT
  bool Raw = true;        // term file and raw files in DATA/
  bool Notes = false;     // .CMT
  bool Stb = false;       // .STB beside the .STG
  bool Backup = false;    // .EDB / .REB
  bool Status21 = false;  // coordinates with a status byte
  int RawDev = 0;         // hours added to term + hour shift in the raw files' names
  char Letter = 'M';
  QDateTime Term() const { return QDateTime(Date, QTime(Hour, 0)); }
};

const char* const NotesText[] = {
    "Оболочка обледенела перед выпуском; выпуск задержан на 10 минут.",
    "Связь с радиозондом устойчивая до конца полёта.",
    "Между 2 и 4 км облачность, обледенение радиозонда.",
};

}  // namespace

QDateTime WriteDemoArchive(const QString& root, const ArchiveOptions& options) {
  return WriteDemoArchive(root, options, nullptr);
}

QDateTime WriteDemoArchive(const QString& rootIn, const ArchiveOptions& o, ArchiveSummary* summary) {
  if (!o.Now.isValid() || o.Interval <= 0 || o.Interval > 24 || o.Days < 1 || o.Levels < 1) return {};
  const QString root = QDir::cleanPath(QDir(rootIn).absolutePath()) + QLatin1Char('/');
  if (!QDir().mkpath(root)) return {};

  const QDateTime proposed = ProposedTerm(o.Now, o.HourShift, o.Interval);

  // The month boundary whose 00 term is replaced by an ascent at 23 the evening before.
  QDateTime monthStart(QDate(proposed.date().year(), proposed.date().month(), 1), QTime(0, 0));
  if (proposed <= monthStart) monthStart = monthStart.addMonths(-1);
  const QDate startDate = std::min(proposed.date().addDays(-o.Days), monthStart.date().addDays(-3));

  std::vector<Plan> plans;
  int monthEnd = -1;
  for (QDate d = startDate; d <= proposed.date(); d = d.addDays(1)) {
    for (int h = 0; h < 24; h += o.Interval) {
      Plan p;
      p.Date = d;
      p.Hour = h;
      if (p.Term() > proposed) break;
      if (p.Term() == monthStart) {
        p.Date = d.addDays(-1);
        p.Hour = 23;
        monthEnd = int(plans.size());
      }
      plans.push_back(p);
    }
  }

  // Peculiarities, counted back from the proposed term over the standard terms.
  int k = 0;
  for (int i = int(plans.size()) - 1; i >= 0; --i) {
    if (i == monthEnd) continue;
    Plan& p = plans[size_t(i)];
    if (k % 5 == 2) p.Letter = '9';
    if (k % 5 == 4) p.Letter = '3';
    switch (k) {
      case 0: p.Notes = true; break;
      case 1: p.Stb = true; p.RawDev = 1; p.Status21 = true; break;
      case 2: p.RawDev = -1; break;
      case 3: p.Backup = true; break;
      case 6:
      case 7: p.Skip = true; break;
      case 9: p.Protocol = false; break;
      case 10: p.Raw = false; break;
      default: break;
    }
    ++k;
  }
  if (o.Interval >= 2) {  // an ascent between the standard terms
    Plan p;
    p.Date = proposed.date().addDays(-5);
    p.Hour = o.Interval / 2;
    plans.push_back(p);
  }
  std::stable_sort(plans.begin(), plans.end(), [](const Plan& a, const Plan& b) { return a.Term() < b.Term(); });

  ArchiveSummary sum;
  auto write = [&](const QString& rel, const QByteArray& bytes, const QDateTime& when) {
    if (!WriteFileAt(root + rel, bytes, when)) return false;
    ++sum.Files;
    return true;
  };
  // File times never lie after the clock; the offsets keep their order (term file, raw, results).
  auto at = [&](const QDateTime& t, int minutesBeforeNow) {
    return std::min(t, o.Now.addSecs(-60 * minutesBeforeNow));
  };

  const auto counted = [&](const QDateTime& term) {
    ++sum.Ascents;
    if (!sum.First.isValid()) sum.First = term;
    sum.Last = term;
  };
  for (const Plan& p : plans) {
    if (p.Skip) continue;
    const QDateTime term = p.Term();
    const double termDays = DateTimeToDays(QDateTime(p.Date, QTime(0, 0))) + HoursToDays(p.Hour);
    const QString name = AscentName(termDays);
    const DemoAscent a = MakeAscent(term, name.toUInt(), o.Levels);
    const QString res = AscentRelPath(true, termDays, o.ByYears);

    const QDateTime release = term.addSecs(3600 * (o.HourShift + p.RawDev) + 600);
    const QDateTime landed = release.addSecs(qint64(a.Levels.size()) * 10 + 60);
    const QDateTime stgTime = at(release.addSecs(-40 * 60), 6);
    const QDateTime stbTime = at(release.addSecs(-15 * 60), 5);
    const QDateTime rawTime = at(landed, 4);
    const QDateTime backupTime = at(landed.addSecs(120), 3);
    const QDateTime resultTime = at(landed.addSecs(300), 2);
    const QDateTime notesTime = at(landed.addSecs(1800), 1);

    if (!write(res + ".EDT", EdtBytes(name, a.Levels), resultTime)) return {};
    if (o.LevelsOnly) {
      counted(term);
      continue;
    }
    if (p.Protocol && !write(res + ".RES", ProtocolText(name, term, a.Levels), resultTime)) return {};
    if (p.Notes) {
      QString text = QStringLiteral("Заметки к выпуску:") + name + QStringLiteral("\r\n");
      for (const char* line : NotesText) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
      if (!write(res + ".CMT", ToWindows1251(text), notesTime)) return {};
    }
    if (p.Backup) {  // an earlier processing of the same ascent, cut short
      const std::vector<tEdtLevel> early(a.Levels.begin(), a.Levels.begin() + qsizetype(a.Levels.size() * 3 / 4));
      if (!write(res + ".EDB", EdtBytes(name, early), backupTime)) return {};
      if (!write(res + ".REB", ProtocolText(name, term, early), backupTime)) return {};
    }
    if (p.Raw) {
      const QString stg = AscentRelPath(false, termDays, o.ByYears);
      if (!write(stg + ".STG", ToWindows1251(name + QStringLiteral("\r\n")), stgTime)) return {};
      if (p.Stb && !write(stg + ".STB", ToWindows1251(name + QStringLiteral("\r\n")), stbTime)) return {};
      const QString raw = AscentRelPath(false, termDays + HoursToDays(o.HourShift + p.RawDev), o.ByYears);
      const QString rawName = FileNameOf(raw);
      const QString letter = QString(QLatin1Char(p.Letter));
      if (!write(raw + ".TL" + letter, RecordBytes(rawName, 22, a.Tlm.data(), a.Tlm.size()), rawTime)) return {};
      QByteArray crd;
      if (p.Status21) {
        std::vector<tCrdRecordEx> ex(a.Crd.size());
        for (size_t i = 0; i < a.Crd.size(); ++i) {
          ex[i].Crd = a.Crd[i];
          // The radar marks a few records as lost; some carry its "checked" status 1.
          ex[i].Status = (i % 997 == 500) ? 2 : (i % 2003 == 1000) ? 3 : (i % 50 == 7) ? 1 : 0;
          ex[i].Spare19 = 0;
        }
        crd = RecordBytes(rawName, 21, ex.data(), ex.size());
      } else {
        crd = RecordBytes(rawName, 18, a.Crd.data(), a.Crd.size());
      }
      if (!write(raw + ".CR" + letter, crd, rawTime)) return {};
    }
    counted(term);
  }

  const QString marker =
      QStringLiteral("Demo archive written by quorx-demo-archive on %1.\r\n"
                     "Start the viewer in this folder; the archive root is its parent.\r\n"
                     "Hour shift %2, sounding interval %3 h, year folders %4.\r\n")
          .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
          .arg(o.HourShift)
          .arg(o.Interval)
          .arg(o.ByYears ? QStringLiteral("on") : QStringLiteral("off"));
  if (!write(MarkerRelPath(), marker.toUtf8(), o.Now)) return {};
  if (summary) *summary = sum;
  return proposed;
}

}  // namespace demo

namespace demo {

void LoadIntoArrays(const DemoAscent& ascent, ArchiveState& state, bool primary, bool raw) {
  tBaseArray& levels = primary ? state.PrimaryLevels : state.SecondaryLevels;
  int lastWind = -1;
  for (int i = 0; i < int(ascent.Levels.size()); ++i) {
    const tEdtLevel& l = ascent.Levels[i];
    levels.AppendItem(&l);
    if (l.WindDir != 0 && l.WindSpeed != 0) lastWind = i;
  }
  (primary ? state.PrimaryLastWind : state.SecondaryLastWind) = lastWind;
  if (!raw) return;
  for (const tTlmRecord& r : ascent.Tlm) state.TlmRecords.AppendItem(&r);
  for (const tCrdRecord& r : ascent.Crd) state.CrdRecords.AppendItem(&r);
}

}  // namespace demo
