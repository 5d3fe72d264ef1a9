// Listings of a block, one line per element in element order: its x and y,
// length, Cartan class, descent status, cross action, Cayley transforms
// and twisted involution.
#pragma once

#include <iosfwd>

#include "bitset.h"
#include "blocks.h"
#include "descents.h"

namespace kalvor {
namespace block_io {

// "[" the codes of d for the generators s < rank joined by ",", "* " for a
// generator outside mask, "]".
std::ostream& printDescent(std::ostream& strm, const descents::DescentStatus& d,
                           unsigned rank, RankFlags mask);

// Per element: z(x,y):, length, Cartan class, descent status, cross images,
// Cayley pairs and the reduced word of the twisted involution. Element
// numbers take the digits of size - 1, x and y those of the K\G/B sizes
// less one, lengths and classes those of the last element's; "*" marks an
// undefined entry. An empty block prints nothing.
std::ostream& printBlock(std::ostream& strm, const blocks::Block& block);

// The same with the involution expression of the twisted involution in
// place of its reduced word.
std::ostream& printBlockD(std::ostream& strm, const blocks::Block& block);

// The elements all of whose generators in the support of their involution
// are descents: z(x,y):, length, Cartan class, the descent status, the
// status on the support and the involution expression.
std::ostream& printBlockU(std::ostream& strm, const blocks::Block& block);

}  // namespace block_io
}  // namespace kalvor
