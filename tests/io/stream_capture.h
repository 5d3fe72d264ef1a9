// Collects what is written on a stream while it lives. The stream gets its
// own buffer back when the object ends, also when a test leaves by an
// exception, so later output never reaches a destroyed buffer.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace kalvor {
namespace testing_support {

class Capture {
 public:
  explicit Capture(std::ostream& strm)
      : d_strm(strm), d_old(strm.rdbuf(d_text.rdbuf())) {}
  ~Capture() { d_strm.rdbuf(d_old); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::string text() const { return d_text.str(); }

 private:
  std::ostream& d_strm;
  std::ostringstream d_text;  // made before d_old takes the stream's buffer
  std::streambuf* d_old;
};

}  // namespace testing_support
}  // namespace kalvor
