// Times the solver's LU factorisation beside LAPACK's dgetrf of the system's
// OpenBLAS on the same matrices, on the cores this process may run on (start
// it under taskset to choose them): the factorisation with one thread for
// each core, dgetrf with as many threads as OpenBLAS takes for itself (it
// counts the same cores). The sizes are those of the default design's
// systems unless others are given: the smooth model solved by halves and
// whole (697 and 1394 unknowns) and the inflated model (2788 and 5576).
// Each run factors a fresh copy of one random matrix per size, the two
// alternating so that a machine that slows down or speeds up meets both
// alike. Each run starts with the library's threads at rest, as the solver's
// one factorisation of a process finds them: after dgetrf they go on
// spinning for a while (OpenBLAS's thread time-out, some 2^28 cycles),
// which would take the cores from the run after it. Prints per size the median time of each, the median of the ratios
// run by run (dgetrf's time over ours: 1 or more, ours is as fast), and with
// --check whether one thread gives the very factors all of them give.
//
//   bench_factorise [--runs N] [--check] [SIZE ...]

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

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool check = false;
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc)
            runs = std::max(1, std::atoi(argv[++k]));
        else if (std::strcmp(argv[k], "--check") == 0)
            check = true;
        else if (std::atoi(argv[k]) > 0)
            sizes.push_back(std::atoi(argv[k]));
        else {
            std::fprintf(stderr, "usage: bench_factorise [--runs N] [--check] [SIZE ...]\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {697, 1394, 2788, 5576};
    const int threads = Process_Cores();
    std::printf("%d core%s: the factorisation with %d thread%s, dgetrf with %d; medians of %d runs, times in s\n",
                threads, threads == 1 ? "" : "s", threads, threads == 1 ? "" : "s", openblas_get_num_threads(),
                runs);
    std::printf("%8s %10s %10s %14s%s\n", "unknowns", "ours", "dgetrf", "dgetrf / ours", check ? "   1 thread" : "");
    for (const int n : sizes) {
        std::mt19937 random{static_cast<unsigned>(n)};
        std::uniform_real_distribution<double> value(-1, 1);
        std::vector<double> matrix(size_t(n) * n), a;
        for (double& v : matrix)
            v = value(random);
        std::vector<int> pivots(n);
        std::vector<double> ours, theirs, ratio;
        for (int r = 0; r < runs; ++r) {
            a = matrix;
            ours.push_back(secondsOf([&] { Factorise_LU(a.data(), n, pivots.data(), threads); }));
            a = matrix;
            theirs.push_back(secondsOf([&] { LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, pivots.data()); }));
            ratio.push_back(theirs.back() / ours.back());
        }
        std::printf("%8d %10.3f %10.3f %14.2f", n, median(ours), median(theirs), median(ratio));
        if (check) {
            std::vector<double> one = matrix, all = matrix;
            std::vector<int> onePivots(n), allPivots(n);
            Factorise_LU(one.data(), n, onePivots.data(), 1);
            Factorise_LU(all.data(), n, allPivots.data(), threads);
            const bool same = onePivots == allPivots && std::memcmp(one.data(), all.data(), one.size() * 8) == 0;
            std::printf("   %s", same ? "the same" : "DIFFERENT");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
