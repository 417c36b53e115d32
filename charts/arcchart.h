#pragma once
// The six charts and their 27 series: set-up, plotting of the processed levels
// (with the secondary overlay and the lapse-rate guide) and of the raw data.

#include <QString>

class QWidget;
class tChart;  // a QCustomPlot with the archive's zoom, pan and click behaviour (tChart.h)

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

void CreateSeries(tChart* temp, tChart* wind, tChart* xy, tChart* z, tChart* tlm, tChart* crd);
void FreeSeries();

void PlotLevels();
void PlotSecondaryLevels();
void ClearLevelCharts();
void ClearSecondaryCharts();
void PlotRawData();
void ClearRawCharts();

void SetXYMarksVisible(bool visible);  // the switch "Метки на траектории"
void UndoZoom(tChart* chart);

// Fixed-point text of value, right-aligned in at least `width` characters.
QString FormatFixed(int width, int decimals, double value);
