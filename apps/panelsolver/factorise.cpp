#include "apps/panelsolver/factorise.h"

#include <cblas.h>
#include <lapacke.h>
#include <omp.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace panelsolver {

// At most kWidestBlock, wide enough that the product of two blocks runs near
// the speed of a plain matrix product (the packing of its two operands is a
// small share of it); at least kNarrowestBlock; in between, a multiple of it
// narrow enough that the system has some kBlockColumns block columns: the
// first block column, the heaviest and factored by one thread, is then a
// fair step of the whole, and the blocks of each update are many more than
// the cores.
constexpr int kNarrowestBlock = 64;
constexpr int kWidestBlock = 256;
constexpr int kBlockColumns = 10;

int Block_Width(int n)
{
    return std::clamp(n / kBlockColumns / kNarrowestBlock * kNarrowestBlock, kNarrowestBlock, kWidestBlock);
}

namespace {

// The matrix as a grid of square blocks, the last row and column of
// blocks narrower.
struct Blocks {
    double* a;
    int n;
    int block = Block_Width(n);

    int count() const { return (n + block - 1) / block; }
    int start(int b) const { return b * block; }
    int width(int b) const { return std::min(block, n - b * block); }
    double* at(int row, int col) const { return a + static_cast<size_t>(col) * n + row; }
};

// Block column b from its diagonal down: L of the column and U of its
// diagonal block, with the row interchanges counted from the matrix's first
// row. One thread: split over several, the narrow column spends most of its
// time waiting for them. Returns dgetrf's info for the column's own rows.
int Factor_Column(const Blocks& m, int b, int* pivots)
{
    const int k = m.start(b), kb = m.width(b);
    const int info = LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, m.n - k, kb, m.at(k, k), m.n, pivots + k);
    for (int q = k; q < k + kb; ++q)
        pivots[q] += k;
    return info;
}

// Block column j, right of the factored column b, takes that column's row
// interchanges and its block in row b becomes U's.
void Solve_Row_Block(const Blocks& m, int b, int j, const int* pivots)
{
    const int k = m.start(b), kb = m.width(b), c = m.start(j), w = m.width(j);
    LAPACKE_dlaswp_work(LAPACK_COL_MAJOR, w, m.at(0, c), m.n, k + 1, k + kb, pivots, 1);
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, kb, w, 1.0, m.at(k, k), m.n,
                m.at(k, c), m.n);
}

// Block (i, j) below and right of the factored column b, less L(i, b) U(b, j).
void Update_Block(const Blocks& m, int b, int i, int j)
{
    const int k = m.start(b);
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m.width(i), m.width(j), m.width(b), -1.0,
                m.at(m.start(i), k), m.n, m.at(k, m.start(j)), m.n, 1.0, m.at(m.start(i), m.start(j)), m.n);
}

// The threads of one factorisation, kept from step to step: the caller is
// member 0, the others wait between the steps. A thread the system refuses
// leaves the crew smaller; the work is the same.
class Crew {
public:
    explicit Crew(int size)
    {
        for (int member = 1; member < size; ++member) {
            try {
                helpers.emplace_back([this, member] { Serve(member); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~Crew()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_all();
        for (std::thread& t : helpers)
            t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Runs job(member) on every member at once and returns when all have
    // finished it.
    template <class Job>
    void Run(const Job& job)
    {
        const std::function<void(int)> task = job;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = &task;
            busy = static_cast<int>(helpers.size());
            ++round;
        }
        wake.notify_all();
        task(0);
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return busy == 0; });
        current = nullptr;
    }

private:
    void Serve(int member)
    {
        long seen = 0;
        for (;;) {
            const std::function<void(int)>* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return closing || round != seen; });
                if (closing)
                    return;
                seen = round;
                task = current;
            }
            (*task)(member);
            std::lock_guard<std::mutex> lock(mutex);
            if (--busy == 0)
                finished.notify_one();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, finished;
    const std::function<void(int)>* current = nullptr;
    long round = 0;
    int busy = 0;
    bool closing = false;
    std::vector<std::thread> helpers;
};

// The crew calls the algebra library on blocks, each call on its own thread:
// the library's own threads would only compete with the crew for the cores.
class LibraryThreadsOne {
public:
    LibraryThreadsOne() : before(openblas_get_num_threads()) { openblas_set_num_threads(1); }
    ~LibraryThreadsOne() { openblas_set_num_threads(before); }
    LibraryThreadsOne(const LibraryThreadsOne&) = delete;
    LibraryThreadsOne& operator=(const LibraryThreadsOne&) = delete;

private:
    const int before;
};

} // namespace

// A right-looking block LU: after block column b is factored, the block
// columns to its right take its row interchanges and its row of U, then
// every block below and right of it loses its product of L and U. Those
// products are independent of one another and shared out block by block,
// the next column's first: as soon as they are done, one thread factors
// that column while the others are still at the products, so that the
// narrow column, which one thread works through, is hidden behind the wide
// update instead of holding every core up at each step.
int Factorise_LU(double* a, int n, int* pivots, int threads, const std::function<void(int)>& done)
{
    if (n <= 0)
        return 0;
    const Blocks m{a, n};
    const int count = m.count();
    const LibraryThreadsOne library;
    // No more members than blocks of the first update.
    Crew crew(std::clamp(threads, 1, std::max(1, (count - 1) * (count - 1))));
    int info = 0, told = -1;
    // A zero pivot is told and the factorisation goes on, as dgetrf does.
    const auto noteColumn = [&info, &m](int b, int columnInfo) {
        if (columnInfo > 0 && info == 0)
            info = columnInfo + m.start(b);
    };
    int columnInfo = Factor_Column(m, 0, pivots);
    if (columnInfo < 0)
        return columnInfo;
    noteColumn(0, columnInfo);
    for (int b = 0; b < count; ++b) {
        const int right = count - b - 1; // block columns right of b, and block rows below it
        if (right > 0) {
            std::atomic<int> nextRow{0};
            crew.Run([&](int) {
                for (int t; (t = nextRow++) < right;)
                    Solve_Row_Block(m, b, b + 1 + t, pivots);
            });
            // The blocks column by column, the next column's first; the
            // thread that finishes the last of those factors that column.
            std::atomic<int> nextBlock{0}, nextColumnDone{0};
            crew.Run([&](int) {
                for (int t; (t = nextBlock++) < right * right;) {
                    const int j = b + 1 + t / right;
                    Update_Block(m, b, b + 1 + t % right, j);
                    if (j == b + 1 && ++nextColumnDone == right)
                        columnInfo = Factor_Column(m, b + 1, pivots);
                }
            });
            if (columnInfo < 0)
                return columnInfo;
            noteColumn(b + 1, columnInfo);
        }
        if (done) {
            const double left = double(n - m.start(b) - m.width(b)) / n;
            const int percent = static_cast<int>(std::floor(100.0 * (1.0 - left * left * left)));
            if (percent != told)
                done(told = percent);
        }
    }
    // The row interchanges of every later column on the L of each column,
    // which no step reads again once its own products are done.
    std::atomic<int> nextColumn{0};
    crew.Run([&](int) {
        for (int c; (c = nextColumn++) < count - 1;)
            LAPACKE_dlaswp_work(LAPACK_COL_MAJOR, m.width(c), m.at(0, m.start(c)), n, m.start(c + 1) + 1, n,
                                pivots, 1);
    });
    return info;
}

int Process_Cores()
{
    const int online = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    cpu_set_t mine;
    if (sched_getaffinity(0, sizeof mine, &mine) == 0 && CPU_COUNT(&mine) > 0)
        return CPU_COUNT(&mine);
    return online;
}

int Use_All_Cores()
{
    const int cores = Process_Cores();
    const int assembly = std::max(1, std::min(cores, omp_get_max_threads()));
    const int algebra = std::max(1, std::min(cores, openblas_get_num_threads()));
    omp_set_num_threads(assembly);
    openblas_set_num_threads(algebra);
    return assembly;
}

} // namespace panelsolver
