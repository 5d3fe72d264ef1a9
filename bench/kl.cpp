// Times the KL computation of the big block of a split group (the block of
// the quasisplit real form and the quasisplit dual real form): building the
// block and support, then filling the KL context. Prints the block size,
// the number of distinct polynomials, the largest degree and the times.
// Usage: bench_kl [type, default F4] [runs, default 5]; peak memory is
// measured from outside (/usr/bin/time -v).
// bench_kl --hash [type]: instead of timing, prints a 64-bit hash of every
// row (primitive, KL and mu rows) and of the store, in order, for the big
// block of the split group of the type, or without a type for a fixed list
// of blocks; equal output before and after a change of the computation
// shows that it gives the same results.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The inner class of the letters (one per simple factor) of a simple type,
// in simply connected coordinates or, with adjoint, in the basis of the
// simple roots.
std::unique_ptr<complexredgp::ComplexReductiveGroup> innerClass(
    const lietype::LieType& lt, const std::string& letters, bool adjoint) {
  latticetypes::WeightList b;
  matrix::initBasis(b, lietype::rank(lt));
  if (adjoint) {
    matrix::Matrix<int> c;
    prerootdata::cartanMatrix(c, lt);
    for (unsigned i = 0; i < c.numRows(); ++i)
      for (unsigned j = 0; j < c.numColumns(); ++j) b[i][j] = c(i, j);
  }
  matrix::Matrix<int> m;
  lietype::involution(m, lt,
                      lietype::InnerClassType(letters.begin(), letters.end()));
  return std::make_unique<complexredgp::ComplexReductiveGroup>(
      std::make_unique<const rootdata::RootDatum>(
          prerootdata::PreRootDatum(lt, b)),
      matrix::Matrix<int>(m, b));
}

// The split inner class of a simple type in simply connected coordinates.
std::unique_ptr<complexredgp::ComplexReductiveGroup> splitGroup(
    const lietype::LieType& lt) {
  return innerClass(lt, std::string(lt.size(), 's'), false);
}

lietype::LieType simpleType(const std::string& type) {
  return {{type[0], static_cast<unsigned>(std::atoi(type.c_str() + 1))}};
}

// FNV-1a over 32-bit words.
class Hash {
 public:
  void add(std::uint32_t w) {
    for (unsigned k = 0; k < 4; ++k) {
      d_h ^= (w >> (8 * k)) & 0xFFu;
      d_h *= 1099511628211ull;
    }
  }
  template <typename V>
  void addAll(const V& v) {
    add(static_cast<std::uint32_t>(v.size()));
    for (const auto w : v) add(w);
  }
  std::uint64_t value() const { return d_h; }

 private:
  std::uint64_t d_h = 14695981039346656037ull;
};

// Fills the KL context of the block of rf and drf of G and prints its hash.
void printHash(complexredgp::ComplexReductiveGroup& G, unsigned rf,
               unsigned drf, const std::string& name) {
  G.fillCartan(rf);
  blocks::Block block(G, rf, drf, false);
  klsupport::KLSupport support(block);
  support.fill();
  kl::KLContext klc(support);
  klc.fill();
  Hash h;
  for (blocks::BlockElt y = 0; y < block.size(); ++y) {
    h.addAll(klc.primitiveRow(y));
    h.addAll(klc.klRow(y));
    h.addAll(klc.muRow(y).first);
    h.addAll(klc.muRow(y).second);
  }
  h.add(static_cast<std::uint32_t>(klc.polStore().size()));
  for (const kl::KLPol& p : klc.polStore()) {
    h.add(static_cast<std::uint32_t>(p.size()));
    for (std::size_t i = 0; i < p.size(); ++i) h.add(p[i]);
  }
  std::printf("%s rf %u drf %u: %u elements, %zu polynomials, hash %016llx\n",
              name.c_str(), rf, drf, block.size(), klc.polStore().size(),
              static_cast<unsigned long long>(h.value()));
}

// Every block of a few small inner classes (split and not, both lattices,
// with and without thickets) and the big blocks of split E6, C6 and D7.
void printHashes() {
  struct Case {
    const char* type;
    const char* letters;
    bool adjoint;
  };
  const Case cases[] = {
      {"A1", "s", true},  {"A3", "s", false}, {"A3", "c", true},
      {"B2", "s", true},  {"B3", "s", true},  {"B4", "s", true},
      {"C3", "s", false}, {"C4", "s", true},  {"D4", "s", false},
      {"D4", "s", true},  {"D4", "u", true},  {"D5", "s", true},
      {"G2", "s", false}, {"F4", "s", false}, {"E6", "c", true},
      {"E6", "s", false}, {"E6", "s", true},  {"A5", "s", false},
      {"A5", "c", true},  {"B5", "s", true},  {"C5", "s", false},
      {"D6", "s", true},  {"D6", "u", false},
  };
  for (const Case& c : cases) {
    const lietype::LieType lt = simpleType(c.type);
    const std::string name = std::string(c.type) + " " + c.letters +
                             (c.adjoint ? " ad" : " sc");
    const unsigned nrf = static_cast<unsigned>(
        innerClass(lt, c.letters, c.adjoint)->numRealForms());
    for (unsigned rf = 0; rf < nrf; ++rf) {
      std::unique_ptr<complexredgp::ComplexReductiveGroup> G =
          innerClass(lt, c.letters, c.adjoint);
      const unsigned ndrf = static_cast<unsigned>(G->numDualRealForms());
      for (unsigned drf = 0; drf < ndrf; ++drf)
        printHash(*G, rf, drf, name);
    }
  }
  for (const char* type : {"E6", "C6", "D7"})
    printHash(*splitGroup(simpleType(type)), 0, 0,
              std::string(type) + " s sc");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--hash") == 0) {
    if (argc > 2)
      printHash(*splitGroup(simpleType(argv[2])), 0, 0,
                std::string(argv[2]) + " s sc");
    else
      printHashes();
    return 0;
  }
  const std::string type = argc > 1 ? argv[1] : "F4";
  const unsigned runs = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 5;
  const lietype::LieType lt = simpleType(type);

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
