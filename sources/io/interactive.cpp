#include "interactive.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "basic_io.h"
#include "error.h"
#include "input.h"
#include "interactive_lattice.h"
#include "interactive_lietype.h"
#include "ioutils.h"
#include "realform_io.h"
#include "rootdata.h"

namespace kalvor {
namespace interactive {

std::string getFileName(const std::string& prompt) {
  input::InputBuffer buf;
  input::readAnswer(buf, prompt.c_str());
  std::string name;
  buf >> name;
  return name;
}

namespace {

// Asks with prompt until open opens the file named, or the answer is empty.
// open returns nullptr on success, else the complaint to print.
template <typename Open>
bool askForBinaryOutput(const std::string& prompt, Open open) {
  for (;;) {
    const std::string name = getFileName(prompt);
    if (name.empty()) return false;
    const char* complaint = open(name);
    if (complaint == nullptr) return true;
    std::cerr << complaint << std::endl;
  }
}

const char* const openFailure = "Failed to open file for writing, try again.";

const std::ios_base::openmode binaryOutput =
    std::ios_base::out | std::ios_base::binary | std::ios_base::trunc;

}  // namespace

bool open_binary_file(std::ofstream& file, const std::string& prompt) {
  assert(!file.is_open());
  return askForBinaryOutput(prompt, [&](const std::string& name) {
    errno = 0;
    file.open(name, binaryOutput);
    if (file.is_open()) return static_cast<const char*>(nullptr);
    ioutils::reportCannotOpen("write", name, errno);
    return openFailure;
  });
}

bool open_binary_file(filewrite::WriteGuard& guard, const std::string& prompt,
                      const filewrite::WriteGuard* other) {
  assert(!guard.isOpen());
  return askForBinaryOutput(prompt, [&](const std::string& name) {
    if (other != nullptr && other->writes(name))
      return "Both outputs cannot go to one file, try again.";
    if (guard.open(name)) return static_cast<const char*>(nullptr);
    ioutils::reportCannotOpen("write", name, guard.refusal());
    return openFailure;
  });
}

namespace {

__extension__ typedef __int128 Wide;

// The product of a and b, exactly.
std::vector<std::vector<Wide>> product(const matrix::Matrix<int>& a,
                                       const matrix::Matrix<int>& b) {
  std::vector<std::vector<Wide>> p(a.numRows(),
                                   std::vector<Wide>(b.numColumns(), 0));
  for (ulong32 i = 0; i < a.numRows(); ++i)
    for (ulong32 j = 0; j < b.numColumns(); ++j)
      for (ulong32 l = 0; l < a.numColumns(); ++l)
        p[i][j] += Wide(a(i, l)) * b(l, j);
  return p;
}

// Whether d * B^-1, as matrix::Matrix::invert computes it, is exact: B is
// the matrix of the basis b, and the inversion neither threw nor wrapped.
bool invertsExactly(const latticetypes::WeightList& b) {
  const matrix::Matrix<int> B(b);
  matrix::Matrix<int> Binv(B);
  int d = 0;
  try {
    Binv.invert(d);
  } catch (const std::overflow_error&) {
    return false;
  }
  if (d <= 0) return false;
  const std::vector<std::vector<Wide>> p = product(B, Binv);
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < p[i].size(); ++j)
      if (p[i][j] != (i == j ? d : 0)) return false;
  return true;
}

// prd := the pre-root datum of lt in the basis b, when it can be computed
// exactly: the construction does not throw, every simple root in the basis
// b gives back its column of the Cartan matrix, and the basis inverts
// exactly (as the inner-class check needs). False otherwise, prd unchanged.
bool exactPreRootDatum(prerootdata::PreRootDatum& prd,
                       const lietype::LieType& lt,
                       const latticetypes::WeightList& b) {
  if (!invertsExactly(b)) return false;
  prerootdata::PreRootDatum p;
  try {
    prerootdata::PreRootDatum(lt, b).swap(p);
  } catch (const std::overflow_error&) {
    return false;
  } catch (const std::domain_error&) {
    return false;
  } catch (const std::invalid_argument&) {
    return false;
  }
  matrix::Matrix<int> C;
  prerootdata::cartanMatrix(C, lt);
  std::size_t k = 0;  // the simple roots follow the non-torus coordinates
  for (ulong32 node = 0; node < C.numRows(); ++node) {
    if (C(node, node) == 0) continue;  // a torus coordinate
    if (k == p.simpleRoots().size()) return false;
    const latticetypes::LatticeElt& root = p.simpleRoots()[k++];
    for (std::size_t x = 0; x < b.size(); ++x) {
      Wide v = 0;
      for (std::size_t j = 0; j < b.size(); ++j) v += Wide(b[j][x]) * root[j];
      if (v != C(node, x)) return false;
    }
  }
  if (k != p.simpleRoots().size()) return false;
  prd.swap(p);
  return true;
}

// Whether the involution m (in the simply connected coordinates) maps the
// lattice of lo's basis into itself: B^-1 m B is integral. Computed exactly
// from d B^-1, which the lattice question has checked.
bool checkInvolution(const matrix::Matrix<int>& m, const layout::Layout& lo) {
  const matrix::Matrix<int> B(lo.d_basis);
  matrix::Matrix<int> Binv(B);
  int d;
  Binv.invert(d);
  const std::vector<std::vector<Wide>> Bm = product(Binv, m);
  for (ulong32 i = 0; i < B.numRows(); ++i)
    for (ulong32 j = 0; j < B.numColumns(); ++j) {
      Wide r = 0;
      for (ulong32 l = 0; l < B.numRows(); ++l) r += Bm[i][l] * B(l, j);
      if (r % d != 0) return false;
    }
  return true;
}

// Whether inv is exactly B^-1 m B: B inv = m B, without wrap-around.
bool isConjugate(const matrix::Matrix<int>& inv, const matrix::Matrix<int>& m,
                 const matrix::Matrix<int>& B) {
  return product(B, inv) == product(m, B);
}

// The number at the read position of strm: the longest run of digits,
// consumed whole. False when there is no digit or the run exceeds 32 bits.
bool readNumber(ulong32& n, std::istream& strm) {
  if (!std::isdigit(strm.peek())) return false;
  unsigned long long v = 0;
  bool fits = true;
  while (std::isdigit(strm.peek())) {
    v = v * 10 + (strm.get() - '0');
    if (v > std::numeric_limits<ulong32>::max()) {
      fits = false;
      v = std::numeric_limits<ulong32>::max();  // keeps v bounded
    }
  }
  n = static_cast<ulong32>(v);
  return fits;
}

// The number answered on buf, skipping blanks first; none when the answer
// is no number (see readNumber).
bool answeredNumber(ulong32& n, input::InputBuffer& buf) {
  ioutils::skipSpaces(buf);
  return readNumber(n, buf);
}

bool isMember(ulong32 n, const bitmap::BitMap& vals) {
  return n < vals.capacity() && vals.isElement(n);
}

void printNames(const bitmap::BitMap& shown, const realform_io::Interface& I) {
  for (bitmap::BitMap::iterator i = shown.begin(); i != shown.end(); ++i)
    std::cout << *i << ": " << I.typeName(*i) << std::endl;
}

// The real-form question on one side: the unique form is announced, else
// the forms are listed and one is chosen by its shown number.
ulong32 chooseForm(const realform_io::Interface& I, const char* unique,
                   const char* list) {
  if (I.numRealForms() == 1) {
    std::cout << unique << I.typeName(0) << std::endl;
    return I.out(0);
  }
  std::cout << list << std::endl;
  realform_io::printRealForms(std::cout, I);
  ulong32 n;
  getInteractive(n, "enter your choice: ", I.numRealForms());
  return I.out(n);
}

}  // namespace

input::InputBuffer& inputLine() {
  static input::InputBuffer inputBuf;
  return inputBuf;
}

void getInteractive(complexredgp::ComplexReductiveGroup*& G,
                    complexredgp_io::Interface*& CI) {
  lietype::LieType lt;
  getInteractive(lt);
  prerootdata::PreRootDatum prd;
  latticetypes::WeightList b;
  getInteractive(prd, b, lt);
  layout::Layout lo{lt, lietype::InnerClassType(), b};
  matrix::Matrix<int> inv;
  getInnerClass(inv, lo);

  std::unique_ptr<const rootdata::RootDatum> rd(new rootdata::RootDatum(prd));
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group(
      new complexredgp::ComplexReductiveGroup(std::move(rd), inv));
  std::unique_ptr<complexredgp_io::Interface> interface(
      new complexredgp_io::Interface(*group, lo));
  G = group.release();
  CI = interface.release();
}

void getInteractive(lietype::LieType& lt) {
  input::HistoryBuffer buf;
  input::readAnswer(buf, "Lie type: ", true);
  while (!interactive_lietype::checkLieType(buf))
    input::readAnswer(buf, "Lie type (? to abort): ", true);

  input::InputBuffer& typeAhead = inputLine();
  typeAhead.str(buf.str());
  typeAhead.reset();
  lietype::LieType result;
  interactive_lietype::readLieType(result, typeAhead);
  lt.swap(result);
}

void getInteractive(prerootdata::PreRootDatum& prd,
                    latticetypes::WeightList& b, const lietype::LieType& lt) {
  std::vector<int> invf;
  latticetypes::WeightList basis;
  interactive_lattice::smithBasis(invf, basis, lt);
  prerootdata::PreRootDatum result;
  interactive_lattice::getLattice(
      invf, basis, [&](const latticetypes::WeightList& candidate) {
        return exactPreRootDatum(result, lt, candidate);
      });
  b.swap(basis);
  prd.swap(result);
}

void getInteractive(lietype::InnerClassType& ict, const lietype::LieType& lt) {
  input::InputBuffer& buf = inputLine();
  if (!interactive_lietype::checkInnerClass(buf, lt, false)) {
    const char* prompt = "enter inner class(es): ";
    for (;;) {
      input::readAnswer(buf, prompt);
      if (interactive_lietype::checkInnerClass(buf, lt, true)) break;
      prompt = "enter inner class(es) (? to abort): ";
    }
  }
  lietype::InnerClassType result;
  interactive_lietype::readInnerClass(result, buf, lt);
  ict.swap(result);
}

void getInnerClass(matrix::Matrix<int>& inv, layout::Layout& lo) {
  lietype::InnerClassType ict;
  getInteractive(ict, lo.d_type);
  matrix::Matrix<int> m;
  lietype::involution(m, lo.d_type, ict);
  while (!checkInvolution(m, lo)) {
    std::cerr << "sorry, that inner class is not compatible with the weight "
                 "lattice"
              << std::endl;
    getInteractive(ict, lo.d_type);
    lietype::involution(m, lo.d_type, ict);
  }

  const matrix::Matrix<int> B(lo.d_basis);
  matrix::Matrix<int> result(m);
  matrix::invConjugate(result, B);
  if (!isConjugate(result, m, B)) {
    // the involution in the lattice basis does not fit in int
    std::cerr << "sorry, that lattice is too large to compute with"
              << std::endl;
    throw error::InputError();
  }
  lo.d_inner = ict;
  inv.swap(result);
}

void getInteractive(ulong32& c, const char* prompt, const bitmap::BitMap& vals,
                    input::InputBuffer* typeAhead) {
  if (typeAhead != nullptr) {
    ulong32 n;
    if (answeredNumber(n, *typeAhead) && isMember(n, vals)) {
      c = n;
      return;
    }
  }
  input::InputBuffer buf;
  input::readAnswer(buf, prompt);
  for (;;) {
    ulong32 n;
    if (answeredNumber(n, buf) && isMember(n, vals)) {
      c = n;
      return;
    }
    std::cout << "sorry, value must be one of ";
    basic_io::seqPrint(std::cout, vals.begin(), vals.end(), ",", "", "")
        << std::endl;
    input::readAnswer(buf, "try again (? to abort): ");
  }
}

void getInteractive(ulong32& c, const char* prompt, ulong32 n) {
  input::InputBuffer buf;
  input::readAnswer(buf, prompt);
  for (;;) {
    ulong32 x;
    if (answeredNumber(x, buf) && x < n) {
      c = x;
      return;
    }
    std::cout << "sorry, value must be between 0 and " << n - 1 << std::endl;
    input::readAnswer(buf, "try again (? to abort): ");
  }
}

void bitMapPrompt(std::string& prompt, const char* mess,
                  const bitmap::BitMap& vals) {
  std::ostringstream text;
  text << mess << " (one of ";
  basic_io::seqPrint(text, vals.begin(), vals.end(), ",", "", "") << "): ";
  prompt = text.str();
}

void getCartanClass(unsigned& cn, const bitmap::BitMap& cs,
                    input::InputBuffer& line) {
  if (cs.size() == 1) {
    std::cout << "there is a unique conjugacy class of Cartan subgroups"
              << std::endl;
    cn = cs.front();
    return;
  }
  std::string prompt;
  bitMapPrompt(prompt, "cartan class", cs);
  ulong32 c;
  getInteractive(c, prompt.c_str(), cs, &line);
  cn = c;
}

void getInteractive(unsigned& rf, const complexredgp_io::Interface& CI) {
  rf = chooseForm(CI.realFormInterface(), "there is a unique real form: ",
                  "(weak) real forms are:");
}

void getInteractive(realredgp::RealReductiveGroup& G_R,
                    complexredgp_io::Interface& CI) {
  unsigned rf;
  getInteractive(rf, CI);
  realredgp::RealReductiveGroup G(CI.complexGroup(), rf);
  G_R.swap(G);
}

void getInteractive(unsigned& drf, const complexredgp_io::Interface& CI,
                    const std::vector<unsigned>& drfl, tags::DualTag) {
  const realform_io::Interface& D = CI.dualRealFormInterface();
  if (drfl.size() == 1) {
    std::cout << "there is a unique dual real form choice: "
              << D.typeName(D.in(drfl[0])) << std::endl;
    drf = drfl[0];
    return;
  }
  bitmap::BitMap shown(D.numRealForms());
  for (unsigned x : drfl) shown.insert(D.in(x));
  std::cout << "possible (weak) dual real forms are:" << std::endl;
  printNames(shown, D);
  ulong32 n;
  getInteractive(n, "enter your choice: ", shown, nullptr);
  drf = D.out(n);
}

void getInteractive(unsigned& drf, const complexredgp_io::Interface& CI,
                    tags::DualTag) {
  drf = chooseForm(CI.dualRealFormInterface(),
                   "there is a unique dual real form: ",
                   "(weak) dual real forms are:");
}

}  // namespace interactive
}  // namespace kalvor
