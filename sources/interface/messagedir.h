// Where the help texts are: a directory fixed when the program is built,
// ending in a path separator.
#pragma once

namespace kalvor {
namespace messagedir {

// The messages directory. A build-tree program reads the source tree's
// messages/; the installed program is linked with its own definition of
// this function, naming the installed copy.
const char* directory();

}  // namespace messagedir
}  // namespace kalvor
