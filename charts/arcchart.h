#pragma once
// The six charts and their 27 series: set-up, plotting of the processed levels
// (with the secondary overlay and the lapse-rate guide) and of the raw data.

#include <QList>
#include <QString>
#include <qnamespace.h>

class QWidget;
class QCPAbstractPlottable;
class QCPItemText;
class tChart;   // a QCustomPlot with the archive's zoom, pan and click behaviour (tChart.h)
class tSeries;  // a series of the charts: points kept in the order they were added (tChart.h)

enum class ChartId { Temp, Wind, XY, Z, TLM, CRD };

// Makes one chart with its axes, titles, colours, grids, gradient and margins.
tChart* CreateChart(ChartId id, QWidget* parent);

// The six charts of the main window, known to the series after CreateSeries.
extern tChart* ChrtTemp;
extern tChart* ChrtWind;
extern tChart* ChrtXY;
extern tChart* ChrtZ;
extern tChart* ChrtTLM;
extern tChart* ChrtCRD;

// Carries the click event of srTemp: the lapse-rate guide.
class TTropHelper {
 public:
  virtual ~TTropHelper() = default;
  // index: the clicked point of srTemp; button and shift as the mouse reported them;
  // the series and the pixel position are not used.
  virtual void TempLineClick(QCPAbstractPlottable* series, int index, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int x, int y);
};
extern TTropHelper* TropHelper;  // exists between CreateSeries and FreeSeries

// ---- the series (null before CreateSeries and after FreeSeries) ----
// temperature and humidity
extern tSeries* srLapse;
extern tSeries* srTemp;
extern tSeries* srTempPts;
extern tSeries* srHum;
extern tSeries* srHumPts;
extern tSeries* srTempSec;
extern tSeries* srHumSec;
// wind
extern tSeries* srWindDir;
extern tSeries* srWindDirPts;
extern tSeries* srWindSpeed;
extern tSeries* srWindSpeedPts;
extern tSeries* srWindDirSec;
extern tSeries* srWindSpeedSec;
// ascent curve
extern tSeries* srZ;
extern tSeries* srVa;
extern tSeries* srZSec;
extern tSeries* srVaSec;
// trajectory
extern tSeries* srXY;
extern tSeries* srXYMarks;
extern tSeries* srXYSec;
// telemetry periods, a table indexed 1 to 4
extern tSeries* srTlm[5];
inline tSeries*& srTlm1 = srTlm[1];
inline tSeries*& srTlm2 = srTlm[2];
inline tSeries*& srTlm3 = srTlm[3];
inline tSeries*& srTlm4 = srTlm[4];
// coordinates
extern tSeries* srCrdDist;
extern tSeries* srCrdAngle2;
extern tSeries* srCrdAngle1;

void CreateSeries(tChart* temp, tChart* wind, tChart* xy, tChart* z, tChart* tlm, tChart* crd);
void FreeSeries();

void PlotLevels();
void PlotSecondaryLevels();
void ClearLevelCharts();
void ClearSecondaryCharts();
void PlotRawData();
void ClearRawCharts();

void SetXYMarksVisible(bool visible);  // the switch "Метки на траектории"
bool XYMarksShown();
QList<QCPItemText*> XYMarkLabels();   // the time labels of srXYMarks, one per point, in order
void UndoZoom(tChart* chart);

// Fixed-point text of value, right-aligned in at least `width` characters.
QString FormatFixed(int width, int decimals, double value);
