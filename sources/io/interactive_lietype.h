// Checking and reading the Lie type and the inner-class letters typed by the
// user.
//
// The text is an input buffer over the line just read (or the rest of the
// Lie-type line, for the inner class). A checker decides whether the text
// from the current read position on is acceptable, explains a refusal on
// std::cerr (the inner-class checker only when asked to) and always puts the
// read position back where it found it, with the state flags cleared. A
// reader is called only on text its checker accepted; it consumes what it
// reads.
//
// Lie type: factors separated by ".", each a letter of "ABCDEFGT" and a
// rank, blanks allowed before a letter, a rank and a "."; the type ends at
// the first character after a rank that is not ".". A torus Tn is stored as
// n factors (T, 1). Inner class: one symbol of "Ccesu" per factor, "C"
// covering two identical consecutive factors; "e" is stored as "c", and "u"
// as "s" except on D factors of even rank.
#pragma once

#include <ostream>

#include "input.h"
#include "lietype.h"

namespace kalvor {
namespace interactive_lietype {

// Whether buf holds a valid Lie type of total rank at most 16; prints the
// reason when not.
bool checkLieType(input::InputBuffer& buf);

// Whether buf holds one valid factor; prints the reason when not.
bool checkSimpleLieType(input::InputBuffer& buf);

// Whether the ranks of the factors in buf add up to at most 16. Silent.
bool checkTotalRank(input::InputBuffer& buf);

// Writes the rank rule of the type letter on strm (nothing for a letter
// without a rule).
std::ostream& printRankMessage(std::ostream& strm, char letter);

// Whether buf holds inner-class symbols for every factor of lt; prints the
// reason only when output is true. Symbols after the needed ones are not
// looked at.
bool checkInnerClass(input::InputBuffer& buf, const lietype::LieType& lt,
                     bool output);

// Appends the factors read from buf to lt and leaves the read position just
// after the type.
void readLieType(lietype::LieType& lt, input::InputBuffer& buf);

// ict := the inner-class letters read from buf for the factors of lt.
void readInnerClass(lietype::InnerClassType& ict, input::InputBuffer& buf,
                    const lietype::LieType& lt);

}  // namespace interactive_lietype
}  // namespace kalvor
