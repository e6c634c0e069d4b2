// Times the solver's LU factorisation beside LAPACK's dgetrf of the system's
// OpenBLAS on the same matrices, on one thread and on two (or the counts
// given, up to the cores this process may run on: start it under taskset to
// choose them), each of the two with the same count. The sizes are those the
// solver meets unless others are given: the default design's systems, the
// smooth model solved by halves and whole (697 and 1394 unknowns) and the
// inflated model (2788 and 5576), and by halves those of the smallest and the
// largest wing of the design's range, 2 and 120 cells (41 and 2460 smooth,
// 164 and 9840 inflated; the last is left out by default, at half a minute
// a run), and of 20 cells (410 smooth, 1640 inflated). Each run factors a
// fresh copy of one random matrix per size, the counts and the two
// factorisations alternating so that a machine that slows down or speeds up
// meets all alike. Each run starts with the library's threads at rest, as
// the solver's one factorisation of a process finds them: after dgetrf they
// go on spinning for a while (OpenBLAS's thread time-out, some 2^28
// cycles), which would take the cores from the run after it.
//
// Prints per size and count the threads the factorisation took, the median
// times and the medians of two ratios taken run by run:
//   speed        dgetrf's time over ours: 1 or more, ours is as fast as
//                dgetrf; 0.8, ours takes 1.25 times as long;
//   against one  ours on one thread over ours on this count: 1 or more,
//                this count is no slower than one thread.
// With --check, whether every count gives the very factors one thread gives.
//
//   bench_factorise [--runs N] [--threads 1,2] [--check] [SIZE ...]

#include "apps/panelsolver/factorise.h"

#include <cblas.h>
#include <lapacke.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace panelsolver;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The rest before each run: longer than the library's threads spin.
constexpr std::chrono::milliseconds kRest{500};

double secondsOf(const std::function<void()>& work)
{
    std::this_thread::sleep_for(kRest);
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<int> countsFrom(const char* text)
{
    std::vector<int> counts;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
        if (std::atoi(item.c_str()) > 0)
            counts.push_back(std::atoi(item.c_str()));
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool check = false;
    std::vector<int> sizes, counts{1, 2};
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc)
            runs = std::max(1, std::atoi(argv[++k]));
        else if (std::strcmp(argv[k], "--threads") == 0 && k + 1 < argc && !countsFrom(argv[k + 1]).empty())
            counts = countsFrom(argv[++k]);
        else if (std::strcmp(argv[k], "--check") == 0)
            check = true;
        else if (std::atoi(argv[k]) > 0)
            sizes.push_back(std::atoi(argv[k]));
        else {
            std::fprintf(stderr, "usage: bench_factorise [--runs N] [--threads 1,2] [--check] [SIZE ...]\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {41, 164, 410, 697, 1394, 1640, 2460, 2788, 5576};
    const int cores = Process_Cores();
    counts.erase(std::remove_if(counts.begin(), counts.end(), [cores](int t) { return t > cores; }), counts.end());
    if (counts.empty())
        counts = {1};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::printf("%d core%s; medians of %d runs, times in ms\n", cores, cores == 1 ? "" : "s", runs);
    std::printf("speed: dgetrf's time over ours (1 or more: ours is as fast as dgetrf or faster)\n");
    std::printf("against one: ours on one thread over ours on this count (1 or more: no slower than one thread)\n");
    std::printf("%8s %7s %6s %10s %10s %7s %12s%s\n", "unknowns", "threads", "took", "ours", "dgetrf", "speed",
                "against one", check ? "  factors" : "");
    const int libraryThreads = openblas_get_num_threads();
    for (const int n : sizes) {
        std::mt19937 random{static_cast<unsigned>(n)};
        std::uniform_real_distribution<double> value(-1, 1);
        std::vector<double> matrix(size_t(n) * n), a;
        for (double& v : matrix)
            v = value(random);
        std::vector<int> pivots(n);
        const size_t c = counts.size();
        std::vector<std::vector<double>> ours(c), theirs(c), speed(c), againstOne(c);
        for (int r = 0; r < runs; ++r) {
            double oneThread = 0;
            for (size_t t = 0; t < c; ++t) {
                a = matrix;
                ours[t].push_back(secondsOf([&] { Factorise_LU(a.data(), n, pivots.data(), counts[t]); }));
                openblas_set_num_threads(counts[t]);
                a = matrix;
                theirs[t].push_back(
                    secondsOf([&] { LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, pivots.data()); }));
                openblas_set_num_threads(libraryThreads);
                speed[t].push_back(theirs[t].back() / ours[t].back());
                if (counts[t] == 1)
                    oneThread = ours[t].back();
                if (oneThread > 0)
                    againstOne[t].push_back(oneThread / ours[t].back());
            }
        }
        std::vector<double> oneFactors;
        std::vector<int> onePivots;
        if (check) {
            oneFactors = matrix;
            onePivots.resize(n);
            Factorise_LU(oneFactors.data(), n, onePivots.data(), 1);
        }
        for (size_t t = 0; t < c; ++t) {
            std::printf("%8d %7d %6d %10.3f %10.3f %7.2f", n, counts[t], Factorise_Threads(n, counts[t]),
                        1e3 * median(ours[t]), 1e3 * median(theirs[t]), median(speed[t]));
            if (!againstOne[t].empty() && counts[t] > 1)
                std::printf(" %12.2f", median(againstOne[t]));
            else
                std::printf(" %12s", "");
            if (check) {
                std::vector<double> factors = matrix;
                std::vector<int> p(n);
                Factorise_LU(factors.data(), n, p.data(), counts[t]);
                const bool same = p == onePivots && std::memcmp(factors.data(), oneFactors.data(), factors.size() * 8) == 0;
                std::printf("  %s", same ? "the same" : "DIFFERENT");
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
