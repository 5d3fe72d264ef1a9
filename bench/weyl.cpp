// Times the construction of the Weyl group of E8 (Cartan matrix to
// transducer tables) and a stream of multiplications in it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "lietype.h"
#include "matrix.h"
#include "weyl.h"

namespace {

using namespace kalvor;

// The Cartan matrix of E8 in Bourbaki numbering.
matrix::Matrix<int> cartanE8() {
  // Indices are one less than the Bourbaki node numbers.
  matrix::Matrix<int> M(8, 8);
  for (unsigned i = 0; i < 8; ++i) M(i, i) = 2;
  // Sets both entries, since all roots of E8 have the same length and the matrix is symmetric.
  auto join = [&M](unsigned i, unsigned j) { M(i, j) = M(j, i) = -1; };
  join(0, 2);
  join(1, 3);
  // Chains indices 2 to 7; index 3 becomes the branch node, joined to 1, 2 and 4.
  for (unsigned i = 2; i < 7; ++i) join(i, i + 1);
  return M;
}

// Takes a copy, so sorting leaves the caller's order alone. v must not be empty; with 21 runs the
// result is the exact middle value, index 10.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  typedef std::chrono::steady_clock Clock;
  const matrix::Matrix<int> M = cartanE8();
  const unsigned runs = 21;

  std::vector<double> build;
  // Collects a result from every run and is printed at the end, so the timed work has a visible
  // use.
  ulong32 check = 0;
  for (unsigned k = 0; k < runs; ++k) {
    const Clock::time_point start = Clock::now();
    const weyl::WeylGroup W(M);
    // Read before W goes out of scope, so its destruction is not timed.
    const Clock::time_point stop = Clock::now();
    check += W.maxLength();
    build.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }

  const weyl::WeylGroup W(M);
  std::mt19937 rng(1);
  std::vector<weyl::WeylElt> elts(1000);
  // Each w[j] is drawn below the size of transducer j, so it stays within that transducer's range.
  for (weyl::WeylElt& w : elts)
    for (unsigned j = 0; j < W.rank(); ++j)
      w[j] = rng() % W.transducer(j).size();

  std::vector<double> product;
  for (unsigned k = 0; k < runs; ++k) {
    // Starts afresh in each run and carries the running product, so every multiplication depends
    // on the one before.
    weyl::WeylElt x;
    const Clock::time_point start = Clock::now();
    for (const weyl::WeylElt& w : elts) W.mult(x, w);
    const Clock::time_point stop = Clock::now();
    check += W.length(x);
    product.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }

  std::printf("E8 Weyl group construction: median %.3f ms (min %.3f, max %.3f, %u runs)\n",
              median(build), *std::min_element(build.begin(), build.end()),
              *std::max_element(build.begin(), build.end()), runs);
  // With 1000 products per run, the microseconds shown equal nanoseconds per product.
  std::printf("E8 1000 element products: median %.1f us\n", median(product));
  std::printf("(checksum %u)\n", check);
  return 0;
}
