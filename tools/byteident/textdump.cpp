/*
 * Turns values the program only displays into plain text, one QByteArray per kind of value, so two
 * dumps can be compared byte for byte. Text holds a single QByteArray that each operator<< appends
 * to in place. Each dump function builds one Text, writes a header line that gives counts, then
 * one line per element (nested elements indented by two spaces), and returns the finished bytes.
 * The helpers colour, points and row keep the colour, point-list and fixed-length array formats
 * the same across every dump.
 */
#include "tools/byteident/textdump.h"

#include "aero/apameres.h"
#include "aero/polar.h"
#include "aero/polarview.h"
#include "core/parastruct.h"
#include "geom/sheet.h"
#include "graphics/nurbspreview.h"
#include "graphics/piececolouring.h"

#include <QPainterPath>

#include <charconv>

namespace textdump {

Text& Text::operator<<(const char* s)
{
    data += s;
    return *this;
}

Text& Text::operator<<(const QString& s)
{
    // Converted to UTF-8, so a non-ASCII name becomes its multibyte sequence in the dump.
    data += s.toUtf8();
    return *this;
}

Text& Text::operator<<(char c)
{
    data += c;
    return *this;
}

// Widened to qint64 so both integer widths share one formatting path.
Text& Text::operator<<(int v)
{
    return *this << qint64(v);
}

Text& Text::operator<<(qint64 v)
{
    // The largest qint64 needs 19 digits plus a sign, so 24 chars is always enough; to_chars
    // writes no terminator, so only the span up to the returned end is appended.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    data.append(buffer, end - buffer);
    return *this;
}

Text& Text::operator<<(double v)
{
    // std::to_chars ignores the locale, so the decimal point is always '.', whatever the user's
    // settings. 32 chars holds the longest shortest form of a double, such as a negative value
    // with 17 digits and a three-digit exponent.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    data.append(buffer, end - buffer);
    return *this;
}

Text& Text::operator<<(QPointF p)
{
    return *this << p.x() << ' ' << p.y();
}

Text& Text::operator<<(const QVector3D& v)
{
    // QVector3D stores floats, and they are widened to double before printing, so the text is the
    // shortest form of the double: 0.1f prints as 0.10000000149011612, not 0.1.
    return *this << double(v.x()) << ' ' << double(v.y()) << ' ' << double(v.z());
}

namespace {

// A colour with its spec: an invalid colour is a value of its own.
QString colour(const QColor& c)
{
    // HexArgb includes alpha, so opaque red prints as "#ffff0000" and two colours that differ only
    // in alpha still differ in the dump; an invalid colour is written as a word so it never
    // matches any hex value.
    return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("invalid");
}

void points(Text& out, const QPolygonF& polygon)
{
    // Writes only the points, one per line; the caller writes the header with the count first.
    for (const QPointF& p : polygon)
        out << "  " << p << '\n';
}

// values must point to at least n doubles; with n of 0 the line holds only the name.
void row(Text& out, const char* name, const double* values, int n)
{
    out << name;
    for (int i = 0; i < n; ++i)
        out << ' ' << values[i];
    out << '\n';
}

} // namespace

QByteArray sheet(const PieceSheet& s)
{
    Text out;
    out << "scale " << s.scale() << '\n';
    // Layers are numbered by their position in the list, so "layer 0" is the first one.
    for (int i = 0; i < s.layers().size(); ++i)
        out << "layer " << i << ' ' << s.layers().at(i) << '\n';
    // Items are walked in the sheet's own order; each item's kind selects which list its index
    // refers into, so polylines, marks, texts and 3-D lines come out interleaved as the sheet
    // holds them.
    for (const PieceSheet::Item& item : s.items()) {
        switch (item.kind) {
        case PieceSheet::Kind::Polyline: {
            const PieceSheet::Polyline& p = s.polylineAt(item.index);
            // The three flags are cast to int so each one prints as 0 or 1.
            out << "polyline layer " << p.layer << " colour " << p.colour << " closed-in-file "
                << int(p.closedInFile) << " in-file " << int(p.inFile) << " in-preview " << int(p.inPreview)
                << " points " << qint64(p.points.size()) << '\n';
            points(out, p.points);
            break;
        }
        case PieceSheet::Kind::Mark: {
            const PieceSheet::Mark& m = s.markAt(item.index);
            out << "mark layer " << m.layer << " centre " << m.centre << " radius " << m.radius << " preview-radius "
                << m.previewRadius << " sides " << m.sides << '\n';
            break;
        }
        case PieceSheet::Kind::Text: {
            const PieceSheet::Text& t = s.textAt(item.index);
            out << "text layer " << t.layer << " at " << t.at << " angle "
                << t.angle << " height " << t.height << " font " << t.font.toString() << " \"" << t.text
                << "\"\n";
            break;
        }
        case PieceSheet::Kind::Line3D: {
            const PieceSheet::Line3D& l = s.line3DAt(item.index);
            out << "line3d layer " << l.layer << " colour " << l.colour << " from " << l.a << " to " << l.b << '\n';
            break;
        }
        }
    }
    return out.bytes();
}

QByteArray path(const QPainterPath& p)
{
    Text out;
    // The fill rule prints as its enum number: 0 for odd-even, 1 for winding.
    out << "fill " << int(p.fillRule()) << " elements " << p.elementCount() << '\n';
    // Indexed by QPainterPath::ElementType: move-to, line-to, curve-to, then curve-to-data. A
    // cubic curve therefore shows as one "c " line with its first control point, followed by two
    // "d " lines.
    static const char* const kinds[] = {"m ", "l ", "c ", "d "};
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        out << kinds[e.type] << e.x << ' ' << e.y << '\n';
    }
    return out.bytes();
}

QByteArray colouring(const PieceColouring& c, const ViewFit& opening)
{
    Text out;
    // A drawn point is zoom x (p + offset / zoom): the anchor of the zoom
    // is the view's origin.
    out << "scale " << opening.zoom << " anchor " << QPointF(0, 0) << '\n';
    out << "pieces " << qint64(c.allPieces.size()) << '\n';
    // Each piece's header gives its outline count, and the outline points follow one per line.
    for (const WholePoly& piece : c.allPieces) {
        out << "piece cell " << piece.cell << " start " << int(piece.piece) << " name " << piece.name << " order "
            << piece.orderKey << " points " << qint64(piece.outline.size()) << '\n';
        for (const PntPart& p : piece.outline)
            out << "  " << p.point << " rib " << p.rib << " index " << p.index << " uv " << p.uv.x() << ' '
                << p.uv.y() << " control " << int(p.control) << " allowance " << p.allowance << " trailing-edge "
                << int(p.trailingEdge) << ' ' << p.name() << '\n';
    }
    out << "outlines " << qint64(c.outlines.size()) << '\n';
    for (int i = 0; i < c.outlines.size(); ++i) {
        // colours.value(i) returns a default, invalid QColor when there are fewer colours than
        // outlines, and that outline is written as "invalid".
        out << "outline " << i << " colour " << colour(c.colours.value(i)) << " points "
            << qint64(c.outlines.at(i).size()) << '\n';
        // Shifting by offset / zoom means the drawn point, zoom × (p + offset / zoom), equals zoom
        // × p + offset. For example, with zoom 2 and offset (10, 0), each point moves 5 units
        // right.
        points(out, c.outlines.at(i).translated(opening.offset / opening.zoom));
    }
    out << "texture pieces " << qint64(c.texturePieces.size()) << '\n';
    for (const QPolygon& uv : c.texturePieces) {
        out << "uv points " << qint64(uv.size()) << '\n';
        for (const QPoint& p : uv)
            out << "  " << p.x() << ' ' << p.y() << '\n';
    }
    // design is dereferenced without a check, so it must be set.
    for (const QString& w : c.design->designWarnings)
        out << "warning " << w << '\n';
    return out.bytes();
}

QByteArray surface(const NurbsSurface& net)
{
    Text out;
    out << "chordwise " << net.chordCount << " order " << net.chordOrder << " knots " << net.chordKnotCount << '\n';
    // The loop stops at the smaller of the stored count and the array's capacity. A count larger
    // than the array still prints in the header, but only the stored knots are listed.
    for (int i = 0; i < net.chordKnotCount && i < nurbs::kChordKnots; ++i)
        out << "  " << double(net.chordKnots[i]) << '\n';
    out << "spanwise " << net.spanCount << " order " << net.spanOrder << " knots " << net.spanKnotCount << '\n';
    for (int i = 0; i < net.spanKnotCount && i < nurbs::kSpanKnots; ++i)
        out << "  " << double(net.spanKnots[i]) << '\n';
    // controlNet is indexed [chordwise][spanwise]; the dump lists one spanwise row at a time, each
    // with its chordwise points.
    for (int v = 0; v < net.spanCount && v < nurbs::kSpanRows; ++v) {
        out << "row " << v << '\n';
        for (int u = 0; u < net.chordCount && u < nurbs::kChordCount; ++u)
            out << "  " << net.controlNet[u][v] << '\n';
    }
    return out.bytes();
}

QByteArray previewLines(const QList<PreviewLine>& lines)
{
    Text out;
    out << "lines " << qint64(lines.size()) << '\n';
    for (const PreviewLine& l : lines)
        out << l.a << " to " << l.b << " colour " << colour(l.colour) << " width " << double(l.width) << '\n';
    return out.bytes();
}

QByteArray results(const ApameRes& r)
{
    Text out;
    out << "panels " << r.panelNum << " surface panels " << r.panelNumNoWake << " nodes " << r.nodeNum << " cases "
        << r.caseNum << '\n';
    // Every row writes all kResultCases slots whatever caseNum is, so slots beyond the computed
    // cases appear as well.
    row(out, "alpha", r.alpha, kResultCases);
    row(out, "beta", r.beta, kResultCases);
    row(out, "cx", r.cx, kResultCases);
    row(out, "cy", r.cy, kResultCases);
    row(out, "cz", r.cz, kResultCases);
    row(out, "cl", r.cl, kResultCases);
    row(out, "cm", r.cm, kResultCases);
    row(out, "cn", r.cn, kResultCases);
    row(out, "cdrag", r.cdrag, kResultCases);
    row(out, "clift", r.clift, kResultCases);
    out << "nodes " << qint64(r.nodes.size()) << '\n';
    for (const QVector3D& n : r.nodes)
        out << "  " << n << '\n';
    out << "panels " << qint64(r.panels.size()) << '\n';
    for (const PanelInfo& p : r.panels) {
        // The node and neighbour lists are written with no count, so each panel's line ends where
        // its lists end.
        out << "  " << p.id << " type " << p.type << " nodes";
        for (const int n : p.nodes)
            out << ' ' << n;
        out << " neighbours";
        for (const int n : p.neighbours)
            out << ' ' << n;
        out << '\n';
    }
    out << "normals " << qint64(r.normals.size()) << '\n';
    for (const QVector3D& n : r.normals)
        out << "  " << n << '\n';
    out << "cp " << qint64(r.cp.size()) << '\n';
    for (const ArrDouble& cp : r.cp)
        row(out, " ", cp.values, kResultCases);
    return out.bytes();
}

QByteArray polar(const ParaStruct& design, const Polar& p)
{
    Text out;
    out << "line length " << p.totalLineLength << " area " << p.ropesArea << " counted " << int(p.linesCounted)
        << '\n';
    // As in results, every array is written at its full kPolarCases length.
    row(out, "alpha", p.aeroAlpha, kPolarCases);
    row(out, "index", p.aeroIndex, kPolarCases);
    row(out, "angle", p.aeroAngle, kPolarCases);
    row(out, "lift area", p.liftArea, kPolarCases);
    row(out, "profile drag area", p.profileDragArea, kPolarCases);
    row(out, "induced drag area", p.inducedDragArea, kPolarCases);
    row(out, "total drag area", p.totalDragArea, kPolarCases);
    row(out, "glide ratio", p.glideRatio, kPolarCases);
    row(out, "moment", p.momentCoeff, kPolarCases);
    row(out, "gama", p.polarGama, kPolarCases);
    row(out, "theta", p.polarTheta, kPolarCases);
    row(out, "q", p.polarQ, kPolarCases);
    row(out, "polar moment", p.polarMoment, kPolarCases);
    row(out, "sigma", p.polarSigma, kPolarCases);
    out << "rows " << qint64(p.rows.size()) << '\n';
    for (const CalageClass& c : p.rows)
        out << "  calage " << c.calage << " alfa " << c.alfa << " gama " << c.gama << " speed " << c.speed << " vx "
            << c.vx << " vy " << c.vy << " \"" << c.ratioText << "\"\n";
    out << "speed polar " << p.polarRowCount << '\n';
    row(out, "vx", p.polarVx, kSpeedSlots);
    row(out, "vy", p.polarVy, kSpeedSlots);

    out << "table\n";
    // Table lines marked best are prefixed "* ", and all others get two spaces so the text columns
    // stay aligned.
    for (const PolarTableLine& line : Polar_Table_Lines(design, p))
        out << (line.best ? "* " : "  ") << line.text << '\n';
    out << "lines note \"" << Polar_Lines_Note(p) << "\"\n";
    out << "best glide row " << Best_Glide_Row(p.rows) << " \"" << Best_Glide_Beyond(p.rows) << "\"\n";
    using namespace polarchart;
    // The six charts are written in this fixed order. A chart that Polar_Chart does not build is
    // written as "none", so later charts keep their place in the dump.
    for (const int kind : {kDrag, kLift, kGlideOverAlpha, kGlideOverCalage, kMoment, kSpeedPolar}) {
        PolarChart chart;
        if (!Polar_Chart(design, p, kind, &chart)) {
            out << "chart " << kind << " none\n";
            continue;
        }
        // The points written are the ones Chart_Points gives for drawing, not the raw x and y
        // arrays.
        const QPolygonF drawn = Chart_Points(chart.mode, chart.count, chart.x, chart.y);
        out << "chart " << kind << " mode " << int(chart.mode) << " \"" << chart.title << "\" \"" << chart.xCaption
            << "\" \"" << chart.yCaption << "\" labels " << chart.sx << ' ' << chart.sy << " grid " << chart.gx << ' '
            << chart.gy << " points " << qint64(drawn.size()) << '\n';
        points(out, drawn);
        // Only a velocity chart has a best point, and it is found on the drawn points.
        if (chart.mode == ChartMode::Velocity)
            out << "best point " << Speed_Polar_Best_Point(drawn) << '\n';
    }
    return out.bytes();
}

} // namespace textdump
