/*
 * Writes a FreeFem++ script for the working airfoil: the outline is sampled every eighth point and
 * scaled to chord 1, each of the four line rows gives a short segment border and a small ellipse
 * border, and holes follow as borders of their own. FreeFem_Script emits its parts in a fixed
 * order, since later lines use names that earlier ones declare (nn, pX, pY, lA..lD, airfoil);
 * importHoles then closes the script with the buildmesh and plot calls. WriteFreeFemInput saves
 * the script and writes nothing when the outline is unusable.
 */
#include "aero/freefem.h"

#include "core/filesave.h"
#include "core/parastruct.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int kSampleStep = 8;   // every eighth outline point
constexpr int kSegmentLength = 4; // samples of the attachment segments
constexpr int kFirstRow = 2;      // line rows "A" .. "D"

// Fixed notation with six decimals, so 0.1234567 becomes "0.123457" and no value is written in
// exponent form.
QString real(double v)
{
    return QString::number(v, 'f', 6);
}

} // namespace

// Holes are divided by the same scale as the outline and have y flipped the same way, so they stay
// in place against it; hole k gives arrays hXk and hYk and a border Ck, and M collects one
// buildmesh call that joins the airfoil border to every hole border.
QString importHoles(const QList<QPolygonF>& holes, double scale, double /*unused*/)
{
    QString R = QStringLiteral(" \n");
    QString M = QStringLiteral("mesh Tstart = buildmesh(airfoil(nn)");
    for (int k = 0; k < holes.size(); ++k) {
        const QPolygonF& hole = holes.at(k);
        const int m = int(hole.size());
        // Too small to be a hole; the next hole keeps its own number.
        if (m <= 3)
            continue;
        QPolygonF W;
        // The points are taken in reverse order, so the hole's border runs the other way round
        // from the outline it came from.
        for (int i = m - 1; i >= 0; --i)
            W.append(hole.at(i) / scale);
        R += QStringLiteral("int hn%1 = %2; \n \n").arg(k).arg(m);
        R += QStringLiteral("real[int] hX%1(%2); \n").arg(k).arg(m);
        R += QStringLiteral("real[int] hY%1(%2);  \n \n").arg(k).arg(m);
        for (int i = 0; i < m; ++i) {
            R += QStringLiteral("hX%1[%2] = %3; \n").arg(k).arg(i).arg(real(W.at(i).x()));
            R += QStringLiteral("hY%1[%2] = %3; \n").arg(k).arg(i).arg(real(-W.at(i).y()));
        }
        // The last sample is overwritten with the first, which closes the hole: m points make m-1
        // segments, so Ck is meshed with m-1 pieces.
        R += QStringLiteral("hX%1[hn%2-1] = hX%3[0] ; \n").arg(k).arg(k).arg(k);
        R += QStringLiteral("hY%1[hn%2-1] = hY%3[0] ; \n").arg(k).arg(k).arg(k);
        R += QStringLiteral(" border C%1 (t=0, hn%2-1)  { \n").arg(k).arg(k);
        // This is a piecewise linear walk over t in [0, hn-1]. Clamping i to n-2 keeps i+1 inside
        // the array at t = hn-1, where t-i is 1 and the point is the last sample; t = 2.5 lies
        // halfway between samples 2 and 3.
        R += QStringLiteral("int i = min(int(t),hX%1.n - 2); \n").arg(k);
        R += QStringLiteral(" real t1 = t - i; \n");
        R += QStringLiteral(" x = hX%1[i]*(1.0 - (t-i)) + hX%2[i+1]*(t-i);  \n").arg(k).arg(k);
        R += QStringLiteral(" y = hY%1[i]*(1.0 - (t-i)) + hY%2[i+1]*(t-i);  \n").arg(k).arg(k);
        R += QStringLiteral("label = i+1; \n");
        R += QStringLiteral("} \n");
        M += QStringLiteral("+ C%1(%2)").arg(k).arg(m - 1);
    }
    R += QStringLiteral(" \n  /// end holes  \n \n");
    R += M + QStringLiteral("); \n ");
    R += QStringLiteral("plot(Tstart,wait=1); \n \n");
    R += QStringLiteral("plot(Tstart,pA(12),pB(12),pC(12),pD(12),wait=1); \n \n");
    return R;
}

QString FreeFem_Script(const ParaStruct* design, const QPolygonF& workFoil, const QList<QPolygonF>& holes)
{
    // s, the largest x of the outline, is the chord scale: every sample is divided by it, so the
    // largest x becomes 1.
    const int n = int(workFoil.size());
    double s = 0;
    for (const QPointF& p : workFoil)
        s = std::max(s, p.x());
    // For example, 203 points give nn = 25 samples taken from points 0, 8, .., 192; the points
    // after 192 are not used.
    const int nn = n / kSampleStep;
    // A closed border needs at least two samples, and chord 1 needs a chord.
    if (s <= 0 || nn < 2)
        return QString();

    const char* const letters[4] = {"A", "B", "C", "D"};
    QString out = QStringLiteral("///WINGLOFT5 freefem++ input file \n ");
    for (int r = 0; r < 4; ++r) {
        // The row's attachment on rib 1 is stored as an outline point index, and dividing by 8
        // gives the sample at or below it: index 100 becomes sample 12.
        const int index = design->lineIndex[kFirstRow + r][1] / kSampleStep;
        out += QStringLiteral("int l%1 =%2; \n").arg(QLatin1String(letters[r])).arg(index);
    }
    out += QStringLiteral("  \n");
    out += QStringLiteral("int nn =%1; \n").arg(nn);
    out += QStringLiteral("real[int] pX(%1); \n").arg(nn);
    out += QStringLiteral("real[int] pY(%1); \n").arg(nn);
    // Only the samples the arrays hold: with a point count that is no
    // multiple of 8 one more sample would fall beyond them.
    for (int k = 0; k < nn; ++k) {
        const QPointF& p = workFoil.at(k * kSampleStep);
        out += QStringLiteral("pX[%1] = %2; \n").arg(k).arg(real(p.x() / s));
        out += QStringLiteral("pY[%1] = %2; \n").arg(k).arg(real(-p.y() / s));
    }
    out += QStringLiteral("pX[nn-1] = pX[0] ; \n");
    out += QStringLiteral("pY[nn-1] = pY[0] ; \n");
    out += QStringLiteral("int segmLen =%1; \n").arg(kSegmentLength);
    for (int r = 0; r < 4; ++r) {
        const QLatin1String l(letters[r]);
        // Each segment border reads samples l to l+4 of pX and pY, so those samples must lie
        // within the nn samples.
        out += QStringLiteral(" border segm%1(t=0, segmLen)  { x = pX[l%1+t]; y = pY[l%1+t]; label = t;  } \n").arg(l);
    }
    out += QStringLiteral(" \n");
    out += QStringLiteral("///   lines fasten points \n \n");
    for (int r = 0; r < 4; ++r) {
        const QLatin1String l(letters[r]);
        // This is a thin ellipse around the attachment sample, 0.001 wide in x and 0.05 high in y
        // at chord 1.
        out += QStringLiteral(
                   " border p%1(t=0, 2*pi)  { x = pX[l%1]+0.001*cos(t); y = pY[l%1]+0.05*sin(t); label = t;  } \n")
                   .arg(l);
    }
    out += QStringLiteral(" \n");
    out += QStringLiteral(" border airfoil (t=0, nn-1)  { \n");
    out += QStringLiteral("int i = min(int(t),pX.n - 2); \n");
    out += QStringLiteral(" real t1 = t - i; \n");
    out += QStringLiteral(" x = pX[i]*(1.0 - (t-i)) + pX[i+1]*(t-i); \n");
    out += QStringLiteral("y = pY[i]*(1.0 - (t-i)) + pY[i+1]*(t-i);  \n");
    out += QStringLiteral("label = i+1; \n");
    out += QStringLiteral("} \n");
    out += QStringLiteral(" /// end polygon border \n  \n");
    out += importHoles(holes, s);
    return out;
}

bool WriteFreeFemInput(const ParaStruct* design, const QPolygonF& workFoil, const QList<QPolygonF>& holes,
                       const QString& path)
{
    // An empty script comes from too few points or from no positive x; in that case nothing is
    // saved and the function returns false.
    const QString script = FreeFem_Script(design, workFoil, holes);
    if (script.isEmpty())
        return false;
    return Save_File(path, script.toLatin1()).ok();
}

QString importZukovski()
{
    // Meshes the region inside a circle of radius 5 around the airfoil and solves Laplace's
    // equation twice: psi0 is y - 0.1x on the circle and 0 on the airfoil, psi1 is 0 on the circle
    // and 1 on the airfoil. beta, taken from their values just above and below (0.99, 0), mixes
    // the two, and cp is minus the squared gradient. The script needs airfoil and nn from the text
    // before it.
    return QStringLiteral("border a(t=0,2*pi) { x=5*cos(t);  y=5*sin(t); };   \n"
                          "border c(t=0,2*pi) { x=0.8*cos(t)+0.5;  y=0.8*sin(t); }  \n"
                          "mesh Th = buildmesh(c(50)+airfoil(nn)); \n"
                          "mesh Th0  = buildmesh (a(50)+airfoil(nn));  \n"
                          " fespace  Vh0(Th0,P1);\t\n"
                          "Vh0 psi0,psi1,vh0;\t \n"
                          "fespace ZVh(Th,P2);\t \n"
                          "solve Joukowski0(psi0,vh0) =\t\t\n"
                          "int2d (Th0)( dx(psi0)*dx(vh0) + dy(psi0)*dy(vh0) ) \n"
                          "+ on(a,psi0=y-0.1*x)\t\t\n"
                          "+ on(airfoil,psi0=0); \n \n"
                          "solve Joukowski1(psi1,vh0) =\t\t\n"
                          "int2d (Th0)( dx(psi1)*dx(vh0) + dy(psi1)*dy(vh0) )\t \n"
                          "+ on(a,psi1=0)\t\t\n"
                          "+ on(airfoil,psi1=1);  \n  \n"
                          "real beta = psi0(0.99,0.01)+psi0(0.99,-0.01); \n"
                          "beta = -beta / (psi1(0.99,0.01)+ psi1(0.99,-0.01)-2); \n"
                          "Vh0 psi = beta*psi1+psi0;  \n"
                          " ZVh Zpsi=psi;  \n"
                          "ZVh cp = -dx(psi)^2 - dy(psi)^2;  \n");
}

QString InsertString_Integer(const QString& s, int v)
{
    // Appends two spaces, the number and one space: ("n", 5) gives "n  5 ", and the double form
    // gives ("x", 0.5) as "x  0.500000 ".
    return s + QStringLiteral("  %1 ").arg(v);
}

QString InsertString_Double(const QString& s, double v)
{
    return s + QStringLiteral("  %1 ").arg(real(v));
}
