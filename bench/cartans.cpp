// Times, for the simply connected E8 and E7 (one inner class each), the
// enumeration of all Cartan classes (building the inner class with its
// fundamental class, then filling the quasisplit form), the K\G/B sizes of
// all real forms and the block sizes of all pairs of a real form and a dual
// real form. Prints the medians in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "complexredgp.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "rootdata.h"

namespace {

using namespace kalvor;

typedef std::chrono::steady_clock Clock;

double millis(Clock::time_point start, Clock::time_point stop) {
  return std::chrono::duration<double, std::milli>(stop - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The inner class of the simply connected group of type lt with the
// involution of the letters (in the standard basis of the weight lattice).
std::unique_ptr<complexredgp::ComplexReductiveGroup> innerClass(
    const lietype::LieType& lt, const char* letters) {
  latticetypes::WeightList b;
  matrix::initBasis(b, lietype::rank(lt));
  matrix::Matrix<int> tau;
  lietype::involution(tau, lt, lietype::InnerClassType(letters, letters + 1));
  return std::make_unique<complexredgp::ComplexReductiveGroup>(
      std::make_unique<const rootdata::RootDatum>(
          prerootdata::PreRootDatum(lt, b)),
      tau);
}

void run(const char* name, const lietype::LieType& lt) {
  const unsigned runs = 21;
  std::vector<double> classes, kgb, blocks;
  ulong32 check = 0;
  for (unsigned k = 0; k < runs; ++k) {
    Clock::time_point start = Clock::now();
    const auto G = innerClass(lt, "s");
    G->fillCartan(0);
    Clock::time_point stop = Clock::now();
    classes.push_back(millis(start, stop));

    start = Clock::now();
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) check += G->kgbSize(rf);
    stop = Clock::now();
    kgb.push_back(millis(start, stop));

    start = Clock::now();
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf)
        check += G->blockSize(rf, drf);
    stop = Clock::now();
    blocks.push_back(millis(start, stop));

    if (k == 0)
      std::printf("%s: %zu Cartan classes, %zu real forms, %zu dual real forms\n",
                  name, G->numCartanClasses(), G->numRealForms(),
                  G->numDualRealForms());
  }
  std::printf("%s all Cartan classes: %.3f ms\n", name, median(classes));
  std::printf("%s K\\G/B sizes:        %.3f ms\n", name, median(kgb));
  std::printf("%s block sizes:        %.3f ms\n", name, median(blocks));
  std::printf("%s (check %u, medians of %u runs)\n", name, check, runs);
}

}  // namespace

int main() {
  run("E8", {{'E', 8}});
  run("E7", {{'E', 7}});
  return 0;
}
