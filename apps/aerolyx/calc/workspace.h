#pragma once

// aerolyx: the work space of the analysis. One analysis walks the opened
// outline through a few thousand points (a spline through the file's
// points, the resampling by arc length, the Fourier smoothing) and then
// iterates the map on tables that depend on the grid alone (the harmonics
// of the circle angles, the period's angles, the splines' state).
// Made afresh for each analysis, those hundreds of kilobytes made the heap
// grow and give its top back to the system every time, and the system then
// faulted the same pages in again. Whoever analyses (the window, a bench, a
// test) keeps one workspace and hands it to every analysis: its arrays keep
// their room, its tables are made on first use and serve every analysis
// after. It holds nothing an analysis reads as input: a result does not
// depend on which workspace, fresh or used, it was computed in.

#include <QPolygonF>

#include <gsl/gsl_fft_complex.h>

#include <memory>
#include <vector>

namespace aerolyx {

class CircleHarmonics;

// v with room for at least n values. The stages of an analysis take the
// workspace's arrays in turn at sizes of their own (the file's points, the
// curve's, the resampling's, the smoothing's thousands of samples): each
// keeps the largest rather than being cut down by one stage and filled up
// again, with zeros, by the next. Each stage says how many values it takes.
inline void Room(std::vector<double>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
}
// Room, and where the n values begin.
inline double* Room_For(std::vector<double>& v, size_t n)
{
    Room(v, n);
    return v.data();
}

class AnalysisWorkspace {
public:
    AnalysisWorkspace();
    ~AnalysisWorkspace();
    AnalysisWorkspace(const AnalysisWorkspace&) = delete;
    AnalysisWorkspace& operator=(const AnalysisWorkspace&) = delete;

    // Tables that depend on the grid alone.
    // The coefficients of the periodic splines of the mapping's tables
    // over the near circle; those of the log of its radius, which stay the
    // same over a mapping's iterations, apart, with the values they were
    // made from.
    std::vector<double> periodicC, periodicLogC, periodicLogFrom;
    // ... the second table's (the contour's y beside its x), and the
    // points both are taken at, round the period.
    std::vector<double> periodicC2, periodicAt;
    // The factors of the periodic splines' system over the last grid
    // (numutil.cpp), that grid, and whether it can be solved.
    std::vector<double> cyclicGrid, cyclicReciprocal, cyclicAlpha, cyclicGamma, cyclicDelta;
    bool cyclicSolvable = false;
    // cos and sin of 2 pi (j k mod period) / period for j = 0..period-1 and
    // k = 0..periodTerms-1 (row j, column k), for the last period and number
    // of terms; and the sums over j.
    int period = 0, periodTerms = 0;
    std::vector<double> periodCos, periodSin, periodSumA, periodSumB;
    // The harmonics of the uniform circle angles.
    std::unique_ptr<CircleHarmonics> uniform;
    // The complex transform that draws the map's image for the notice: its
    // factors for the image's points, made once, and its work area.
    gsl_fft_complex_wavetable* imageFactors = nullptr;
    gsl_fft_complex_workspace* imageRoom = nullptr;

    // Arrays of one analysis, kept with their room; the stages of the
    // preparation take them in turn.
    QPolygonF distinct;            // the file's points, repeats dropped
    QPolygonF outline;             // ... with the spline between them
    std::vector<double> between[2]; // ... the spline's points between them
    QPolygonF resampled;           // ... by arc length, normalised
    std::vector<double> arc;       // length along an outline at each of its points
    std::vector<double> x, y, t;   // an outline's coordinates and its cosine parameter
    std::vector<double> transform; // one coordinate's samples through the real FFT
    // The real FFT's plan for transformN samples (numutil.cpp): the
    // samples' bit-reversed order and each pass's factors.
    int transformN = 0;
    std::vector<int> transformOrder;
    std::vector<double> transformCos, transformSin;
    std::vector<double> image;     // the map's image through the complex FFT
    std::vector<double> ax, bx, ay, by; // their cosine and sine coefficients
    // The series' angles as Series_Angles (numutil.cpp) keeps them, for
    // seriesN angles and seriesM terms, and its sums.
    int seriesN = 0, seriesM = 0;
    std::vector<double> seriesCos1, seriesSin1, seriesRestartCos, seriesRestartSin;
    std::vector<double> seriesSum;
    // The series' terms folded onto one period of the angles (x's cosine
    // and sine terms, y's), and their sums at the angles (x's cosine and
    // sine parts, y's).
    std::vector<double> folded[4], foldSums[4];
    // The natural splines of the tables sampled at uniform angles
    // (numutil.cpp): the system of one grid and its factors, and each
    // table's coefficients (at the knots, and of each interval's cubic)
    // and values.
    std::vector<double> splineDiag, splineOffdiag, splineAlpha, splineGamma, splineRight, splineReciprocal;
    std::vector<double> splineC[2], splineB[2], splineD[2], splineValues[2];
};

} // namespace aerolyx
