// Numeric building blocks of the flow analyser and the preparation of an
// airfoil outline.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/numutil.h"
#include "tests/common/foilgen.h"

#include <QTest>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QStringList>
#include <QString>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_spline.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace aerolyx;

namespace {
// Whether two numbers are the same to the last bit (QCOMPARE compares
// floating-point numbers within a tolerance).
bool Same_Bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

class TestAerolyxNumeric : public QObject {
    Q_OBJECT

private slots:
    void complexReciprocal()
    {
        QCOMPARE(C_inv(C_set(0, 0)), Complex(0, 0));
        QCOMPARE(C_inv(C_set(0, 2)), Complex(0, -0.5));
        const Complex z = C_mul(C_set(1, 2), C_inv(C_set(1, 2)));
        QVERIFY(std::abs(z - Complex(1, 0)) < 1e-15);
    }

    void tableRescaling()
    {
        double v[] = {0, 1, 2, 3};
        normalize_f(4, v); // entry 0 takes no part in the range
        QCOMPARE(std::vector<double>(v, v + 4), (std::vector<double>{-0.5, 0, 0.5, 1}));
        double t[] = {2, 4, 3};
        Normalize_Table(3, t);
        QCOMPARE(std::vector<double>(t, t + 3), (std::vector<double>{0, 1, 0.5}));
        double flat[] = {5, 5, 5};
        Normalize_Table(3, flat); // no spread: left alone, no division by 0
        normalize_f(3, flat);
        QCOMPARE(flat[1], 5.0);
    }

    void splineAtTheUniformAngles()
    {
        const int n = 9;
        std::vector<double> x(n), y(n), out(n, -7);
        for (int i = 0; i < n; ++i) {
            x[i] = Uniform_Angle(i, n);
            y[i] = std::sin(3 * x[i]) + i;
        }
        QVERIFY(interpSpline(n, x.data(), y.data(), out.data()));
        for (int i = 0; i < n; ++i)
            QVERIFY(std::fabs(out[i] - y[i]) < 1e-12);
        // Abscissae that do not rise are refused and the output is untouched.
        x[4] = x[3];
        std::fill(out.begin(), out.end(), -7);
        QVERIFY(!interpSpline(n, x.data(), y.data(), out.data()));
        QCOMPARE(out[0], -7.0);
    }

    // The splines of one or two tables over a grid are GSL's natural cubic
    // splines (gsl_interp_cspline) at the uniform angles, to the last bit:
    // for the smallest grid, for grids of the mapping's and the smoothing's
    // sizes, with uneven steps.
    void splinesAreGslsNaturalSplines_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {3, 4, 5, 17, 128, 4096})
            QTest::addRow("%d knots", n) << n;
    }

    void splinesAreGslsNaturalSplines()
    {
        QFETCH(int, n);
        std::mt19937 random{static_cast<unsigned>(n)};
        std::uniform_real_distribution<double> step(0.2, 1.8), value(-1.0, 1.0);
        std::vector<double> x(n), y1(n), y2(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i ? x[i - 1] + step(random) * 2 * M_PI / (n - 1) : 0.0;
            y1[i] = std::sin(x[i]) + 0.1 * value(random);
            y2[i] = value(random);
        }
        // The uniform angles 2pi j / steps reach past the grid's end, or
        // stop short of it: they are taken within it.
        const auto gsl = [&](const std::vector<double>& y, double steps) {
            gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, size_t(n));
            gsl_interp_accel* acc = gsl_interp_accel_alloc();
            std::vector<double> out(n);
            if (gsl_spline_init(spline, x.data(), y.data(), size_t(n)) == GSL_SUCCESS)
                for (int j = 0; j < n; ++j)
                    out[j] = gsl_spline_eval(spline, std::clamp(j * 2.0 * M_PI / steps, x[0], x[n - 1]), acc);
            gsl_interp_accel_free(acc);
            gsl_spline_free(spline);
            return out;
        };
        const auto same = [&](const std::vector<double>& a, const std::vector<double>& b) {
            for (int j = 0; j < n; ++j)
                if (!Same_Bits(a[j], b[j]))
                    return false;
            return true;
        };
        AnalysisWorkspace work;
        std::vector<double> out1(n), out2(n);
        QVERIFY(interpSpline(n, x.data(), y1.data(), out1.data(), work));
        QVERIFY(same(out1, gsl(y1, n - 1)));
        QVERIFY(interpSplines(n, x.data(), y1.data(), out1.data(), y2.data(), out2.data(), work));
        QVERIFY(same(out1, gsl(y1, n - 1)));
        QVERIFY(same(out2, gsl(y2, n - 1)));
        QVERIFY(Spline_Period_Samples(n, x.data(), y2.data(), out2.data(), work));
        QVERIFY(same(out2, gsl(y2, n)));
        QVERIFY(Spline_Period_Samples(n, x.data(), y1.data(), out1.data(), y2.data(), out2.data(), work));
        QVERIFY(same(out1, gsl(y1, n)));
        QVERIFY(same(out2, gsl(y2, n)));
        // Between the knots, as the curve through a file's points takes
        // them: each interval divided into equal parts, from its first
        // knot on or from the first part.
        for (const auto& [between, first] : {std::pair(16, 0), std::pair(16, 1), std::pair(2, 1), std::pair(1, 0)}) {
            const int per = between - first;
            std::vector<double> bx(size_t((n - 1) * per)), by(bx.size()), gx, gy;
            QVERIFY(Splines_Between_Knots(n, x.data(), y1.data(), y2.data(), between, first, bx.data(), by.data(),
                                          work));
            gsl_spline* s1 = gsl_spline_alloc(gsl_interp_cspline, size_t(n));
            gsl_spline* s2 = gsl_spline_alloc(gsl_interp_cspline, size_t(n));
            gsl_interp_accel* acc = gsl_interp_accel_alloc();
            QVERIFY(gsl_spline_init(s1, x.data(), y1.data(), size_t(n)) == GSL_SUCCESS);
            QVERIFY(gsl_spline_init(s2, x.data(), y2.data(), size_t(n)) == GSL_SUCCESS);
            for (int i = 0; i + 1 < n; ++i)
                for (int k = first; k < between; ++k) {
                    const double t = x[i] + (x[i + 1] - x[i]) * k / between;
                    gx.push_back(gsl_spline_eval(s1, t, acc));
                    gy.push_back(gsl_spline_eval(s2, t, acc));
                }
            gsl_interp_accel_free(acc);
            gsl_spline_free(s1);
            gsl_spline_free(s2);
            QCOMPARE(gx.size(), bx.size());
            for (size_t j = 0; j < bx.size(); ++j) {
                QVERIFY2(Same_Bits(bx[j], gx[j]), qPrintable(QStringLiteral("%1 of %2").arg(j).arg(between)));
                QVERIFY2(Same_Bits(by[j], gy[j]), qPrintable(QStringLiteral("%1 of %2").arg(j).arg(between)));
            }
        }
        // In place, as the mapping and the smoothing take them.
        std::vector<double> in1 = y1, in2 = y2;
        QVERIFY(interpSplines(n, x.data(), in1.data(), in1.data(), in2.data(), in2.data(), work));
        QVERIFY(same(in1, gsl(y1, n - 1)));
        QVERIFY(same(in2, gsl(y2, n - 1)));
    }

    void periodicSplinesAreGslsPeriodicSplines_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {4, 5, 17, 128, 1025})
            QTest::addRow("%d knots", n) << n;
    }

    // The mapping's tables over the near circle, splined round the period:
    // the coefficients and the values at rising points (as the mapping
    // takes them), at points in any order, at the knots and at both ends
    // are GSL's periodic spline's to the last bit; so too those of a
    // second table over the grid the workspace served last, and of a
    // table over another grid after it.
    void periodicSplinesAreGslsPeriodicSplines()
    {
        QFETCH(int, n);
        std::mt19937 random{static_cast<unsigned>(n)};
        std::uniform_real_distribution<double> step(0.2, 1.8), value(-1.0, 1.0);
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i ? x[i - 1] + step(random) * 2 * M_PI / (n - 1) : 0.1 * value(random);
            y[i] = std::cos(x[i]) + 0.2 * value(random);
        }
        y[n - 1] = y[0];
        std::uniform_real_distribution<double> within(x[0], x[n - 1]);
        std::vector<double> at(x);
        for (int j = 0; j < 4 * n; ++j)
            at.push_back(within(random));
        std::vector<double> rising(at);
        std::sort(rising.begin(), rising.end());

        AnalysisWorkspace work;
        std::vector<double> y2(n), x2(n);
        for (int i = 0; i < n; ++i) {
            y2[i] = std::sin(x[i]) + 0.3 * value(random);
            x2[i] = x[i] + (i > 0 && i < n - 1 ? 0.1 * value(random) * (x[i] - x[i - 1]) : 0.0);
        }
        y2[n - 1] = y2[0];
        for (const auto& [grid, table] : {std::pair(&x, &y), std::pair(&x, &y2), std::pair(&x2, &y2)}) {
            gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline_periodic, size_t(n));
            gsl_interp_accel* acc = gsl_interp_accel_alloc();
            QVERIFY(gsl_spline_init(spline, grid->data(), table->data(), size_t(n)) == GSL_SUCCESS);
            std::vector<double> c(n);
            QVERIFY(Periodic_Spline_Coefficients(n, grid->data(), table->data(), c.data(), work));
            for (const std::vector<double>* points : {&rising, &at}) {
                int index = 0;
                for (double t : *points) {
                    const double mine = Spline_Value(n, grid->data(), table->data(), c.data(), t, &index);
                    QVERIFY2(Same_Bits(mine, gsl_spline_eval(spline, t, acc)),
                             qPrintable(QString::number(t, 'g', 17)));
                }
            }
            gsl_interp_accel_free(acc);
            gsl_spline_free(spline);
        }
        std::vector<double> c(n);
        // A grid that does not rise has no spline.
        std::swap(x[1], x[2]);
        QVERIFY(!Periodic_Spline_Coefficients(n, x.data(), y.data(), c.data(), work));
    }

    void fourierSeries()
    {
        const double a[] = {3.0, 1.0};
        const double b[] = {0.0, 1.0};
        QCOMPARE(f_value(10, 1, a, b, 4), 1.5);
        // Samples of 1 + cos t + 0.5 sin 2t come back at any angle.
        const int m = 8;
        std::vector<double> y(2 * m), out(33), ca(m), cb(m);
        for (int j = 0; j < 2 * m; ++j) {
            const double t = j * M_PI / m;
            y[j] = 1 + std::cos(t) + 0.5 * std::sin(2 * t);
        }
        QVERIFY(Fourier_Proc(33, m, y.data(), out.data(), ca.data(), cb.data()));
        for (int k = 0; k < 33; ++k) {
            const double t = 2 * M_PI * k / 32;
            QVERIFY(std::fabs(out[k] - (1 + std::cos(t) + 0.5 * std::sin(2 * t))) < 1e-12);
        }
        Fourier_Skeleton(33, m, y.data(), out.data()); // the sine part goes
        for (int k = 0; k < 33; ++k)
            QVERIFY(std::fabs(out[k] - (1 + std::cos(2 * M_PI * k / 32))) < 1e-12);
        QVERIFY(!Fourier_Proc(33, 6, y.data(), out.data(), ca.data(), cb.data())); // 12 samples
    }

    // Samples at j 2pi/127 whose last repeats the first: the coefficients
    // over that period give back the series exactly.
    void periodCoefficients()
    {
        std::vector<double> y(128), a(64), b(64);
        for (int j = 0; j < 128; ++j) {
            const double t = j * 2 * M_PI / 127;
            y[j] = 0.3 + std::cos(3 * t) + 0.5 * std::sin(5 * t) - 0.25 * std::cos(63 * t);
        }
        Period_Coefficients(127, y.data(), 64, a.data(), b.data());
        for (int k = 0; k < 64; ++k) {
            const double wantA = k == 0 ? 0.6 : k == 3 ? 1.0 : k == 63 ? -0.25 : 0.0;
            QVERIFY2(std::fabs(a[k] - wantA) < 1e-12, qPrintable(QString::number(k)));
            QVERIFY2(std::fabs(b[k] - (k == 5 ? 0.5 : 0.0)) < 1e-12, qPrintable(QString::number(k)));
        }
    }

    // The series at many angles is the series at each (f_value), to the last
    // bit: the same terms in the same order, the cos and sin turned on and
    // taken afresh every 64 terms alike, whichever vectors the processor
    // takes them in and whatever series the workspace served before.
    void seriesAtAllAnglesIsTheSeriesAtEach()
    {
        AnalysisWorkspace work;
        for (const auto& [n, m] : {std::pair(128, 2048), std::pair(33, 32), std::pair(200, 512), std::pair(128, 2048),
                                   std::pair(9, 64)}) {
            std::vector<double> x(static_cast<size_t>(2 * m)), y(static_cast<size_t>(2 * m));
            for (int j = 0; j < 2 * m; ++j) {
                const double t = j * M_PI / m;
                x[size_t(j)] = 0.5 + 0.5 * std::cos(t) + 1e-3 * std::sin(37 * t + 0.3);
                y[size_t(j)] = 0.06 * std::sin(t) + 0.02 * std::sin(2 * t) + 1e-4 * std::cos(400 * t);
            }
            const size_t terms = static_cast<size_t>(m), angles = static_cast<size_t>(n);
            std::vector<double> ax(terms), bx(terms), ay(terms), by(terms), X(angles), Y(angles);
            QVERIFY(F_coef(m, x.data(), ax.data(), bx.data()));
            QVERIFY(F_coef(m, y.data(), ay.data(), by.data()));
            QVERIFY(Fourier_Proc_XY(n, m, x.data(), y.data(), X.data(), Y.data(), work));
            for (int k = 0; k < n; ++k) {
                QVERIFY2(Same_Bits(X[size_t(k)], f_value(n, m, ax.data(), bx.data(), k)), qPrintable(QString::number(k)));
                QVERIFY2(Same_Bits(Y[size_t(k)], f_value(n, m, ay.data(), by.data(), k)), qPrintable(QString::number(k)));
            }
            // Summed by its terms folded onto the harmonics the angles tell
            // apart (with terms far beyond their period, a few beyond it,
            // and none), the series to rounding.
            QVERIFY(Fourier_Folded_XY(n, m, x.data(), y.data(), X.data(), Y.data(), work));
            for (int k = 0; k < n; ++k) {
                const QString at = QStringLiteral("n %1 m %2 k %3").arg(n).arg(m).arg(k);
                QVERIFY2(std::fabs(X[size_t(k)] - f_value(n, m, ax.data(), bx.data(), k)) < 1e-12, qPrintable(at));
                QVERIFY2(std::fabs(Y[size_t(k)] - f_value(n, m, ay.data(), by.data(), k)) < 1e-12, qPrintable(at));
            }
        }
    }

    // The folded series at its angles takes the period's table the
    // workspace keeps for the mapping: the same to the last bit whatever
    // period and terms that table served before.
    void foldedSeriesWhateverTheTableServed()
    {
        const int n = 128, m = 2048;
        std::vector<double> x(size_t(2 * m)), y(size_t(2 * m));
        for (int j = 0; j < 2 * m; ++j) {
            const double t = j * M_PI / m;
            x[size_t(j)] = 0.5 + 0.5 * std::cos(t) + 1e-3 * std::sin(37 * t + 0.3);
            y[size_t(j)] = 0.06 * std::sin(t) + 1e-4 * std::cos(400 * t);
        }
        std::vector<double> X(n), Y(n);
        AnalysisWorkspace fresh;
        QVERIFY(Fourier_Folded_XY(n, m, x.data(), y.data(), X.data(), Y.data(), fresh));
        for (const auto& [period, h] : {std::pair(127, 64), std::pair(127, 5), std::pair(31, 16)}) {
            AnalysisWorkspace served;
            const size_t terms = static_cast<size_t>(h);
            std::vector<double> a(terms), b(terms), X2(n), Y2(n);
            Period_Coefficients(period, y.data(), h, a.data(), b.data(), served);
            QVERIFY(Fourier_Folded_XY(n, m, x.data(), y.data(), X2.data(), Y2.data(), served));
            for (int k = 0; k < n; ++k) {
                const QString at = QStringLiteral("after %1, %2: %3").arg(period).arg(h).arg(k);
                QVERIFY2(Same_Bits(X2[size_t(k)], X[size_t(k)]) && Same_Bits(Y2[size_t(k)], Y[size_t(k)]), qPrintable(at));
            }
        }
    }

    // The series' coefficients of an outline's samples are those of GSL's
    // real transform (F_coef) to the last bit, at every power of two up to
    // the resampling's, for samples of no pattern, whatever sizes the
    // workspace's transform served before.
    void seriesCoefficientsAreGslsTransform()
    {
        AnalysisWorkspace work;
        std::mt19937 random{7};
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (int m : {1, 2, 4, 8, 16, 64, 2048, 32, 2048}) {
            const size_t samples = size_t(2 * m), terms = size_t(m);
            std::vector<double> x(samples), y(samples), ax(terms), bx(terms), ay(terms), by(terms), X(9), Y(9);
            for (size_t j = 0; j < samples; ++j) {
                x[j] = value(random);
                y[j] = 1e-3 * value(random);
            }
            QVERIFY(F_coef(m, x.data(), ax.data(), bx.data()));
            QVERIFY(F_coef(m, y.data(), ay.data(), by.data()));
            QVERIFY(Fourier_Proc_XY(9, m, x.data(), y.data(), X.data(), Y.data(), work));
            for (size_t k = 0; k < terms; ++k) {
                const QString at = QStringLiteral("m %1 term %2").arg(m).arg(k);
                QVERIFY2(Same_Bits(work.ax[k], ax[k]) && Same_Bits(work.bx[k], bx[k]), qPrintable(at));
                QVERIFY2(Same_Bits(work.ay[k], ay[k]) && Same_Bits(work.by[k], by[k]), qPrintable(at));
            }
        }
    }

    // A mapping run leaves the map's table at the circle angles (what the
    // views draw) that of the map it ends with, to the last bit, though
    // the table is made only once the run is over.
    void mapTableIsThatOfTheMapMade()
    {
        // (a cambered section, 60 cosine-spaced points a side)
        const QPolygonF points = foilgen::naca4({0.04, 0.4, 0.12, true}, 60);
        AnalysisWorkspace work;
        auto record = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil_Points(record.get(), points, QStringLiteral("cambered"), &why, work), qPrintable(why));
        auto again = std::make_unique<myData>(*record);
        ConformalMappings(again.get(), kFoilPoints, again->circleX, again->circleY, work);
        QVERIFY(Same_Bits(again->mapScale, record->mapScale));
        for (int j = 0; j < kFoilPoints; ++j) {
            QVERIFY2(Same_Bits(again->mapX[j], record->mapX[j]), qPrintable(QString::number(j)));
            QVERIFY2(Same_Bits(again->mapY[j], record->mapY[j]), qPrintable(QString::number(j)));
        }
    }

    // A prepared workspace holds the room a load takes: loads of sections
    // of a few dozen to 256 points (the coarse one with strains its notice
    // measures) grow none of the arrays that take the resampling's
    // thousands of samples or the curve through the file's points, so that
    // the first load faults no pages into them; and each record is that of
    // a load in a fresh workspace.
    void preparedWorkspaceHasTheLoadsRoom()
    {
        AnalysisWorkspace prepared;
        Prepare_Analysis(prepared);
        const std::vector<std::vector<double>*> arrays = {
            &prepared.arc,          &prepared.x,          &prepared.y,           &prepared.t,
            &prepared.transform,    &prepared.between[0], &prepared.between[1],  &prepared.splineDiag,
            &prepared.splineRight,  &prepared.splineC[0], &prepared.splineC[1],  &prepared.splineValues[0],
            &prepared.splineValues[1], &prepared.ax,      &prepared.by};
        std::vector<const double*> room;
        for (const std::vector<double>* v : arrays)
            room.push_back(v->data());
        const QPointF* resampled = prepared.resampled.constData();
        for (int perSide : {12, 60, 128}) {
            const QPolygonF points = foilgen::naca4({0.04, 0.4, 0.12, true}, perSide);
            auto kept = std::make_unique<myData>(), fresh = std::make_unique<myData>();
            QString why;
            QVERIFY2(Load_Airfoil_Points(kept.get(), points, QStringLiteral("section"), &why, prepared), qPrintable(why));
            AnalysisWorkspace own;
            QVERIFY2(Load_Airfoil_Points(fresh.get(), points, QStringLiteral("section"), &why, own), qPrintable(why));
            QVERIFY(Same_Bits(kept->mapScale, fresh->mapScale));
            QVERIFY(Same_Bits(kept->zeroLiftAngle, fresh->zeroLiftAngle));
            QCOMPARE(kept->notice, fresh->notice);
            QVERIFY(Same_Bits(kept->liftUncertainty, fresh->liftUncertainty));
            for (size_t k = 0; k < arrays.size(); ++k)
                QVERIFY2(arrays[k]->data() == room[k], qPrintable(QStringLiteral("array %1 at %2 a side").arg(k).arg(perSide)));
            QVERIFY(prepared.resampled.constData() == resampled);
        }
    }

    // The coefficients over a period are each a sum over the samples in
    // their order, of y[j] times the cosine (sine) of 2pi (j k mod period) /
    // period: to the last bit so, whatever period the workspace served
    // before.
    void periodCoefficientsSumTheSamplesInOrder()
    {
        AnalysisWorkspace work;
        for (const auto& [period, h] : {std::pair(127, 64), std::pair(31, 16), std::pair(127, 64), std::pair(127, 5)}) {
            const size_t samples = static_cast<size_t>(period), terms = static_cast<size_t>(h);
            std::vector<double> y(samples), a(terms), b(terms), c(samples), s(samples);
            for (int j = 0; j < period; ++j) {
                y[size_t(j)] = std::sin(0.37 * j) + 0.01 * j;
                c[size_t(j)] = std::cos(2.0 * M_PI * j / period);
                s[size_t(j)] = std::sin(2.0 * M_PI * j / period);
            }
            Period_Coefficients(period, y.data(), h, a.data(), b.data(), work);
            for (int k = 0; k < h; ++k) {
                double sa = 0, sb = 0;
                for (int j = 0; j < period; ++j) {
                    sa += y[size_t(j)] * c[size_t(j * k % period)];
                    sb += y[size_t(j)] * s[size_t(j * k % period)];
                }
                QVERIFY2(Same_Bits(a[size_t(k)], 2.0 * sa / period), qPrintable(QString::number(k)));
                QVERIFY2(Same_Bits(b[size_t(k)], 2.0 * sb / period), qPrintable(QString::number(k)));
            }
        }
    }

    // The angle correction moves every inner point by relax times its
    // f_tauHI, the search from segment i - 20 on, to the last bit: the
    // correction's own search starts where no earlier segment can hold the
    // value. Walked distances with flat runs, repeated values and a jump.
    void angleCorrectionIsTheSearchAtEveryPoint()
    {
        const int n = 128;
        std::vector<double> xt(n), xm(n);
        for (int i = 0; i < n; ++i) {
            const double t = 2 * M_PI * i / (n - 1);
            xt[size_t(i)] = 0.5 + 0.5 * std::cos(t);
            xm[size_t(i)] = 0.5 + 0.5 * std::cos(t + 0.05 * std::sin(t));
        }
        for (int i = 40; i < 48; ++i) // a flat run
            xm[size_t(i)] = xm[40];
        xm[90] = xm[89] + 0.3; // a jump out and back
        std::vector<double> step(n), u(n), v(n);
        Calc_dx_Hi(0.99999, n, xt.data(), xm.data(), step.data());
        f_fasc(n, xt.data(), u.data());
        f_fasc(n, xm.data(), v.data());
        normalize_f(n, u.data());
        normalize_f(n, v.data());
        QCOMPARE(step[0], 0.0);
        QCOMPARE(step[size_t(n - 1)], 0.0);
        for (int i = 1; i <= n - 2; ++i)
            QVERIFY2(Same_Bits(step[size_t(i)], 0.99999 * f_tauHI(i, u.data(), v.data(), n)), qPrintable(QString::number(i)));
    }

    void angleSearch()
    {
        const int n = 5;
        const double v[] = {0, 0.25, 0.5, 0.75, 1};
        QVERIFY(std::fabs(G_search(n, 2, 0.375, v) - 1.5 * Uniform_Angle(1, n)) < 1e-12);
        // A value beyond the table gives 0, and no line on the error stream.
        static QStringList written;
        written.clear();
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { written << text; });
        const double beyond = G_search(n, 2, 2.0, v);
        qInstallMessageHandler(before);
        QCOMPARE(beyond, 0.0);
        QCOMPARE(written, QStringList());
        const double flat[] = {0, 0.5, 0.5, 0.5, 1};
        QCOMPARE(G_search(n, 0, 0.5, flat), Uniform_Angle(1, n));
    }

    void cosineParameter_data()
    {
        QTest::addColumn<std::vector<double>>("x");
        QTest::addColumn<std::vector<double>>("t");
        QTest::newRow("plain") << std::vector<double>{1, 0.5, 0, 0.5, 1}
                               << std::vector<double>{0, M_PI / 2, M_PI, 3 * M_PI / 2, 2 * M_PI};
        // Three points on a flat nose, and one a hair behind the nose line.
        QTest::newRow("flat nose") << std::vector<double>{1, 0.5, 0, 0, 0, 0.5, 1}
                                   << std::vector<double>{};
        QTest::newRow("past the chord") << std::vector<double>{1, 1.0000001, 0.5, -1e-9, 0.5, 1}
                                        << std::vector<double>{};
        // Two samples straddle a nose no sample hits, one on the nose line
        // and one a rounding error behind it.
        QTest::newRow("nose between samples") << std::vector<double>{1, 0.5, 0.0016, 0, 1e-17, 0.0016, 0.5, 1}
                                              << std::vector<double>{};
    }

    void cosineParameter()
    {
        QFETCH(std::vector<double>, x);
        QFETCH(std::vector<double>, t);
        std::vector<double> out(x.size());
        QVERIFY(Fill_ArcCos(int(x.size()), x.data(), out.data()));
        for (size_t i = 1; i < out.size(); ++i)
            QVERIFY2(out[i] > out[i - 1], qPrintable(QString("at %1").arg(i)));
        QCOMPARE(out.back(), 2 * M_PI);
        for (size_t i = 0; i < t.size(); ++i)
            QVERIFY(std::fabs(out[i] - t[i]) < 1e-12);
        // Round the nose the parameter steps as the outline does: samples
        // evenly spaced along it are never squeezed to a point in t, which
        // would throw the spline through them far off the outline.
        const size_t nose = std::min_element(x.begin(), x.end()) - x.begin();
        if (nose + 2 < out.size() && nose >= 1) {
            const double across = out[nose + 1] - out[nose];
            const double before = out[nose] - out[nose - 1];
            QVERIFY2(across > 0.2 * before, qPrintable(QString("%1 after %2").arg(across).arg(before)));
        }
        std::vector<double> tooShort(2);
        QVERIFY(!Fill_ArcCos(2, x.data(), tooShort.data()));
    }

    void arcLengthResampling()
    {
        const QPolygonF p = Natur_Airfoil(4096, QPolygonF{QPointF(0, 0), QPointF(1, 0)});
        QCOMPARE(p.size(), 4096);
        QCOMPARE(p.first(), QPointF(0, 0));
        QCOMPARE(p.last(), QPointF(1, 0));
        QVERIFY(std::fabs(p[1].x() - 1.0 / 4095) < 1e-15);
        QVERIFY(std::fabs(p[2048].x() - 2048.0 / 4095) < 1e-12);
        // Repeated points (zero-length segments) are stepped over.
        const QPolygonF q = Natur_Airfoil(5, QPolygonF{QPointF(0, 0), QPointF(0, 0), QPointF(0, 2),
                                                       QPointF(0, 2), QPointF(2, 2)});
        QCOMPARE(q, (QPolygonF{QPointF(0, 0), QPointF(0, 1), QPointF(0, 2), QPointF(1, 2), QPointF(2, 2)}));
        QVERIFY(Natur_Airfoil(10, QPolygonF()).isEmpty());
    }

    void normalisation()
    {
        const QPolygonF p = Normalize_airfoil(QPolygonF{QPointF(4, 1), QPointF(0, 2), QPointF(4, 1)});
        QCOMPARE(p[0], QPointF(1, 0));
        QVERIFY(std::fabs(p[1].x() - 0.0) < 1e-15 && std::fabs(p[1].y() - 0.25) < 1e-15);
        // A blunt trailing edge: the midpoint of its ends becomes (1, 0) and
        // both ends move there, so the gap is shared by both sides.
        const QPolygonF blunt = Normalize_airfoil(QPolygonF{QPointF(3, 1.1), QPointF(1, 1.3), QPointF(3, 0.9)});
        QCOMPARE(blunt.size(), 3);
        QCOMPARE(blunt.first(), QPointF(1, 0));
        QCOMPARE(blunt.last(), QPointF(1, 0));
        QVERIFY2(std::fabs(blunt[1].x()) < 1e-15 && std::fabs(blunt[1].y() - 0.15) < 1e-15,
                 qPrintable(QString("%1 %2").arg(blunt[1].x()).arg(blunt[1].y())));
        QVERIFY(Normalize_airfoil(QPolygonF()).isEmpty());
        QVERIFY(Normalize_airfoil(QPolygonF{QPointF(1, 0), QPointF(1, 1)}).isEmpty()); // no chord
        QCOMPARE(FindThickness(QPolygonF()), QString("0.00"));
        QCOMPARE(FindThickness(QPolygonF{QPointF(1, 0), QPointF(0.3, 0.06), QPointF(0.3, -0.06)}),
                 QString("12.00"));
    }
};

QTEST_GUILESS_MAIN(TestAerolyxNumeric)
#include "tst_aerolyxnumeric.moc"
