#pragma once

// The lines of the solver's input "wings.inp" that hold a node or a panel,
// as the main program writes them (aero/apameinput.h) and the solver reads
// them (apps/panelsolver/solverinput.cpp): one description for both. The
// values come first; the words after them ("node ID: k", "panelID: k") only
// number the line. Plain C++, so that the solver, which uses no Qt, reads it
// too. Patterns hold %1 .. %10 where the numbers go.

namespace apameinput {

inline constexpr const char* kNodeLine = " %1   %2   %3      node ID: %4 ";
inline constexpr const char* kQuadLine = " %1    %2    %3    %4    %5    %6    %7    %8   %9  panelID: %10 ";
inline constexpr const char* kTriangleLine = " %1    %2    %3    %4    %5    %6    %7      panelID: %8 ";

// The values a line of the pattern holds before its first word: the
// placeholders before the first letter.
constexpr int Values_Before_Words(const char* pattern)
{
    int values = 0;
    for (const char* c = pattern; *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))
            break;
        if (*c == '%')
            ++values;
    }
    return values;
}

// A node line holds x, y and z; a quadrilateral its type, four corners and
// four neighbours; a triangle its type, three corners and three neighbours.
static_assert(Values_Before_Words(kNodeLine) == 3);
static_assert(Values_Before_Words(kQuadLine) == 9);
static_assert(Values_Before_Words(kTriangleLine) == 7);

} // namespace apameinput
