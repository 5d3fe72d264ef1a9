#include "prettyprint.h"

#include <cassert>
#include <iomanip>
#include <ostream>

namespace kalvor {
namespace prettyprint {

std::ostream& printBasis(std::ostream& strm,
                         const std::vector<std::vector<int>>& b) {
  if (b.empty()) return strm;
  const std::size_t rows = b[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    for (const std::vector<int>& v : b) {
      assert(v.size() == rows);
      strm << std::setw(4) << v[i];
    }
    strm << '\n';
  }
  return strm;
}

std::ostream& printMonomial(std::ostream& strm, unsigned c, unsigned d,
                            const char* x) {
  if (d == 0) return strm << c;
  if (c != 1) strm << c;
  strm << x;
  if (d > 1) strm << "^" << d;
  return strm;
}

std::ostream& prettyPrint(std::ostream& strm, const std::vector<ulong32>& v) {
  strm << "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) strm << ",";
    strm << v[i];
  }
  return strm << "]";
}

}  // namespace prettyprint
}  // namespace kalvor
