// The dialogues that read the user's choices through the line editor. An
// answer whose first non-blank character is '?' abandons the dialogue with
// error::InputError; so does end of input.
//
// A wrong answer is answered by a message and the question is asked again,
// with a prompt that mentions "? to abort". What a dialogue chooses reaches
// its caller only when the dialogue ends normally.
//
// The complex-group dialogue can be answered in one line: the accepted Lie
// type line is kept in the module's type-ahead buffer, and the lattice and
// inner-class questions take their answers from the rest of it before they
// ask. Real forms are typed and listed by their shown numbers; the dialogues
// hand back internal numbers.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "bitmap.h"
#include "complexredgp.h"
#include "complexredgp_io.h"
#include "constants.h"
#include "filewrite.h"
#include "input.h"
#include "ioutils.h"
#include "latticetypes.h"
#include "layout.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "realredgp.h"
#include "tags.h"

namespace kalvor {
namespace interactive {

// Asks with prompt and returns the first word of the answer, or the empty
// string when it has none. Touches no history. "?" throws error::InputError.
std::string getFileName(const std::string& prompt);

// Opens file (not yet open) for binary output, with truncation, on a name
// asked with prompt, asking again after a name that cannot be opened.
// Returns false, opening nothing, on an empty answer. "?" throws
// error::InputError and leaves file unopened.
bool open_binary_file(std::ofstream& file, const std::string& prompt);
// The same through guard (not open), whose stream the caller writes and
// which puts the file under its name once committed. A name that is the
// regular file other writes is refused with a message, and asked again.
bool open_binary_file(filewrite::WriteGuard& guard, const std::string& prompt,
                      const filewrite::WriteGuard* other = nullptr);

// Complex group.

// The whole complex-group dialogue: Lie type, lattice, inner class. On
// success G and CI point to a new group and a new interface of it, owned by
// the caller (the former pointers are overwritten, not freed). On "?"
// neither changes.
void getInteractive(complexredgp::ComplexReductiveGroup*& G,
                    complexredgp_io::Interface*& CI);

// The Lie type question. On success lt is replaced by the type and the
// type-ahead buffer holds the accepted line, read up to just after the type.
void getInteractive(lietype::LieType& lt);

// The lattice question for lt. On success b is the basis of the chosen
// lattice and prd the pre-root datum of lt in it (both replaced).
void getInteractive(prerootdata::PreRootDatum& prd,
                    latticetypes::WeightList& b, const lietype::LieType& lt);

// The inner-class question with the lattice check; lo holds the Lie type and
// the lattice basis. On success the letters of lo are set and inv is the
// distinguished involution in the lattice basis.
void getInnerClass(matrix::Matrix<int>& inv, layout::Layout& lo);

// The inner-class letters for lt, from the type-ahead buffer when it holds
// acceptable ones, else asked for. ict is replaced.
void getInteractive(lietype::InnerClassType& ict, const lietype::LieType& lt);

// The type-ahead buffer.
input::InputBuffer& inputLine();

// Numbers. A number is the longest run of decimal digits after the leading
// blanks; anything after it is ignored. No digit, a sign, or a number beyond
// 32 bits makes a wrong answer.

// c := a member of vals: the number typed ahead on typeAhead (may be null)
// when it is one, else asked for with prompt.
void getInteractive(ulong32& c, const char* prompt, const bitmap::BitMap& vals,
                    input::InputBuffer* typeAhead);

// c := a number below n, asked for with prompt.
void getInteractive(ulong32& c, const char* prompt, ulong32 n);

// prompt := mess " (one of " the members of vals joined by "," "): ".
void bitMapPrompt(std::string& prompt, const char* mess,
                  const bitmap::BitMap& vals);

// Cartan class, real forms.

// cn := a member of cs; a member typed ahead on line is taken. A set of one
// member is announced and nothing is read.
void getCartanClass(unsigned& cn, const bitmap::BitMap& cs,
                    input::InputBuffer& line);

// rf := the internal number of a real form of CI's group, chosen by its
// shown number (nothing is asked when there is only one).
void getInteractive(unsigned& rf, const complexredgp_io::Interface& CI);

// A real form as above; then G_R becomes the real group of that form. On
// "?" G_R is unchanged.
void getInteractive(realredgp::RealReductiveGroup& G_R,
                    complexredgp_io::Interface& CI);

// drf := one of the internal dual real form numbers of drfl, chosen by its
// shown number (nothing is asked when drfl has one entry).
void getInteractive(unsigned& drf, const complexredgp_io::Interface& CI,
                    const std::vector<unsigned>& drfl, tags::DualTag);

// drf := any dual real form of CI's group, as for the real forms.
void getInteractive(unsigned& drf, const complexredgp_io::Interface& CI,
                    tags::DualTag);

}  // namespace interactive
}  // namespace kalvor
