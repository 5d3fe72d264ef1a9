#include "interactive_lietype.h"

#include <cstring>
#include <iostream>
#include <limits>

#include "constants.h"

namespace kalvor {
namespace interactive_lietype {

namespace {

const char* const typeLetters = "ABCDEFGT";
const char* const innerClassLetters = "Ccesu";
const char* const UnequalRankTypes = "ADE";

bool isIn(char x, const char* set) {
  return x != '\0' && std::strchr(set, x) != nullptr;
}

// The next character, skipping blanks; 0 when nothing is left.
char readChar(input::InputBuffer& buf) {
  char x = '\0';
  buf >> x;
  return x;
}

// A rank: an unsigned decimal number after optional blanks. Text that is no
// number, a negative number and a number beyond 32 bits all give 0, a rank
// no letter allows (the stream's unsigned reader would wrap "-4294967295"
// to 1).
ulong32 readRank(input::InputBuffer& buf) {
  long long r = 0;
  buf >> r;
  if (!buf || r < 0 || r > std::numeric_limits<ulong32>::max()) return 0;
  return static_cast<ulong32>(r);
}

// The read position, with the state flags cleared first (a failed stream
// reports no position).
std::streampos notePosition(input::InputBuffer& buf) {
  buf.clear();
  return buf.tellg();
}

// Consumes one factor: a letter and a rank. Nothing calls it.
[[maybe_unused]] void ignoreSimpleLieType(input::InputBuffer& buf) {
  readChar(buf);
  readRank(buf);
}

}  // namespace

std::ostream& printRankMessage(std::ostream& strm, char letter) {
  unsigned least = 0;  // the least rank of a letter with a range of ranks
  switch (letter) {
    case 'A':
    case 'T':
      least = 1;
      break;
    case 'B':
    case 'C':
      least = 2;
      break;
    case 'D':
      least = 4;
      break;
    case 'E':
      return strm << "sorry, in type E the rank must be 6, 7 or 8"
                  << std::endl;
    case 'F':
    case 'f':
      return strm << "sorry, in type " << letter << " the rank must be 4"
                  << std::endl;
    case 'G':
    case 'g':
      return strm << "sorry, in type " << letter << " the rank must be 2"
                  << std::endl;
    default:
      return strm;
  }
  return strm << "sorry, in type " << letter << " the rank must be between "
              << least << " and " << RANK_MAX << std::endl;
}

bool checkSimpleLieType(input::InputBuffer& buf) {
  const std::streampos pos = notePosition(buf);
  const char x = readChar(buf);
  if (!isIn(x, typeLetters)) {
    // An exhausted line has no character to show.
    std::cerr << "sorry, bad type ";
    if (x != '\0') std::cerr << x;
    std::cerr << " (should be one of " << typeLetters << ")" << std::endl;
    buf.reset(pos);
    return false;
  }
  const ulong32 n = readRank(buf);
  const bool ok = lietype::checkRank(x, n);
  if (!ok) printRankMessage(std::cerr, x);
  buf.reset(pos);
  return ok;
}

bool checkTotalRank(input::InputBuffer& buf) {
  const std::streampos pos = notePosition(buf);
  unsigned long long sum = 0;
  bool ok = true;
  for (;;) {
    readChar(buf);
    sum += readRank(buf);
    if (sum > RANK_MAX) {
      ok = false;
      break;
    }
    if (readChar(buf) != '.') break;
  }
  buf.reset(pos);
  return ok;
}

bool checkLieType(input::InputBuffer& buf) {
  const std::streampos pos = notePosition(buf);
  for (;;) {
    if (!checkSimpleLieType(buf)) {
      buf.reset(pos);
      return false;
    }
    readChar(buf);
    readRank(buf);
    if (readChar(buf) != '.') break;
  }
  buf.reset(pos);
  if (!checkTotalRank(buf)) {
    std::cerr << "sorry, rank should not exceed " << RANK_MAX << std::endl;
    return false;
  }
  return true;
}

bool checkInnerClass(input::InputBuffer& buf, const lietype::LieType& lt,
                     bool output) {
  const std::streampos pos = notePosition(buf);
  for (std::size_t i = 0; i < lt.size(); ++i) {
    const char x = readChar(buf);
    if (x == '\0') {
      if (output) std::cerr << "too few inner class symbols" << std::endl;
      buf.reset(pos);
      return false;
    }
    if (!isIn(x, innerClassLetters)) {
      if (output)
        std::cerr << "bad inner class symbol " << x << " (should be one of "
                  << innerClassLetters << ")" << std::endl;
      buf.reset(pos);
      return false;
    }
    if (x == 'C') {
      if (i + 1 == lt.size() || lt[i + 1] != lt[i]) {
        if (output)
          std::cerr << "bad inner class symbol C" << std::endl
                    << "(needs two identical consecutive types)" << std::endl;
        buf.reset(pos);
        return false;
      }
      ++i;
    } else if (x == 'u') {
      const lietype::SimpleLieType& t = lt[i];
      if (!isIn(t.first, UnequalRankTypes) ||
          (t.first == 'A' && t.second == 1) ||
          (t.first == 'E' && t.second != 6)) {
        if (output)
          std::cerr << "sorry, bad inner class symbol u" << std::endl
                    << "(allowed only for types A_n, n > 1, D_n, and E6)"
                    << std::endl;
        buf.reset(pos);
        return false;
      }
    }
  }
  buf.reset(pos);
  return true;
}

void readLieType(lietype::LieType& lt, input::InputBuffer& buf) {
  for (;;) {
    const char x = readChar(buf);
    const ulong32 n = readRank(buf);
    if (x == 'T')
      lt.insert(lt.end(), n, lietype::SimpleLieType('T', 1));
    else
      lt.push_back(lietype::SimpleLieType(x, n));
    const char next = readChar(buf);
    if (next == '.') continue;
    // The character after the type belongs to what follows; at the end of
    // the line there is none and the buffer stays failed.
    if (next != '\0') buf.putback(next);
    return;
  }
}

void readInnerClass(lietype::InnerClassType& ict, input::InputBuffer& buf,
                    const lietype::LieType& lt) {
  ict.clear();
  std::size_t j = 0;
  while (j < lt.size()) {
    char x = readChar(buf);
    if (x == 'e') x = 'c';
    if (x == 'u' && !(lt[j].first == 'D' && lt[j].second % 2 == 0)) x = 's';
    ict.push_back(x);
    j += x == 'C' ? 2 : 1;
  }
}

}  // namespace interactive_lietype
}  // namespace kalvor
