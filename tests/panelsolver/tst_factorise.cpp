// The solver's block LU factorisation against what it must leave (P A = L U,
// the pivots LAPACK's solver reads), the same factors from any number of
// threads, and the threads the solver takes from the cores it may run on.

#include "apps/panelsolver/factorise.h"

#include <lapacke.h>
#include <omp.h>
#include <sched.h>

#include <QObject>
#include <QTest>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace panelsolver;

namespace {
std::vector<double> randomMatrix(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<double> a(size_t(n) * n);
    for (double& v : a)
        v = value(random);
    return a;
}

// The calling thread kept to the first `count` cores of its mask for its
// lifetime; `held` is false when the mask has fewer.
class FewerCores {
public:
    explicit FewerCores(int count)
    {
        if (sched_getaffinity(0, sizeof before, &before) != 0 || CPU_COUNT(&before) < count)
            return;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        held = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
    }
    ~FewerCores()
    {
        if (held)
            sched_setaffinity(0, sizeof before, &before);
    }
    FewerCores(const FewerCores&) = delete;
    FewerCores& operator=(const FewerCores&) = delete;
    bool held = false;

private:
    cpu_set_t before;
};
} // namespace

class TestFactorise : public QObject {
    Q_OBJECT

private slots:
    // Sizes below, at and across the block width, for each width; the
    // solution of A x = b with a known x, through LAPACK's solver on the
    // factors, and the factors themselves against LAPACK's own
    // factorisation.
    void solvesLikeLapack_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("one") << 1;
        QTest::newRow("below a block") << 37;
        QTest::newRow("one block") << 64;
        QTest::newRow("blocks of 64") << 601;
        QTest::newRow("blocks of 128") << 1300;
        QTest::newRow("blocks of 256") << 2600;
    }
    void solvesLikeLapack()
    {
        QFETCH(int, n);
        std::mt19937 random(n);
        std::uniform_real_distribution<double> value(-1, 1);
        const std::vector<double> a = randomMatrix(n, unsigned(n));
        std::vector<double> x(n), b(n, 0.0);
        for (double& v : x)
            v = value(random);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                b[r] += a[size_t(c) * n + r] * x[c];
        std::vector<double> mine = a, theirs = a;
        std::vector<int> pivots(n), lapackPivots(n);
        std::vector<int> told;
        QCOMPARE(Factorise_LU(mine.data(), n, pivots.data(), 2, [&told](int p) { told.push_back(p); }), 0);
        QCOMPARE(LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, theirs.data(), n, lapackPivots.data()), 0);
        QCOMPARE(pivots, lapackPivots);
        for (size_t k = 0; k < mine.size(); ++k)
            QVERIFY(std::fabs(mine[k] - theirs[k]) < 1e-9);
        QCOMPARE(LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'N', n, 1, mine.data(), n, pivots.data(), b.data(), n), 0);
        for (int k = 0; k < n; ++k)
            QVERIFY2(std::fabs(b[k] - x[k]) < 1e-9, qPrintable(QString::number(b[k] - x[k])));
        // The progress rises to the whole, once per block at most.
        QVERIFY(!told.empty());
        QCOMPARE(told.back(), 100);
        const int width = Block_Width(n);
        QVERIFY(int(told.size()) <= (n + width - 1) / width);
        for (size_t k = 1; k < told.size(); ++k)
            QVERIFY(told[k] > told[k - 1]);
    }

    // A column of zeros past the first block: the first zero pivot, counted
    // from 1, as LAPACK reports it.
    void singularMatrixIsReported()
    {
        const int n = 400;
        std::vector<double> a = randomMatrix(n, 7);
        for (int r = 0; r < n; ++r)
            a[size_t(300) * n + r] = 0;
        std::vector<double> theirs = a;
        std::vector<int> pivots(n);
        QCOMPARE(Factorise_LU(a.data(), n, pivots.data(), 3), 301);
        QCOMPARE(LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, theirs.data(), n, pivots.data()), 301);
    }

    // The threads share the blocks out as they come free; every block takes
    // the same operations whoever does it, so the factors and the pivots are
    // the same bits from any number of threads, more threads than blocks
    // included. The sizes leave a narrower last block, one with a zero
    // pivot among them.
    void sameFactorsFromAnyThreads_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("zeroColumn");
        QTest::newRow("2 threads, blocks of 64 and 25") << 345 << 2 << -1;
        QTest::newRow("3 threads, 18 blocks of 64") << 1100 << 3 << -1;
        QTest::newRow("8 threads, 18 blocks of 64") << 1100 << 8 << -1;
        QTest::newRow("16 threads, 5 blocks") << 300 << 16 << -1;
        QTest::newRow("4 threads, a zero column in the tenth block") << 900 << 4 << 600;
    }
    void sameFactorsFromAnyThreads()
    {
        QFETCH(int, n);
        QFETCH(int, threads);
        QFETCH(int, zeroColumn);
        std::vector<double> one = randomMatrix(n, unsigned(n + threads));
        if (zeroColumn >= 0)
            std::fill(one.begin() + size_t(zeroColumn) * n, one.begin() + size_t(zeroColumn + 1) * n, 0.0);
        std::vector<double> many = one;
        std::vector<int> onePivots(n), manyPivots(n);
        const int info = Factorise_LU(one.data(), n, onePivots.data(), 1);
        QCOMPARE(info, zeroColumn + 1);
        QCOMPARE(Factorise_LU(many.data(), n, manyPivots.data(), threads), info);
        QCOMPARE(manyPivots, onePivots);
        QVERIFY(std::memcmp(many.data(), one.data(), one.size() * sizeof(double)) == 0);
    }

    // A thread beyond the work of the whole over the work of its chain of
    // steps (each block column factored after the column left of it has
    // brought it up to date) would only wait: a system of one or two block
    // columns is all chain and takes one thread, whatever it is given. The
    // systems of the default design (697 to 5576 unknowns) have work for
    // two threads and more; no count exceeds the one given.
    void threadsFollowTheWork_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("one unknown") << 1;
        QTest::newRow("one block column") << 64;
        QTest::newRow("two block columns") << 2 * 64;
        QTest::newRow("smooth model by halves") << 697;
        QTest::newRow("smooth model whole") << 1394;
        QTest::newRow("inflated model by halves") << 2788;
        QTest::newRow("inflated model whole") << 5576;
    }
    void threadsFollowTheWork()
    {
        QFETCH(int, n);
        const bool allChain = n <= 2 * Block_Width(n);
        for (int given : {1, 2, 3, 8, 64}) {
            const int took = Factorise_Threads(n, given);
            QVERIFY(took >= 1 && took <= given);
            if (allChain)
                QCOMPARE(took, 1);
            else if (given >= 2)
                QVERIFY2(took >= 2, qPrintable(QString("%1 unknowns, %2 threads given").arg(n).arg(given)));
        }
    }

    // One thread for each core of the process's affinity mask (what taskset
    // grants), however busy the machine is; never more than the environment
    // allows OpenMP.
    void threadsFollowTheCoresGranted_data()
    {
        QTest::addColumn<int>("cores");
        QTest::newRow("one core") << 1;
        QTest::newRow("two cores") << 2;
    }
    void threadsFollowTheCoresGranted()
    {
        QFETCH(int, cores);
        const FewerCores fewer(cores);
        if (!fewer.held)
            QSKIP("the test may not run on that many cores");
        QCOMPARE(Process_Cores(), cores);
        const int allowed = omp_get_max_threads();
        QCOMPARE(Use_All_Cores(), std::min(cores, allowed));
        QCOMPARE(omp_get_max_threads(), std::min(cores, allowed));
        omp_set_num_threads(allowed);
    }
};

QTEST_GUILESS_MAIN(TestFactorise)
#include "tst_factorise.moc"
