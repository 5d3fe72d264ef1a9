// Times the KL computation of the big block of a split group (the block of
// the quasisplit real form and the quasisplit dual real form): building the
// block and support, then filling the KL context. Prints the block size,
// the number of distinct polynomials, the largest degree and the times.
// Usage: bench_kl [type, default F4] [runs, default 5]; peak memory is
// measured from outside (/usr/bin/time -v).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "blocks.h"
#include "complexredgp.h"
#include "kl.h"
#include "klsupport.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "rootdata.h"

namespace {

using namespace kalvor;

typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The split inner class of a simple type in simply connected coordinates.
std::unique_ptr<complexredgp::ComplexReductiveGroup> splitGroup(
    const lietype::LieType& lt) {
  latticetypes::WeightList b;
  matrix::initBasis(b, lietype::rank(lt));
  matrix::Matrix<int> m;
  lietype::involution(m, lt, lietype::InnerClassType(lt.size(), 's'));
  return std::make_unique<complexredgp::ComplexReductiveGroup>(
      std::make_unique<const rootdata::RootDatum>(
          prerootdata::PreRootDatum(lt, b)),
      m);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string type = argc > 1 ? argv[1] : "F4";
  const unsigned runs = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 5;
  const lietype::LieType lt = {
      {type[0], static_cast<unsigned>(std::atoi(type.c_str() + 1))}};

  std::vector<double> blockTimes, klTimes;
  std::size_t blockSize = 0, store = 0, degree = 0, rows = 0;
  for (unsigned k = 0; k < runs; ++k) {
    std::unique_ptr<complexredgp::ComplexReductiveGroup> G = splitGroup(lt);
    const Clock::time_point t0 = Clock::now();
    G->fillCartan(0);
    blocks::Block block(*G, 0, 0, false);
    klsupport::KLSupport support(block);
    support.fill();
    const Clock::time_point t1 = Clock::now();
    kl::KLContext klc(support);
    klc.fill();
    const Clock::time_point t2 = Clock::now();
    blockTimes.push_back(seconds(t0, t1));
    klTimes.push_back(seconds(t1, t2));
    blockSize = block.size();
    store = klc.polStore().size();
    degree = 0;
    for (const kl::KLPol& p : klc.polStore())
      if (!p.isZero()) degree = std::max<std::size_t>(degree, p.degree());
    rows = 0;
    for (blocks::BlockElt y = 0; y < block.size(); ++y)
      rows += klc.primitiveRow(y).size();
  }
  std::printf("split %s: block of %zu elements, %zu row entries\n",
              type.c_str(), blockSize, rows);
  std::printf("distinct polynomials %zu, largest degree %zu\n", store, degree);
  std::printf("block and support: median %.3f s over %u runs\n",
              median(blockTimes), runs);
  std::printf("KL computation: median %.3f s over %u runs\n", median(klTimes),
              runs);
  return 0;
}
