#include "emptymode.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "filekl.h"
#include "helpmode.h"
#include "ioutils.h"
#include "mainmode.h"
#include "special.h"
#include "test.h"
#include "wgraph.h"
#include "wgraph_io.h"

namespace kalvor {
namespace emptymode {

namespace {

const char* name = "the Kalvor Software Package";
const char* version = "0.3";

// The entry action: the banner.
void printVersion() {
  std::cout << "This is " << name << " version " << version << "."
            << std::endl;
  std::cout << "Build date: " << __DATE__ << " at " << __TIME__ << "."
            << std::endl;
  std::cout << "Enter \"help\" if you need assistance." << std::endl
            << std::endl;
}

void help_f() {
  helpmode::intro_h();
  commands::activate(helpmode::helpMode());
}

void q_h() { helpmode::printHelp("q.help"); }

// The three files of a block written by blockwrite and klwrite, and the
// output of a listing made from them, asked for in this order; nothing is
// read before the output is chosen. Released in the reverse order.
struct StoredBlock {
  ioutils::InputFile block{"block information", filekl::binary_in};
  ioutils::InputFile matrix{"matrix information", filekl::binary_in};
  ioutils::InputFile polynomials{"polynomial information", filekl::binary_in};
  ioutils::OutputFile out;

  // The W-graph of the stored block; prints its edge statistics. A file
  // the readers refuse is named in the message.
  wgraph::WGraph wGraph() {
    try {
      return wgraph::wGraph(block, matrix, polynomials);
    } catch (const filekl::ReadError& e) {
      throw std::runtime_error(std::string(e.what()) + " (in " +
                               file(e.kind()).name() + ")");
    }
  }

  const ioutils::InputFile& file(filekl::FileKind kind) const {
    switch (kind) {
      case filekl::FileKind::Block:
        return block;
      case filekl::FileKind::Matrix:
        return matrix;
      case filekl::FileKind::Polynomial:
      case filekl::FileKind::Progress:  // not read here
        break;
    }
    return polynomials;
  }
};

void extract_graph_f() {
  StoredBlock files;
  wgraph_io::printWGraph(files.out, files.wGraph());
}

void extract_cells_f() {
  StoredBlock files;
  wgraph_io::printWDecomposition(files.out,
                                 wgraph::DecomposedWGraph(files.wGraph()));
}

// Enters the main mode, whose entry action asks for the group; a refusal
// leaves the empty mode current.
void type_f() {
  try {
    commands::activate(mainmode::mainMode());
  } catch (const commands::EntryError&) {
  }
}

}  // namespace

commands::CommandMode& emptyMode() {
  static commands::CommandMode mode("empty: ", printVersion, commands::relax_f,
                                    commands::defaultError);
  if (mode.empty()) {
    mode.add("", commands::relax_f);
    mode.add("help", help_f);
    mode.add("q", q_h);
    mode.add("qq", commands::exitInteractive);
    mode.add("type", type_f);
    mode.add("extract-graph", extract_graph_f);
    mode.add("extract-cells", extract_cells_f);
    special::addSpecialCommands(mode, EmptymodeTag());
    test::addTestCommands(mode, EmptymodeTag());
  }
  return mode;
}

}  // namespace emptymode
}  // namespace kalvor
