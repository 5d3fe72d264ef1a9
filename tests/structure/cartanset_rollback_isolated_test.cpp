// Failure tests of the Cartan class set. They replace the global
// allocation functions, so they run in a binary of their own.
#include "cartanset.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "allocation_budget.h"
#include "complexredgp.h"
#include "error.h"
#include "innerclass_fixtures.h"

namespace kalvor {
namespace {

using cartanset::CartanClassSet;
using fixtures::AD;
using fixtures::innerClass;
using fixtures::InnerClassCase;
using fixtures::make;
using fixtures::members;
using fixtures::name;
using fixtures::SC;
using weyl::WeylElt;

// Everything a failed extend must leave as it was.
struct SetState {
  std::vector<WeylElt> involutions;
  std::vector<std::vector<ulong32>> labels, dualLabels;
  std::vector<std::vector<ulong32>> supports, dualSupports;
  std::vector<ulong32> capacities;
  std::vector<ulong32> mostSplit;
  std::vector<std::vector<ulong32>> below;

  bool operator==(const SetState& s) const {
    return std::tie(involutions, labels, dualLabels, supports, dualSupports,
                    capacities, mostSplit, below) ==
           std::tie(s.involutions, s.labels, s.dualLabels, s.supports,
                    s.dualSupports, s.capacities, s.mostSplit, s.below);
  }
};

SetState state(const CartanClassSet& cs) {
  SetState s;
  for (unsigned c = 0; c < cs.size(); ++c) {
    s.involutions.push_back(cs.twistedInvolution(c));
    s.labels.push_back(cs.realFormLabels(c));
    s.dualLabels.push_back(cs.dualRealFormLabels(c));
  }
  for (unsigned rf = 0; rf < cs.numRealForms(); ++rf) {
    s.supports.push_back(members(cs.support(rf)));
    s.capacities.push_back(cs.support(rf).capacity());
    s.mostSplit.push_back(cs.mostSplit(rf));
  }
  for (unsigned drf = 0; drf < cs.numDualRealForms(); ++drf) {
    s.dualSupports.push_back(members(cs.dualSupport(drf)));
    s.capacities.push_back(cs.dualSupport(drf).capacity());
  }
  for (unsigned c = 0; c < cs.ordering().size(); ++c)
    s.below.push_back(members(cs.ordering().below(c)));
  return s;
}

// Failures.

TEST(CartanClassSetTest, ExtendOfAnEnumeratedFormChangesNothing) {
  const auto G = innerClass({{'B', 3}}, "s");
  G->fillCartan(1);
  const SetState before = state(G->cartanClassSet());
  const unsigned long count = allocation_budget::count;
  G->fillCartan(1);
  EXPECT_EQ(allocation_budget::count, count);  // not even a temporary
  EXPECT_TRUE(state(G->cartanClassSet()) == before);
  EXPECT_THROW(G->fillCartan(static_cast<unsigned>(G->numRealForms())),
               std::out_of_range);
  EXPECT_TRUE(state(G->cartanClassSet()) == before);
}

TEST(CartanClassSetTest, ExtendRollsBackAtEveryAllocationFailure) {
  // Fill one form first, so that the failed calls start from a set with
  // several classes, supports and a known most split class.
  for (const InnerClassCase& c :
       std::vector<InnerClassCase>{{{{'C', 3}}, "s", SC}, {{{'D', 4}}, "s", AD}}) {
    const auto G = make(c);
    G->fillCartan(1);
    const SetState before = state(G->cartanClassSet());
    const auto ref = make(c);
    ref->fillCartan(1);
    ref->fillCartan(0);
    ASSERT_GT(ref->numCartanClasses(), G->numCartanClasses());
    ASSERT_GT(G->numCartanClasses(), 1u);
    for (long k = 0;; ++k) {
      SCOPED_TRACE(name(c) + ", failing allocation " + std::to_string(k));
      bool failed = false;
      allocation_budget::allowed = k;
      try {
        G->fillCartan(0);
      } catch (const std::bad_alloc&) {
        failed = true;
      } catch (const error::MemoryOverflow&) {
        failed = true;
      }
      allocation_budget::allowed = -1;
      if (!failed) break;
      ASSERT_TRUE(state(G->cartanClassSet()) == before);
    }
    // The retry that succeeded gives what an undisturbed run gives.
    EXPECT_TRUE(state(G->cartanClassSet()) == state(ref->cartanClassSet()));
  }
}

}  // namespace
}  // namespace kalvor
