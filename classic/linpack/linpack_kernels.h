// The linear-algebra routines of the Linpack benchmark in their rolled form, with the unit
// round-off estimate and the matrix-vector product of the residual check. Matrices are
// stored by columns: element (i, j) of a matrix with leading dimension lda is a[lda * j + i].
#pragma once

// Fills the n x n matrix a and b (the row sums of a, so the solution is all ones); norm
// is the largest element with its sign.
void matgen(double* a, int lda, int n, double* b, double& norm);

// LU factorisation with partial pivoting; info is the last step whose pivot was zero, 0 if none.
void dgefa(double* a, int lda, int n, int* ipvt, int& info);

// Solves A x = b (job 0) or trans(A) x = b (job not 0) in place on b, from dgefa's factors.
void dgesl(const double* a, int lda, int n, const int* ipvt, double* b, int job);

// dy = dy + da * dx
void daxpy(int n, double da, const double* dx, int incx, double* dy, int incy);

// The dot product of dx and dy, summed in order from 0.0.
double ddot(int n, const double* dx, int incx, const double* dy, int incy);

// dx = da * dx
void dscal(int n, double da, double* dx, int incx);

// Index of the first element of largest magnitude; -1 for an empty vector.
int idamax(int n, const double* dx, int incx);

// The unit round-off, estimated from 4/3 at run time, times |x|.
double machine_epsilon(double x);

// y = y + M x, M a rows x cols matrix with leading dimension ldm, its columns taken in groups.
void matvec_accumulate(int rows, double* y, int cols, int ldm, const double* x, const double* m);
