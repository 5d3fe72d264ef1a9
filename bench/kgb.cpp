// Times the K\G/B set of split E8 (320206 elements), its Bruhat order
// (Hasse diagram), the same set built as the small set over all Cartan
// classes of the form (it is numbered by a stable sort), and the block of split E8 with the split dual form
// (453060 elements), each the median of several runs. The Cartan classes
// are enumerated once, before the timings. Run under /usr/bin/time -v for
// the peak memory; an argument "kgb" or "block" runs only that part.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bitmap.h"
#include "blocks.h"
#include "complexredgp.h"
#include "kgb.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "realredgp.h"
#include "rootdata.h"

namespace {

using namespace kalvor;

typedef std::chrono::steady_clock Clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double millis(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// Split (and simply connected) E8: the identity lattice basis and the
// trivial based involution.
std::unique_ptr<complexredgp::ComplexReductiveGroup> splitE8() {
  const lietype::LieType lt = {{'E', 8}};
  latticetypes::WeightList b;
  matrix::initBasis(b, 8);
  matrix::Matrix<int> tau;
  lietype::involution(tau, lt, lietype::InnerClassType{'s'});
  return std::make_unique<complexredgp::ComplexReductiveGroup>(
      std::make_unique<const rootdata::RootDatum>(
          prerootdata::PreRootDatum(lt, b)),
      tau);
}

}  // namespace

int main(int argc, char** argv) {
  const bool kgbOnly = argc > 1 && std::strcmp(argv[1], "kgb") == 0;
  const bool blockOnly = argc > 1 && std::strcmp(argv[1], "block") == 0;
  const unsigned runs = 5;

  Clock::time_point start = Clock::now();
  const std::unique_ptr<complexredgp::ComplexReductiveGroup> G = splitE8();
  realredgp::RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  std::printf("split E8: %u Cartan classes, group built in %.0f ms\n",
              G_R.cartanSet().size(), millis(start));

  if (!blockOnly) {
    std::vector<double> build, bruhat;
    ulong32 size = 0;
    std::size_t covers = 0;
    for (unsigned k = 0; k < runs; ++k) {
      start = Clock::now();
      kgb::KGB kgb(G_R, bitmap::BitMap());
      build.push_back(millis(start));
      size = kgb.size();
      start = Clock::now();
      kgb.fillBruhat();
      bruhat.push_back(millis(start));
      covers = 0;
      for (const std::vector<ulong32>& l : kgb.bruhatOrder().hasse())
        covers += l.size();
    }
    std::printf("K\\G/B: %u elements, median %.0f ms\n", size, median(build));
    std::printf("K\\G/B Hasse diagram: %zu covers, median %.0f ms\n", covers,
                median(bruhat));

    std::vector<double> small;
    for (unsigned k = 0; k < runs; ++k) {
      start = Clock::now();
      const kgb::KGB kgb(G_R, G_R.cartanSet());
      small.push_back(millis(start));
      size = kgb.size();
    }
    std::printf("K\\G/B over all classes as a small set: %u elements, "
                "median %.0f ms\n",
                size, median(small));
  }

  if (!kgbOnly) {
    std::vector<double> build;
    ulong32 size = 0;
    for (unsigned k = 0; k < runs; ++k) {
      start = Clock::now();
      const blocks::Block B(*G, G_R.realForm(), 0, false);
      build.push_back(millis(start));
      size = B.size();
    }
    std::printf("block (split, split dual): %u elements, median %.0f ms\n",
                size, median(build));
  }
  return 0;
}
