#include "mainmode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "emptymode.h"
#include "io/scripted_input.h"
#include "io/stream_capture.h"

namespace kalvor {
namespace {

using testing_support::Capture;
using testing_support::ScriptedInput;

// Runs the command loop from the empty mode, with the main mode as its
// sub-mode as in the program, on script; returns what it printed on stdout
// after the banner.
std::string session(const std::string& script) {
  commands::CommandMode& empty = emptymode::emptyMode();
  std::vector<const commands::CommandMode*>& next = empty.next();
  if (std::find(next.begin(), next.end(), &mainmode::mainMode()) ==
      next.end())
    next.push_back(&mainmode::mainMode());

  ScriptedInput in(script);
  const Capture out(std::cout), err(std::cerr);
  commands::run(empty);
  const std::string text = out.text();
  // the banner ends with an empty line
  return text.substr(text.find("\n\n") + 2);
}

unsigned countLines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

TEST(MainModeTest, PositiveRootsAreAsManyAsTheClassificationSays) {
  struct Case {
    const char* type;
    unsigned positiveRoots;
  };
  const Case cases[] = {{"E8", 120}, {"E7", 63}, {"E6", 36}, {"F4", 24},
                        {"G2", 6},   {"B4", 16}, {"D5", 20}, {"A4", 10},
                        {"C3", 9},   {"A1.A1.T1", 2}};
  for (const Case& c : cases) {
    const std::string line = std::string(c.type) + " sc " +
                             (std::string(c.type) == "A1.A1.T1" ? "s s s" : "s");
    for (const char* command : {"posroots", "poscoroots",
                                "posroots_rootbasis",
                                "poscoroots_rootbasis"}) {
      const std::string out =
          session("type\n" + line + "\n" + command + "\n\nqq\n");
      EXPECT_EQ(countLines(out), c.positiveRoots) << c.type << command;
    }
    EXPECT_EQ(countLines(session("type\n" + line + "\nroots\n\nqq\n")),
              2 * c.positiveRoots)
        << c.type;
  }
}

// The Cartan matrix of a simple type in Bourbaki numbering, from its
// Dynkin diagram: entry (i, j) = <alpha_i, alpha_j^vee>, -1 between
// neighbours of equal length; between a long root l and a short root s the
// entry (l, s) is minus the bond multiplicity and (s, l) is -1.
std::vector<std::vector<int>> bourbaki(char letter, int n) {
  std::vector<std::vector<int>> m(n, std::vector<int>(n, 0));
  for (int i = 0; i < n; ++i) m[i][i] = 2;
  const auto bond = [&](int a, int b) { m[a - 1][b - 1] = m[b - 1][a - 1] = -1; };
  const auto multiple = [&](int longRoot, int shortRoot, int k) {
    m[longRoot - 1][shortRoot - 1] = -k;
    m[shortRoot - 1][longRoot - 1] = -1;
  };
  switch (letter) {
    case 'A':
      for (int i = 1; i < n; ++i) bond(i, i + 1);
      break;
    case 'B':  // alpha_n short
      for (int i = 1; i < n - 1; ++i) bond(i, i + 1);
      multiple(n - 1, n, 2);
      break;
    case 'C':  // alpha_n long
      for (int i = 1; i < n - 1; ++i) bond(i, i + 1);
      multiple(n, n - 1, 2);
      break;
    case 'D':
      for (int i = 1; i < n - 1; ++i) bond(i, i + 1);
      bond(n - 2, n);
      break;
    case 'E':  // 1-3-4-5-6-7-8 with 2 on 4
      bond(1, 3);
      bond(2, 4);
      for (int i = 3; i < n; ++i) bond(i, i + 1);
      break;
    case 'F':  // alpha_1, alpha_2 long
      bond(1, 2);
      multiple(2, 3, 2);
      bond(3, 4);
      break;
    case 'G':  // alpha_1 short
      multiple(2, 1, 3);
      break;
  }
  return m;
}

std::string printed(const std::vector<std::vector<int>>& m) {
  std::ostringstream strm;
  for (const std::vector<int>& row : m) {
    for (int x : row) {
      strm.width(4);
      strm << x;
    }
    strm << "\n";
  }
  return strm.str();
}

TEST(MainModeTest, CartanMatricesInBourbakiNumbering) {
  struct Case {
    char letter;
    int rank;
  };
  const Case cases[] = {{'A', 1}, {'A', 5}, {'B', 2}, {'B', 4}, {'C', 2},
                        {'C', 5}, {'D', 4}, {'D', 7}, {'E', 6}, {'E', 7},
                        {'E', 8}, {'F', 4}, {'G', 2}};
  for (const Case& c : cases) {
    const std::string type = c.letter + std::to_string(c.rank);
    for (const char* lattice : {"sc", "ad"})
      EXPECT_EQ(session("type\n" + type + " " + lattice + " c\ncmatrix\nqq\n"),
                printed(bourbaki(c.letter, c.rank)))
          << type << " " << lattice;
  }
  // a torus factor adds nothing
  EXPECT_EQ(session("type\nB3.T2 sc c c c\ncmatrix\nqq\n"),
            printed(bourbaki('B', 3)));
}

TEST(MainModeTest, TypeReplacesTheGroupAndQuitLeavesIt) {
  // "?" keeps the old group; q leaves, and cmatrix then asks again
  EXPECT_EQ(session("type\nG2 sc s\ntype\n?\ncmatrix\nq\ncmatrix\nA1 sc s\n"
                    "qq\n"),
            printed(bourbaki('G', 2)) + printed(bourbaki('A', 1)));
}

}  // namespace
}  // namespace kalvor
