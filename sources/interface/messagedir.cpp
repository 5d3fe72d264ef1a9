#include "messagedir.h"

// This file is compiled into the library with the source tree's directory,
// and once more into the installed program with KALVOR_INSTALLED_MESSAGE_DIR;
// the program's own definition then keeps the library's out of the link. It
// must define nothing else.

namespace kalvor {
namespace messagedir {

const char* directory() {
#ifdef KALVOR_INSTALLED_MESSAGE_DIR
  return KALVOR_INSTALLED_MESSAGE_DIR;
#else
  return KALVOR_MESSAGE_DIR;
#endif
}

}  // namespace messagedir
}  // namespace kalvor
