#include "apps/panelsolver/solverinput.h"

#include "aero/apamelines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace panelsolver {

namespace {

const char* const kTooLarge = "is too large: the solver takes coordinates up to 1E75, beyond which the squared "
                              "areas of its panels are not finite numbers";

// The values a node line and a panel line hold, as the main program writes
// them.
constexpr int kNodeValues = apameinput::Values_Before_Words(apameinput::kNodeLine);
constexpr int kQuadValues = apameinput::Values_Before_Words(apameinput::kQuadLine);
constexpr int kTriangleValues = apameinput::Values_Before_Words(apameinput::kTriangleLine);

// Values are split as the format's numbers are written: digits, ".", "-",
// "+" and the exponent letters make up a number, any other character
// separates. The main program writes no exponent; other writers of the
// format write it with "E", "e", "d" or "D", and its reference reader takes
// all four. A line's values end where its words begin (the writer ends node
// and panel lines with "node ID: k" and "panelID: k"): a word is what
// begins with a letter. A letter among or against the values a line must
// hold would otherwise turn "nan" into a separator, and the solver would go
// on with coordinates nobody wrote.
bool isExponentLetter(char c)
{
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    return isDigit(c) || c == '.' || c == '-' || c == '+' || isExponentLetter(c);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A count in words up to twelve ("four"), in digits beyond.
std::string countText(size_t n)
{
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five", "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return n < std::size(words) ? words[n] : std::to_string(n);
}

// The values of text[from..], as text: `count` of them, then the line's
// words or its end. False with the problem when the line holds another
// number of values, a letter comes before `count` of them or touches one,
// or a number is written with a decimal comma (a comma between two digits:
// "0,961940" would otherwise be read as the two values 0 and 961940). With
// `more`, the line may go on with more values (the first values of a line
// that says how many it holds).
bool splitValues(const std::string& text, size_t from, int count, std::vector<std::string>* out,
                 std::string* problem, bool more = false)
{
    out->clear();
    size_t i = from;
    while (!more || static_cast<int>(out->size()) < count) {
        while (i < text.size() && !isNumberChar(text[i]) && !isLetter(text[i])) {
            if (text[i] == ',' && i > from && isDigit(text[i - 1]) && i + 1 < text.size() && isDigit(text[i + 1])) {
                size_t a = i, b = i + 1;
                while (a > from && (isNumberChar(text[a - 1]) || text[a - 1] == ','))
                    --a;
                while (b < text.size() && (isNumberChar(text[b]) || text[b] == ','))
                    ++b;
                *problem = "\"" + text.substr(a, b - a)
                           + "\" is written with a decimal comma; the solver reads numbers with a point";
                return false;
            }
            ++i;
        }
        const bool inValues = static_cast<int>(out->size()) < count;
        // A word (no number begins with a letter, an exponent letter
        // included): the values have ended.
        if (i >= text.size() || isLetter(text[i])) {
            if (inValues && i < text.size()) {
                *problem = "a value is not a number";
                return false;
            }
            break;
        }
        const size_t start = i;
        while (i < text.size() && isNumberChar(text[i]))
            ++i;
        if (inValues && i < text.size() && isLetter(text[i])) {
            *problem = "a value is not a number";
            return false;
        }
        while (i < text.size() && (isNumberChar(text[i]) || isLetter(text[i])))
            ++i;
        out->push_back(text.substr(start, i - start));
    }
    if (static_cast<int>(out->size()) < count) {
        *problem = "expected " + std::to_string(count) + " values, found " + std::to_string(out->size());
        return false;
    }
    if (static_cast<int>(out->size()) > count) {
        *problem = "the line holds " + countText(out->size()) + " values where " + countText(count)
                   + (count == 1 ? " is" : " are") + " read";
        return false;
    }
    return true;
}

// The conversions ignore the process locale: the solver library also runs
// inside programs that set one.
bool toReal(std::string s, double* v)
{
    // from_chars knows "e" and "E" only.
    std::replace_if(s.begin(), s.end(), isExponentLetter, 'e');
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-'))
            return false;
    }
    const auto r = std::from_chars(first, last, *v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(*v);
}

bool toInteger(const std::string& s, long long* v)
{
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-'))
            return false;
    }
    const auto r = std::from_chars(first, last, *v);
    return r.ec == std::errc() && r.ptr == last;
}

// The lines of the text with their numbers (from 1): ended by a line feed,
// a carriage return and a line feed, or a carriage return alone (as old Mac
// files end them, and as the airfoil reader takes them).
class Lines
{
public:
    explicit Lines(const std::string& text) : size_(text.size())
    {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            lines_.push_back(text.substr(start, end - start));
            start = end;
            if (start < text.size() && text[start++] == '\r' && start < text.size() && text[start] == '\n')
                ++start;
            ends_.push_back(start);
        }
    }

    // The next line that holds something other than blanks or a comment.
    bool nextData(std::string* line, int* number)
    {
        while (next_ < lines_.size()) {
            const std::string& l = lines_[next_++];
            const size_t first = l.find_first_not_of(" \t\v\f");
            if (first == std::string::npos || l[first] == '#')
                continue;
            *line = l;
            *number = static_cast<int>(next_);
            return true;
        }
        return false;
    }

    // The bytes of the text after the lines read so far.
    size_t bytesLeft() const { return next_ == 0 ? size_ : size_ - ends_[next_ - 1]; }

private:
    std::vector<std::string> lines_;
    std::vector<size_t> ends_; // where each line ends, its line feed included
    size_t next_ = 0;
    size_t size_;
};

class Parser
{
public:
    Parser(const std::string& text, SolverInput* in);

    bool run(std::string* why);
    // The line node k (from 0) was read from, counted from 1.
    int nodeLine(size_t k) const { return nodeLines_[k]; }
    // The line panel k (from 0) was read from.
    int panelLine(size_t k) const { return panelLines_[k]; }

private:
    // The keywords that hold one value on their own line.
    struct Scalar {
        const char* key;
        double* real;
        int* integer;
    };

    bool fail(const std::string& problem)
    {
        *why_ = "line " + std::to_string(lineNo_) + ": " + problem;
        return false;
    }
    bool isKeyword(const std::string& word) const;
    bool reals(const std::string& text, size_t from, int count, double* out, const char* what);
    bool integers(const std::string& text, size_t from, int count, long long* out, const char* what,
                  bool more = false);
    bool count(const std::string& text, size_t from, const char* keyword, int valuesEach, const char* items,
               int* n);
    bool dataLine(std::string* line, const std::string& missing);
    bool listLine(std::string* line, const std::string& missing);
    bool caseList(const std::string& line, size_t from);
    bool origin(const std::string& line, size_t from);
    bool nodeList(const std::string& line, size_t from);
    bool panelList(const std::string& line, size_t from);

    Lines lines_;
    SolverInput* in_;
    int results_ = 1;
    std::vector<Scalar> scalars_;
    std::string* why_ = nullptr;
    int lineNo_ = 0;
    std::vector<int> nodeLines_;
    std::vector<int> panelLines_;
    std::vector<std::string> fields_;
    std::string problem_;
};

Parser::Parser(const std::string& text, SolverInput* in)
    : lines_(text),
      in_(in),
      scalars_{{"AIRSPEED", &in->airspeed, nullptr}, {"DENSITY", &in->density, nullptr},
               {"PRESSURE", &in->pressure, nullptr}, {"MACH", &in->mach, nullptr},
               {"WINGSPAN", &in->span, nullptr},     {"MAC", &in->mac, nullptr},
               {"SURFACE", &in->surface, nullptr},   {"ERROR", &in->error, nullptr},
               {"COLLDIST", &in->collDist, nullptr}, {"FARFIELD", &in->farField, nullptr},
               {"METHOD", nullptr, &in->method},     {"COLLCALC", nullptr, &in->collCalc},
               {"VELORDER", nullptr, &in->velOrder}, {"RESULTS", nullptr, &results_}}
{
}

// The first word of a line.
std::string firstWord(const std::string& line, size_t* end = nullptr)
{
    const size_t start = std::min(line.find_first_not_of(" \t\v\f"), line.size());
    size_t stop = line.find_first_of(" \t\v\f", start);
    if (stop == std::string::npos)
        stop = line.size();
    if (end)
        *end = stop;
    return line.substr(start, stop - start);
}

bool Parser::isKeyword(const std::string& word) const
{
    for (const char* list : {"CASE_NUM", "ORIGIN", "NODES", "PANELS"})
        if (word == list)
            return true;
    return std::any_of(scalars_.begin(), scalars_.end(), [&word](const Scalar& s) { return word == s.key; });
}

bool Parser::reals(const std::string& text, size_t from, int n, double* out, const char* what)
{
    if (!splitValues(text, from, n, &fields_, &problem_))
        return fail(std::string(what) + ": " + problem_);
    for (int k = 0; k < n; ++k)
        if (!toReal(fields_[k], &out[k]))
            return fail(std::string(what) + ": \"" + fields_[k] + "\" is not a finite number");
    return true;
}

bool Parser::integers(const std::string& text, size_t from, int n, long long* out, const char* what, bool more)
{
    if (!splitValues(text, from, n, &fields_, &problem_, more))
        return fail(std::string(what) + ": " + problem_);
    for (int k = 0; k < n; ++k) {
        if (toInteger(fields_[k], &out[k]))
            continue;
        // "6.93E2" is a whole number, but the format writes counts and
        // numbers of nodes and panels with digits alone.
        double v = 0;
        const bool whole = toReal(fields_[k], &v) && v == std::floor(v);
        return fail(std::string(what) + ": \"" + fields_[k] + "\" is not " + (whole ? "written as " : "")
                    + "a whole number");
    }
    return true;
}

// The count after a list's keyword. No list is longer than the rest of the
// file can hold: each value takes a character and a blank or a line feed
// after it, so that a count the file cannot fill is refused before any list
// is made for it.
bool Parser::count(const std::string& text, size_t from, const char* keyword, int valuesEach, const char* items,
                   int* n)
{
    long long v = 0;
    if (!integers(text, from, 1, &v, keyword))
        return false;
    if (v < 0 || v > INT_MAX / 4)
        return fail(std::string(keyword) + " " + std::to_string(v) + " is out of range");
    const size_t left = lines_.bytesLeft();
    if (v > 0 && static_cast<unsigned long long>(2 * v * valuesEach - 1) > left)
        return fail(std::string(keyword) + " " + std::to_string(v) + ": the rest of the file (" + std::to_string(left)
                    + " bytes) cannot hold that many " + items);
    *n = static_cast<int>(v);
    return true;
}

bool Parser::dataLine(std::string* line, const std::string& missing)
{
    if (!lines_.nextData(line, &lineNo_)) {
        *why_ = "the file ends " + missing;
        return false;
    }
    return true;
}

// The next line of a list, which ends where the file ends or a keyword
// begins a line: a node line read from the panel list's keyword would tell
// only that a value is not a number.
bool Parser::listLine(std::string* line, const std::string& missing)
{
    if (!dataLine(line, missing))
        return false;
    const std::string word = firstWord(*line);
    if (isKeyword(word))
        return fail("the list ends " + missing + ": " + word + " begins there");
    return true;
}

bool Parser::caseList(const std::string& line, size_t from)
{
    int n = 0;
    if (!count(line, from, "CASE_NUM", 2, "cases", &n))
        return false;
    if (n < 1)
        return fail("CASE_NUM must be at least 1");
    std::string l;
    for (std::vector<double>* list : {&in_->alpha, &in_->beta}) {
        const bool isAlpha = list == &in_->alpha;
        if (!listLine(&l, isAlpha ? "before the angles of attack" : "before the sideslip angles"))
            return false;
        list->assign(n, 0.0);
        if (!reals(l, 0, n, list->data(), isAlpha ? "angles of attack" : "sideslip angles"))
            return false;
    }
    return true;
}

// "ORIGIN *" puts the point on the next line.
bool Parser::origin(const std::string& line, size_t from)
{
    std::string at = line;
    if (line.find_first_of("0123456789", from) == std::string::npos) {
        if (!listLine(&at, "before the reference point"))
            return false;
        from = 0;
    }
    double r[3];
    if (!reals(at, from, 3, r, "reference point"))
        return false;
    in_->origin = Vec3(r[0], r[1], r[2]);
    return true;
}

bool Parser::nodeList(const std::string& line, size_t from)
{
    int n = 0;
    if (!count(line, from, "NODES", kNodeValues, "nodes", &n))
        return false;
    // The count is not trusted for memory beyond what the file can hold:
    // the list grows with the lines actually there.
    in_->nodes.clear();
    nodeLines_.clear();
    std::string l;
    double xyz[kNodeValues];
    for (int k = 0; k < n; ++k) {
        if (!listLine(&l, "after " + std::to_string(k) + " of " + std::to_string(n) + " nodes"))
            return false;
        if (!reals(l, 0, kNodeValues, xyz, "node coordinates"))
            return false;
        for (int c = 0; c < kNodeValues; ++c)
            if (!Coordinate_In_Range(xyz[c]))
                return fail("node coordinates: \"" + fields_[c] + "\" " + kTooLarge);
        in_->nodes.emplace_back(xyz[0], xyz[1], xyz[2]);
        nodeLines_.push_back(lineNo_);
    }
    return true;
}

bool Parser::panelList(const std::string& line, size_t from)
{
    int n = 0;
    if (!count(line, from, "PANELS", std::min(kQuadValues, kTriangleValues), "panels", &n))
        return false;
    in_->panels.clear();
    panelLines_.clear();
    std::string l;
    long long v[std::max(kQuadValues, kTriangleValues)];
    for (int k = 0; k < n; ++k) {
        if (!listLine(&l, "after " + std::to_string(k) + " of " + std::to_string(n) + " panels"))
            return false;
        if (!integers(l, 0, 1, v, "panel type", true))
            return false;
        InputPanel p;
        if (v[0] != kSurfaceQuad && v[0] != kSurfaceTriangle && v[0] != kWakeQuad)
            return fail("panel " + std::to_string(k + 1) + " has the unknown type " + std::to_string(v[0]));
        p.type = static_cast<int>(v[0]);
        const int corners = p.cornerCount();
        static_assert(kQuadValues == 1 + 2 * 4 && kTriangleValues == 1 + 2 * 3,
                      "a panel line holds its type, its corners and its neighbours");
        if (!integers(l, 0, corners == 4 ? kQuadValues : kTriangleValues, v, "panel"))
            return false;
        for (int c = 0; c < corners; ++c) {
            const long long node = v[1 + c];
            const long long nb = v[1 + corners + c];
            if (node < INT_MIN || node > INT_MAX || nb < INT_MIN || nb > INT_MAX)
                return fail("panel " + std::to_string(k + 1) + ": a number is out of range");
            p.nodes[c] = static_cast<int>(node);
            p.neighbours[c] = static_cast<int>(nb);
        }
        in_->panels.push_back(p);
        panelLines_.push_back(lineNo_);
    }
    return true;
}

bool Parser::run(std::string* why)
{
    why_ = why;
    std::set<std::string> seen;
    std::string line;
    while (lines_.nextData(&line, &lineNo_)) {
        size_t end = 0;
        const std::string key = firstWord(line, &end);
        bool ok = true;
        if (key == "CASE_NUM") {
            ok = caseList(line, end);
        } else if (key == "ORIGIN") {
            ok = origin(line, end);
        } else if (key == "NODES") {
            ok = nodeList(line, end);
        } else if (key == "PANELS") {
            ok = panelList(line, end);
        } else {
            // Other lines (the title, "VERSION", the line of result kinds
            // after "RESULTS") carry nothing the solver needs.
            const auto it = std::find_if(scalars_.begin(), scalars_.end(),
                                         [&key](const Scalar& k) { return key == k.key; });
            if (it == scalars_.end())
                continue;
            long long v = 0;
            ok = it->real ? reals(line, end, 1, it->real, it->key) : integers(line, end, 1, &v, it->key);
            if (it->integer)
                *it->integer = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        }
        if (!ok)
            return false;
        seen.insert(key);
    }
    // The result file always holds what the main program reads; the kinds
    // of results listed after "RESULTS" do not change it.
    in_->writeResults = results_ != 0;
    for (const char* key : {"AIRSPEED", "CASE_NUM", "WINGSPAN", "MAC", "SURFACE", "NODES", "PANELS"})
        if (!seen.count(key)) {
            *why = std::string("no ") + key + " in the file (is it complete?)";
            return false;
        }
    return true;
}

double area2(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    return norm(cross(c - a, d - b)); // twice the area of a quadrilateral
}

// Where a quadrilateral's corners, listed in `corner` order, are crossed (a
// bow tie: two of its corners listed in each other's place): the first of
// the two opposite sides that cross each other (0: the first and the third
// side, 1: the second and the fourth), or -1. Four corners make three
// quadrilaterals, as they are taken round; of four corners round a flat
// panel the one that is no bow tie has the largest area, whose plane the
// sides are judged across. A bow tie's two halves turn opposite ways, so
// that it spans less than the panel: a panel whose opposite sides run
// alongside each other, r the ratio of their lengths, spans (1 - r) / (1 +
// r) of itself listed crossed, nothing where they are as long, a third
// where one is half the other. A warped panel may cross as seen across that
// plane while spanning nearly what the largest does: the program's own
// coarse meshes have panels whose two corners at one end lie close
// together, spanning 0.8 of the largest and more at two cells. So a
// crossing counts where the corners as listed span at most half the area
// of the largest; a panel nearly a triangle listed crossed spans nearly as
// much as listed right, and passes. Sides that only touch do not cross, and
// corners that span no area (below `least`, twice an area) are none.
int crossedSides(const Vec3 (&corner)[4], double least)
{
    const Vec3 &a = corner[0], &b = corner[1], &c = corner[2], &d = corner[3];
    const Vec3 listed = cross(c - a, d - b);
    Vec3 normal = listed;
    for (const Vec3& other : {cross(d - a, c - b), cross(b - a, d - c)})
        if (dot(other, other) > dot(normal, normal))
            normal = other;
    if (!(norm(normal) > least) || norm(listed) > norm(normal) / 2)
        return -1;
    // Which way p, q, r turn, seen along the normal.
    const auto turn = [&normal](const Vec3& p, const Vec3& q, const Vec3& r) {
        return dot(normal, cross(q - p, r - p));
    };
    // Whether the side from p to q crosses the side from r to s.
    const auto crosses = [&turn](const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s) {
        return turn(p, q, r) * turn(p, q, s) < 0 && turn(r, s, p) * turn(r, s, q) < 0;
    };
    if (crosses(a, b, c, d))
        return 0;
    if (crosses(b, c, d, a))
        return 1;
    return -1;
}

} // namespace

bool Coordinate_In_Range(double v)
{
    return std::fabs(v) <= kLargestCoordinate;
}

namespace {

// How finely the solver tells lengths apart, as a share of the surface's
// size: a panel narrower than that has no area; a node farther from the
// surface's middle than its size over this lies outside it (such a node
// would make every other panel seem to have none).
constexpr double kResolution = 1e-6;

// The middle of the surface and its size, as the bulk of its nodes (those
// of the surface panels) gives them: the middle coordinate of each axis,
// and twice the distance from that point within which half of the nodes
// lie. A node written far off moves neither.
struct Bulk {
    Vec3 middle;
    double size = 0;
};

Bulk bulkOf(const std::vector<Vec3>& points)
{
    Bulk bulk;
    if (points.empty())
        return bulk;
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    std::vector<double> x, y, z;
    for (const Vec3& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    bulk.middle = Vec3(median(x), median(y), median(z));
    std::vector<double> distance;
    for (const Vec3& p : points)
        distance.push_back(norm(p - bulk.middle));
    bulk.size = 2 * median(distance);
    return bulk;
}

std::string shortNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

// Signed volume the panels of `component` enclose about their middle, each
// taken the way `way` says it faces (1: against its corner order), or
// reversed throughout with `reversed`. Positive where they face out.
double enclosedVolume(const SolverInput& in, const std::vector<int>& component, const std::vector<signed char>& way)
{
    Vec3 middle;
    int corners = 0;
    for (const int k : component)
        for (int c = 0; c < in.panels[k].cornerCount(); ++c, ++corners)
            middle += in.nodes[in.panels[k].nodes[c] - 1];
    middle = middle / std::max(corners, 1);
    double volume = 0;
    for (const int k : component) {
        const InputPanel& p = in.panels[k];
        const auto corner = [&](int c) { return in.nodes[p.nodes[c] - 1] - middle; };
        double v = 0;
        for (int c = 1; c + 1 < p.cornerCount(); ++c)
            v += dot(corner(0), cross(corner(c), corner(c + 1)));
        volume += way[k] ? -v : v;
    }
    return volume / 6;
}

} // namespace

std::vector<int> Turned_Panels(const SolverInput& in)
{
    const int count = static_cast<int>(in.panels.size());
    // Nodes written at the same place are one corner: a converted mesh may
    // give the upper and the lower surface trailing-edge nodes of their own.
    struct PlaceHash {
        size_t operator()(const std::array<double, 3>& p) const
        {
            const std::hash<double> h;
            return h(p[0]) * 73856093ULL ^ h(p[1]) * 19349663ULL ^ h(p[2]) * 83492791ULL;
        }
    };
    std::unordered_map<std::array<double, 3>, int, PlaceHash> nodeAt;
    nodeAt.reserve(in.nodes.size());
    std::vector<int> same(in.nodes.size());
    for (size_t k = 0; k < in.nodes.size(); ++k) {
        const Vec3& p = in.nodes[k];
        // + 0.0: -0 and 0 are one place.
        same[k] = nodeAt.emplace(std::array<double, 3>{p.x + 0.0, p.y + 0.0, p.z + 0.0}, static_cast<int>(k))
                      .first->second;
    }

    // The surface panels on each edge, and which way each runs along it.
    // Wake panels are no part of the surface: a wake shares the trailing
    // edge with the upper and lower panels, which meet there as anywhere
    // else.
    struct Side {
        int panel;
        bool forward; // from the lower node number to the higher
    };
    struct Edge {
        Side sides[2];
        int uses = 0;
    };
    std::unordered_map<unsigned long long, Edge> edges;
    edges.reserve(4 * in.panels.size());
    for (int k = 0; k < count; ++k) {
        const InputPanel& p = in.panels[k];
        if (p.isWake())
            continue;
        for (int c = 0; c < p.cornerCount(); ++c) {
            const int a = same[p.nodes[c] - 1], b = same[p.nodes[(c + 1) % p.cornerCount()] - 1];
            if (a == b)
                continue;
            const auto key =
                static_cast<unsigned long long>(std::min(a, b)) << 32 | static_cast<unsigned>(std::max(a, b));
            Edge& e = edges[key];
            if (e.uses < 2)
                e.sides[e.uses] = {k, a < b};
            ++e.uses;
        }
    }

    // Two panels that face the same way run along the edge they share in
    // opposite directions. An edge of three or more panels says nothing of
    // which of them belong together.
    struct Link {
        int panel;
        bool turned; // the two face opposite ways
    };
    std::vector<std::vector<Link>> links(count);
    for (const auto& [key, e] : edges) {
        if (e.uses != 2 || e.sides[0].panel == e.sides[1].panel)
            continue;
        const bool turned = e.sides[0].forward == e.sides[1].forward;
        links[e.sides[0].panel].push_back({e.sides[1].panel, turned});
        links[e.sides[1].panel].push_back({e.sides[0].panel, turned});
    }

    // Each connected piece of the surface splits into the panels that face
    // as its first one does and those that face the other way; the fewer are
    // the turned ones (on a tie, those that face into what the piece
    // encloses). A piece whose edges contradict each other (a surface with
    // no inside and outside) is not judged: which of its panels is wrong
    // the mesh does not say.
    std::vector<signed char> way(count, -1);
    std::vector<int> turned, piece;
    for (int start = 0; start < count; ++start) {
        if (in.panels[start].isWake() || way[start] >= 0)
            continue;
        piece.assign(1, start);
        way[start] = 0;
        bool consistent = true;
        int against = 0;
        for (size_t q = 0; q < piece.size(); ++q) {
            const int k = piece[q];
            for (const Link& l : links[k]) {
                const signed char w = static_cast<signed char>(way[k] ^ (l.turned ? 1 : 0));
                if (way[l.panel] < 0) {
                    way[l.panel] = w;
                    against += w;
                    piece.push_back(l.panel);
                } else if (way[l.panel] != w) {
                    consistent = false;
                }
            }
        }
        const int along = static_cast<int>(piece.size()) - against;
        if (!consistent || against == 0)
            continue;
        const signed char wrong = against < along   ? 1
                                  : along < against ? 0
                                  : enclosedVolume(in, piece, way) > 0 ? 1 : 0;
        for (const int k : piece)
            if (way[k] == wrong)
                turned.push_back(k);
    }
    std::sort(turned.begin(), turned.end());
    return turned;
}

namespace {

// Check_Solver_Input, with the node or the panel a refusal is about (from
// 0), or -1.
bool checkInput(const SolverInput& in, std::string* why, int* node, int* panel)
{
    *node = -1;
    *panel = -1;
    auto fail = [why](const std::string& problem) {
        *why = problem;
        return false;
    };
    if (in.method != 0)
        return fail("METHOD " + std::to_string(in.method) + " is not supported (only 0, constant source/doublet)");
    if (in.mach != 0)
        return fail("MACH must be 0: no compressibility correction is supported");
    if (in.velOrder < 0 || in.velOrder > 2)
        return fail("VELORDER must be 0, 1 or 2");
    if (!(in.airspeed > 0))
        return fail("AIRSPEED must be positive");
    if (!(in.density > 0))
        return fail("DENSITY must be positive");
    if (!(in.span > 0) || !(in.mac > 0) || !(in.surface > 0))
        return fail("WINGSPAN, MAC and SURFACE must be positive");
    if (!(in.farField >= 1))
        return fail("FARFIELD must be at least 1");
    if (!(in.collDist >= 0))
        return fail("COLLDIST must not be negative");
    if (in.alpha.empty() || in.alpha.size() != in.beta.size())
        return fail("the case list is empty");

    const int nodeCount = static_cast<int>(in.nodes.size());
    const int panelCount = static_cast<int>(in.panels.size());
    for (const Vec3& p : in.nodes) {
        *node = static_cast<int>(&p - in.nodes.data());
        if (!isFinite(p))
            return fail("node " + std::to_string(*node + 1) + ": a coordinate is not a finite number");
        if (!Coordinate_In_Range(p.x) || !Coordinate_In_Range(p.y) || !Coordinate_In_Range(p.z))
            return fail("node " + std::to_string(*node + 1) + ": a coordinate " + kTooLarge);
    }
    *node = -1;

    std::vector<char> onSurface(in.nodes.size(), 0);
    for (int k = 0; k < panelCount; ++k) {
        const InputPanel& p = in.panels[k];
        const std::string name = "panel " + std::to_string(k + 1);
        const int corners = p.cornerCount();
        *panel = k;
        for (int c = 0; c < corners; ++c) {
            if (p.nodes[c] < 1 || p.nodes[c] > nodeCount)
                return fail(name + " names node " + std::to_string(p.nodes[c]) + ", which does not exist");
            if (p.neighbours[c] < 0 || p.neighbours[c] > panelCount)
                return fail(name + " names neighbour " + std::to_string(p.neighbours[c])
                            + ", which does not exist");
            if (!p.isWake())
                onSurface[p.nodes[c] - 1] = 1;
        }
    }
    *panel = -1;

    // Each panel covers its own piece of the surface: a panel listed twice
    // (its line written over another's, or once more) counts a piece twice
    // and gives the solver two equal equations. Whether another panel is
    // missing for it the file does not say.
    std::map<std::array<int, 4>, int> panelOf;
    for (int k = 0; k < panelCount; ++k) {
        const InputPanel& p = in.panels[k];
        std::array<int, 4> corners = {0, 0, 0, 0};
        std::copy(p.nodes, p.nodes + p.cornerCount(), corners.begin());
        std::sort(corners.begin(), corners.begin() + p.cornerCount());
        const auto [at, added] = panelOf.emplace(corners, k);
        *panel = k;
        if (!added)
            return fail("panels " + std::to_string(at->second + 1) + " and " + std::to_string(k + 1)
                        + " have the same nodes: the file lists one panel twice");
    }
    *panel = -1;

    // Areas are judged against the size of the surface, so that the test
    // does not depend on the unit of length; the size is its bulk's, so
    // that a node written far off is told as that, not as every other
    // panel seeming to have no area. The wakes' far nodes may lie anywhere:
    // the solver carries each wake from its trailing edge.
    std::vector<Vec3> surface;
    for (int k = 0; k < nodeCount; ++k)
        if (onSurface[k])
            surface.push_back(in.nodes[k]);
    const Bulk bulk = bulkOf(surface);
    for (int k = 0; k < nodeCount; ++k) {
        const double distance = norm(in.nodes[k] - bulk.middle);
        if (onSurface[k] && distance * kResolution > bulk.size) {
            *node = k;
            return fail("node " + std::to_string(k + 1) + " lies far outside the wing's surface: "
                        + shortNumber(distance) + " from its middle, where half of the surface's nodes lie within "
                        + shortNumber(bulk.size / 2));
        }
    }
    const double minArea2 = kResolution * kResolution * bulk.size * bulk.size;

    int surfaceCount = 0;
    for (int k = 0; k < panelCount; ++k) {
        const InputPanel& p = in.panels[k];
        const std::string name = "panel " + std::to_string(k + 1);
        const Vec3& a = in.nodes[p.nodes[0] - 1];
        const Vec3& b = in.nodes[p.nodes[1] - 1];
        const Vec3& c = in.nodes[p.nodes[2] - 1];
        const Vec3& d = p.cornerCount() == 4 ? in.nodes[p.nodes[3] - 1] : a;
        *panel = k;
        if (!p.isWake()) {
            // A quadrilateral listed as a bow tie may look like one without
            // area (its two halves turn opposite ways): it is told as what
            // it is, and so is one whose halves differ in size, which would
            // be solved as a panel nobody drew.
            if (const int side = p.cornerCount() == 4 ? crossedSides({a, b, c, d}, minArea2) : -1; side >= 0) {
                const auto from = [&p](int c) {
                    return "from node " + std::to_string(p.nodes[c % 4]) + " to node "
                           + std::to_string(p.nodes[(c + 1) % 4]);
                };
                return fail(name + " has its corners crossed: its side " + from(side) + " crosses its side "
                            + from(side + 2) + ", as where two corners are listed in each other's place");
            }
            if (!(area2(a, b, c, d) > minArea2))
                return fail(name + " has no area");
            ++surfaceCount;
            continue;
        }
        // The solver carries a wake from its trailing-edge segment, the edge
        // it shares with the surface panels it leaves, straight downstream:
        // its far nodes may lie anywhere behind it, but the segment must lie
        // across the flow. A wake drawn forward would be carried backward
        // all the same, and solved as a mesh nobody wrote.
        const int up = p.neighbours[0], low = p.neighbours[1];
        if (up < 1 || low < 1 || up == low || in.panels[up - 1].isWake() || in.panels[low - 1].isWake())
            return fail("wake " + name + " does not name the two surface panels it leaves");
        const int edge = Wake_Edge_Corner(in, p);
        if (edge < 0)
            return fail("wake " + name + " shares no edge with the surface panels it names (" + std::to_string(up)
                        + " and " + std::to_string(low) + ")");
        const auto corner = [&](int c) { return in.nodes[p.nodes[(edge + c) % 4] - 1]; };
        if (!(norm(cross(corner(1) - corner(0), Vec3(1, 0, 0))) > kResolution * bulk.size))
            return fail("wake " + name + " leaves no trailing edge across the flow");
        const double behind = ((corner(2) + corner(3)) - (corner(0) + corner(1))).x / 2;
        if (behind < -kResolution * bulk.size)
            return fail("wake " + name + " runs upstream: its far end lies " + shortNumber(-behind)
                        + " ahead of its trailing edge");
        if (!(behind > kResolution * bulk.size))
            return fail("wake " + name + " does not run downstream: its far end lies no farther aft than its "
                                         "trailing edge");
    }
    *panel = -1;
    if (surfaceCount == 0)
        return fail("the mesh has no surface panels");

    // A panel listed the other way round has its normal into the wing:
    // solved as written, its pressure pulls the wrong way and the wing's
    // lift comes out short with nothing to show for it. A mesh whose
    // panels all face inward is consistent and is solved turned.
    const std::vector<int> turned = Turned_Panels(in);
    if (!turned.empty()) {
        *panel = turned.front();
        std::string problem = "panel " + std::to_string(turned.front() + 1)
                              + " faces the other way from its neighbours: its corners are listed the other way round";
        if (turned.size() == 2)
            problem += ", and so are those of panel " + std::to_string(turned.back() + 1);
        else if (turned.size() > 2)
            problem += ", and so are those of " + countText(turned.size() - 1) + " more panels up to panel "
                       + std::to_string(turned.back() + 1);
        return fail(problem);
    }
    return true;
}

} // namespace

int Wake_Edge_Corner(const SolverInput& in, const InputPanel& wake)
{
    // A writer may give the wake trailing-edge nodes of its own, at the
    // places of the surface's.
    const auto onSurface = [&](int node) {
        for (const int side : {wake.neighbours[0], wake.neighbours[1]}) {
            const InputPanel& s = in.panels[side - 1];
            for (int c = 0; c < s.cornerCount(); ++c) {
                const Vec3 &p = in.nodes[s.nodes[c] - 1], &q = in.nodes[node - 1];
                if (s.nodes[c] == node || (p.x == q.x && p.y == q.y && p.z == q.z))
                    return true;
            }
        }
        return false;
    };
    for (int c = 0; c < 4; ++c) {
        const int a = wake.nodes[c], b = wake.nodes[(c + 1) % 4];
        if (a != b && onSurface(a) && onSurface(b))
            return c;
    }
    return -1;
}

bool Check_Solver_Input(const SolverInput& in, std::string* why)
{
    int node = -1, panel = -1;
    return checkInput(in, why, &node, &panel);
}

bool Parse_Solver_Input(const std::string& text, SolverInput* in, std::string* why)
{
    *in = SolverInput();
    Parser parser(text, in);
    if (!parser.run(why))
        return false;
    int node = -1, panel = -1;
    if (checkInput(*in, why, &node, &panel))
        return true;
    // What is wrong with a node or a panel is told at its line.
    if (node >= 0)
        *why = "line " + std::to_string(parser.nodeLine(node)) + ": " + *why;
    else if (panel >= 0)
        *why = "line " + std::to_string(parser.panelLine(panel)) + ": " + *why;
    return false;
}

bool Read_Solver_Input(const std::string& path, SolverInput* in, std::string* why)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *why = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        *why = "cannot read " + path;
        return false;
    }
    return Parse_Solver_Input(text.str(), in, why);
}

} // namespace panelsolver
