// Memory exhaustion in the readers of the stored block files. The test
// replaces the global allocation functions, so it runs in a binary of its
// own.
#include "filekl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_budget.h"
#include "gkmod/filekl_fixtures.h"
#include "gkmod/kl_fixtures.h"
#include "wgraph.h"

namespace kalvor {
namespace {

using testing_support::blockFile;
using testing_support::ScratchDir;
using testing_support::StoredBlock;

// An allocation failure anywhere in reading the files of split G2 leaves
// wGraph by std::bad_alloc, never as a refusal of a file.
TEST(FileReadersMemoryTest, ExhaustionIsNoRefusal) {
  const fixtures::KLCase k =
      fixtures::klCase({{'G', 2}}, "s", fixtures::SC, 0, 0);
  std::ostringstream blockBytes, matrixBytes, polynomialBytes;
  filekl::write_block_file(*k.block, blockBytes);
  filekl::write_matrix_file(*k.context, matrixBytes);
  filekl::write_KL_store(k.context->polStore(), polynomialBytes);
  ScratchDir dir;
  const std::string block = dir.put("block", blockBytes.str());
  const std::string matrix = dir.put("matrix", matrixBytes.str());
  const std::string polynomials = dir.put("pol", polynomialBytes.str());

  // Returns whether the graph was read.
  const auto read = [&](long allowed) {
    std::ifstream b(block, filekl::binary_in);
    std::ifstream m(matrix, filekl::binary_in);
    std::ifstream p(polynomials, filekl::binary_in);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    allocation_budget::allowed = allowed;
    bool done = true;
    try {
      wgraph::wGraph(b, m, p);
    } catch (const std::bad_alloc&) {
      done = false;
    } catch (const std::exception& e) {
      allocation_budget::allowed = -1;
      ADD_FAILURE() << allowed << " allocations allowed: " << e.what();
    }
    allocation_budget::allowed = -1;
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return done;
  };

  const unsigned long before = allocation_budget::count;
  ASSERT_TRUE(read(-1));
  const unsigned long total = allocation_budget::count - before;
  ASSERT_GT(total, 10u);
  for (unsigned long n = 0; n < total; n += total / 50 + 1)
    read(static_cast<long>(n));
}

// A primitive list whose extension ran out of memory is extended again
// from where it stopped, neither skipping nor repeating elements.
TEST(FileReadersMemoryTest, FailedPrimitiveListIsCompletedLater) {
  // Rank 0: all of the four elements of length 0 are primitive for y = 4.
  const StoredBlock b = {0, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0},
                         {{}, {}, {}, {}, {}}};
  ScratchDir dir;
  const std::string path = dir.put("block", blockFile(b));
  for (long allowed = 0; allowed < 4; ++allowed) {
    std::ifstream in(path, filekl::binary_in);
    filekl::block_info info(in);
    allocation_budget::allowed = allowed;
    try {
      info.prims_for_descents_of(4);
    } catch (const std::bad_alloc&) {
    }
    allocation_budget::allowed = -1;
    EXPECT_EQ((std::vector<ulong32>{0, 1, 2, 3}), info.prims_for_descents_of(4))
        << allowed << " allocations allowed";
  }
}

}  // namespace
}  // namespace kalvor
