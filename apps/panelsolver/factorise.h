#pragma once

// The LU factorisation of the solver's dense system, block by block so that
// the user hears how far it has come and so that every core the process may
// run on shares the work: on a mesh of a few thousand panels it is most of
// the run.

#include <functional>

namespace panelsolver {

// Factorises the n x n matrix a (column-major, leading dimension n) in place
// with partial pivoting, leaving what LAPACK's dgetrf leaves (unit lower L
// below the diagonal, U on and above it, row interchanges in pivots counted
// from 1), so that dgetrs solves with it. The work is shared by
// Factorise_Threads(n, threads) threads (the caller among them); the matrix
// is cut into the same blocks whatever their number and each block takes
// the same operations in the same order, so the factors are the same to the
// last bit for any count. As block columns are factored `done` is told, on
// the calling thread, the share of the work finished, in percent (the work
// of the columns left shrinks with the cube of their number), at most once
// per block column. Returns dgetrf's info: 0, or the first zero pivot
// counted from 1.
int Factorise_LU(double* a, int n, int* pivots, int threads,
                 const std::function<void(int percent)>& done = nullptr);

// The threads Factorise_LU takes for n unknowns when given `threads`: no
// more than the work of the whole over the work of its longest chain of
// steps (each block column factored after the update that the column left
// of it brings it), since each thread beyond that would only wait for that
// chain; at least one. Small systems, whose chain is most of their work,
// take one. It depends on n and `threads` alone.
int Factorise_Threads(int n, int threads);

// The rows and columns of a block for a system of n unknowns: some ten
// block columns, so that small systems too give every core work, between
// 64 and 256. It depends on n alone.
int Block_Width(int n);

// The cores this process may run on: its affinity mask (what `taskset` or a
// container grants), else every core the machine has online.
int Process_Cores();

// Sets the threads of the assembly (OpenMP) and of the dense algebra outside
// the factorisation (OpenBLAS) to one for each core the process may run on,
// never above what the environment set for either, and returns the
// assembly's count, which the factorisation takes too. A busy machine is no
// reason for fewer: the system shares the cores among everything that runs,
// and a thread left out is a core's share the solver never gets.
int Use_All_Cores();

} // namespace panelsolver
