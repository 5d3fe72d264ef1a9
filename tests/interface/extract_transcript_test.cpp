// Transcripts of extract-graph and extract-cells: the program itself reads
// the block, KL matrix and KL polynomial files written here from computed
// blocks, with a command script on its standard input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "filekl.h"
#include "gkmod/filekl_fixtures.h"
#include "gkmod/kl_fixtures.h"
#include "interface/program_session.h"
#include "kl.h"
#include "wgraph.h"
#include "wgraph_io.h"

namespace kalvor {
namespace {

using testing_support::contents;
using testing_support::runProgram;
using testing_support::ScratchDir;
using testing_support::Session;

void writeFiles(const ScratchDir& dir, const kl::KLContext& klc) {
  std::ofstream block(dir.file("block"), std::ios_base::binary);
  filekl::write_block_file(klc.block(), block);
  std::ofstream matrix(dir.file("matrix"), std::ios_base::binary);
  filekl::write_matrix_file(klc, matrix);
  std::ofstream polynomials(dir.file("pol"), std::ios_base::binary);
  filekl::write_KL_store(klc.polStore(), polynomials);
}

const char* const banner =
    "This is the Kalvor Software Package version 0.3.\n"
    "Build date: <masked>\n"
    "Enter \"help\" if you need assistance.\n"
    "\n";

const char* const questions =
    "Give input file for block information (? to abandon): block\n"
    "Give input file for matrix information (? to abandon): matrix\n"
    "Give input file for polynomial information (? to abandon): pol\n"
    "Name an output file (return for stdout, ? to abandon): ";

// SL(2,R): two discrete series below the principal series, whose descent
// set holds the simple root; the edges go from it to both.
TEST(ExtractTranscriptTest, SL2R) {
  const fixtures::KLCase c = fixtures::klCase({{'A', 1}}, "s", fixtures::SC, 0, 0);
  ScratchDir dir;
  writeFiles(dir, *c.context);
  const Session r = runProgram(dir,
                           "extract-graph\nblock\nmatrix\npol\n\n"
                           "extract-cells\nblock\nmatrix\npol\n\nqq\n");
  const std::string report =
      "All edges found are simple.\n"
      "Total number of (directed) edges in graph is 2.\n";
  EXPECT_EQ(std::string(banner) + "empty: extract-graph\n" + questions + "\n" +
                report +
                "0:{}:{}\n"
                "1:{}:{}\n"
                "2:{1}:{(0,1),(1,1)}\n"
                "empty: extract-cells\n" +
                questions + "\n" + report +
                "// Cells and their vertices.\n"
                "#0={0}\n"
                "#1={1}\n"
                "#2={2}\n"
                "\n"
                "// Induced graph on cells.\n"
                "#0:.\n"
                "#1:.\n"
                "#2:->#0,#1.\n"
                "\n"
                "// Individual cells.\n"
                "// cell #0:\n"
                "0[0]: {}\n"
                "\n"
                "// cell #1:\n"
                "0[1]: {}\n"
                "\n"
                "// cell #2:\n"
                "0[2]: {1}\n"
                "\n"
                "empty: qq\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
}

// Larger blocks: the listings written to files equal those of the W-graph
// computed directly from the KL context.
TEST(ExtractTranscriptTest, ListingsAsComputedDirectly) {
  const struct {
    lietype::LieType type;
    const char* letters;
  } cases[] = {{{{'A', 2}}, "s"}, {{{'B', 2}}, "s"}, {{{'G', 2}}, "s"}};
  for (const auto& t : cases) {
    SCOPED_TRACE(fixtures::name(t.type, t.letters));
    const fixtures::KLCase c =
        fixtures::klCase(t.type, t.letters, fixtures::SC, 0, 0);
    wgraph::WGraph wg(c.block->rank());
    kl::wGraph(wg, *c.context);
    std::ostringstream graph, cells;
    wgraph_io::printWGraph(graph, wg);
    wgraph_io::printWDecomposition(cells, wgraph::DecomposedWGraph(wg));

    ScratchDir dir;
    writeFiles(dir, *c.context);
    const Session r = runProgram(dir,
                             "extract-graph\nblock\nmatrix\npol\ngraph.txt\n"
                             "extract-cells\nblock\nmatrix\npol\ncells.txt\n"
                             "qq\n");
    EXPECT_EQ(graph.str(), contents(dir.file("graph.txt")));
    EXPECT_EQ(cells.str(), contents(dir.file("cells.txt")));
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0, r.status);
  }
}

// A matrix file cut short: a clear message naming the file, and the session
// goes on; it ends with the status of a session in which a command failed.
TEST(ExtractTranscriptTest, TruncatedMatrixFile) {
  const fixtures::KLCase c = fixtures::klCase({{'B', 2}}, "s", fixtures::SC, 0, 0);
  ScratchDir dir;
  writeFiles(dir, *c.context);
  const std::string matrix = contents(dir.file("matrix"));
  dir.put("matrix", matrix.substr(0, matrix.size() - 3));
  const Session r = runProgram(dir, "extract-cells\nblock\nmatrix\npol\n\nqq\n");
  EXPECT_EQ(std::string(banner) + "empty: extract-cells\n" + questions +
                "\nempty: qq\n",
            r.out);
  EXPECT_EQ("error: KL matrix row table out of order (in matrix)\n", r.err);
  EXPECT_EQ(2, r.status);
}

}  // namespace
}  // namespace kalvor
