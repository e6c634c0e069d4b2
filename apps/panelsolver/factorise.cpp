#include "apps/panelsolver/factorise.h"

#include <cblas.h>
#include <lapacke.h>
#include <omp.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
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

// The work of each step, in floating-point operations: factoring block
// column s from its diagonal down, and bringing block column j right of it
// up to date with it.
double Factor_Work(const Blocks& m, int s)
{
    const double rows = m.n - m.start(s), w = m.width(s);
    return w * w * (rows - w / 3);
}

double Update_Work(const Blocks& m, int s, int j)
{
    const double rows = m.n - m.start(s), w = m.width(s);
    return w * w * m.width(j) + 2 * (rows - w) * w * m.width(j);
}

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

// Block column j, right of the factored column s, takes that column's row
// interchanges, its block in row s becomes U's, and each block below loses
// its product of L and U, block by block.
void Update_Column(const Blocks& m, int s, int j, const int* pivots)
{
    const int k = m.start(s), kb = m.width(s), c = m.start(j), w = m.width(j);
    LAPACKE_dlaswp_work(LAPACK_COL_MAJOR, w, m.at(0, c), m.n, k + 1, k + kb, pivots, 1);
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, kb, w, 1.0, m.at(k, k), m.n,
                m.at(k, c), m.n);
    for (int i = s + 1; i < m.count(); ++i)
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m.width(i), w, kb, -1.0, m.at(m.start(i), k), m.n,
                    m.at(k, c), m.n, 1.0, m.at(m.start(i), c), m.n);
}

// The row interchanges of every later column on the L of column c, which no
// step reads again once all columns are factored.
void Swap_Left(const Blocks& m, int c, const int* pivots)
{
    LAPACKE_dlaswp_work(LAPACK_COL_MAJOR, m.width(c), m.at(0, m.start(c)), m.n, m.start(c + 1) + 1, m.n, pivots, 1);
}

// A lock held for the few instructions that hand out a step: a thread that
// finds it taken lets others run rather than sleep, since waking a thread
// that sleeps takes far longer than the lock is ever held.
class SpinLock {
public:
    void lock()
    {
        while (flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { flag.clear(std::memory_order_release); }

private:
    std::atomic_flag flag = ATOMIC_FLAG_INIT;
};

struct Step {
    enum Kind { None, Update, Factor, Swap } kind = None;
    int column = 0;
    int with = 0; // the factored column an update takes
};

// Which steps each block column has taken. Column j takes the update of
// every column left of it, in their order, then, once all of them are in,
// is factored itself; when every column is factored, each takes the row
// interchanges of the later ones. Any step whose turn has come may run
// beside any other, on any thread: a column's own steps never run at once.
class Plan {
public:
    explicit Plan(int count) : count_(count), updates_(count, 0), busy_(count, 0) {}

    // A step whose turn has come, or None. The next column to factor comes
    // first: every later step waits for it. Then the caller's thread takes
    // the leftmost column's update (the column to factor after it lies
    // there), the helpers the update of the column furthest behind,
    // rightmost first (needed last, so that a helper the system holds back
    // delays no one for long).
    Step take(bool caller)
    {
        if (factored_ < count_ && !busy_[factored_] && updates_[factored_] == factored_)
            return begin({Step::Factor, factored_, factored_});
        int chosen = -1;
        for (int j = factored_; j < count_; ++j) {
            if (busy_[j] || updates_[j] >= std::min(j, factored_))
                continue;
            if (caller)
                return begin({Step::Update, j, updates_[j]});
            if (chosen < 0 || updates_[j] <= updates_[chosen])
                chosen = j;
        }
        if (chosen >= 0)
            return begin({Step::Update, chosen, updates_[chosen]});
        if (factored_ == count_ && swapsTaken_ < count_ - 1)
            return begin({Step::Swap, swapsTaken_++, 0});
        return {};
    }
    void finish(const Step& step)
    {
        if (step.kind == Step::Update)
            ++updates_[step.column];
        else if (step.kind == Step::Factor)
            ++factored_;
        else
            ++swapsDone_;
        if (step.kind != Step::Swap)
            busy_[step.column] = 0;
        --running_;
    }
    int factored() const { return factored_; }
    // Steps taken and not yet finished.
    int running() const { return running_; }
    bool complete() const { return factored_ == count_ && swapsDone_ == count_ - 1; }

private:
    Step begin(const Step& step)
    {
        if (step.kind != Step::Swap)
            busy_[step.column] = 1;
        ++running_;
        return step;
    }

    const int count_;
    std::vector<int> updates_; // of the columns left of each, in their order
    std::vector<char> busy_;
    int factored_ = 0; // the columns factored, all left of the others
    int swapsTaken_ = 0, swapsDone_ = 0;
    int running_ = 0;
};

// What the threads of one factorisation share. The helpers hold it too, so
// that one the system starts late, or holds back at the end, finds the work
// done and leaves without the caller waiting for it: the caller never waits
// for a thread that holds no step.
struct Job {
    Job(double* a, int n, int* pivots) : m{a, n}, plan(m.count()), pivots(pivots) {}

    const Blocks m;
    Plan plan;
    int* const pivots;
    SpinLock lock;
    int info = 0;
};

// Takes one step and runs it; when none has its turn, lets the others run
// and comes back: the wait lasts no longer than a step, and a thread that
// slept would be woken only after a delay the system chooses (on a virtual
// machine, or with the cores busy, more than a small system's whole
// factorisation), which made two threads slower than one. False once the
// factorisation is complete or has failed. The caller's thread and the
// helpers choose their steps as Plan::take says.
bool Work_Once(Job& job, bool caller)
{
    job.lock.lock();
    // After a failure no step is begun; the caller returns once the steps
    // begun are finished, none of which touches the matrix after that.
    if (job.plan.complete() || (job.info < 0 && job.plan.running() == 0)) {
        job.lock.unlock();
        return false;
    }
    const Step step = job.info < 0 ? Step() : job.plan.take(caller);
    job.lock.unlock();
    int info = 0;
    switch (step.kind) {
    case Step::None:
        std::this_thread::yield();
        return true;
    case Step::Update: Update_Column(job.m, step.with, step.column, job.pivots); break;
    case Step::Factor: info = Factor_Column(job.m, step.column, job.pivots); break;
    case Step::Swap: Swap_Left(job.m, step.column, job.pivots); break;
    }
    job.lock.lock();
    // A zero pivot is told and the factorisation goes on, as dgetrf does;
    // the columns are factored in their order, so the first told is the
    // first of the matrix.
    if (info < 0)
        job.info = info;
    else if (info > 0 && job.info == 0)
        job.info = info + job.m.start(step.column);
    job.plan.finish(step);
    job.lock.unlock();
    return true;
}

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

int Factorise_Threads(int n, int threads)
{
    if (n <= 0)
        return 1;
    const Blocks m{nullptr, n};
    double work = 0, path = 0;
    for (int s = 0; s < m.count(); ++s) {
        work += Factor_Work(m, s);
        path += Factor_Work(m, s);
        for (int j = s + 1; j < m.count(); ++j)
            work += Update_Work(m, s, j);
        if (s + 1 < m.count())
            path += Update_Work(m, s, s + 1);
    }
    return std::clamp(std::min(threads, static_cast<int>(work / path)), 1, m.count());
}

// A block LU taken step by step as each step's turn comes: a block column
// takes the updates of the columns left of it as soon as each of them is
// factored, and is factored as soon as it has taken them all, whatever the
// other columns are doing. No thread waits for the others at the end of a
// column as a whole; the next column to factor is brought up to date and
// factored first, while the columns right of it are still taking earlier
// updates.
int Factorise_LU(double* a, int n, int* pivots, int threads, const std::function<void(int)>& done)
{
    if (n <= 0)
        return 0;
    const LibraryThreadsOne library;
    if (Blocks{a, n}.count() == 1) {
        // One block column: factored as a whole, with nothing to share.
        const int info = Factor_Column(Blocks{a, n}, 0, pivots);
        if (done && info >= 0)
            done(100);
        return info;
    }
    const auto job = std::make_shared<Job>(a, n, pivots);
    const int crew = Factorise_Threads(n, threads);
    for (int member = 1; member < crew; ++member) {
        try {
            std::thread([job] {
                while (Work_Once(*job, false)) {
                }
            }).detach();
        } catch (const std::system_error&) {
            break; // a thread the system refuses leaves the crew smaller; the work is the same
        }
    }
    int told = -1;
    const auto tell = [&](int factored) {
        if (!done || factored == 0)
            return;
        const double left = double(n - std::min(n, job->m.start(factored))) / n;
        const int percent = static_cast<int>(std::floor(100.0 * (1.0 - left * left * left)));
        if (percent != told)
            done(told = percent);
    };
    while (Work_Once(*job, true)) {
        job->lock.lock();
        const int factored = job->plan.factored();
        job->lock.unlock();
        tell(factored);
    }
    job->lock.lock();
    const int info = job->info;
    const int factored = job->plan.factored();
    job->lock.unlock();
    if (info >= 0)
        tell(factored);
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
