#include "realmode.h"

#include <cassert>
#include <iostream>
#include <memory>

#include "complexredgp_io.h"
#include "error.h"
#include "interactive.h"
#include "ioutils.h"
#include "kgb.h"
#include "kgb_io.h"
#include "mainmode.h"
#include "realredgp.h"
#include "realredgp_io.h"
#include "special.h"
#include "test.h"

namespace kalvor {
namespace realmode {

namespace {

// The state of the mode, set by the entry action and cleared by the exit
// action; both null while the mode is not active.
std::unique_ptr<realredgp::RealReductiveGroup> G_R_pointer;
std::unique_ptr<realredgp_io::Interface> RI_pointer;

void real_mode_entry() {
  try {
    G_R_pointer = std::make_unique<realredgp::RealReductiveGroup>();
    interactive::getInteractive(*G_R_pointer,
                                mainmode::currentComplexInterface());
    RI_pointer = std::make_unique<realredgp_io::Interface>(
        *G_R_pointer, mainmode::currentComplexInterface());
  } catch (error::InputError& e) {
    RI_pointer.reset();
    G_R_pointer.reset();
    e("no real form set");
    throw commands::EntryError();
  } catch (...) {  // the mode is not entered: keep no half-made state
    RI_pointer.reset();
    G_R_pointer.reset();
    throw;
  }
}

void real_mode_exit() {
  RI_pointer.reset();
  G_R_pointer.reset();
}

// Asks for one of the real form's Cartan classes, a number typed after the
// command name being taken first.
unsigned askCartanClass() {
  unsigned cn = 0;
  interactive::getCartanClass(cn, currentRealGroup().cartanSet(),
                              commands::currentLine());
  return cn;
}

void components_f() {
  const size_t k = currentRealGroup().componentGroup().generators().size();
  if (k == 0)
    std::cout << "group is connected";
  else
    std::cout << "component group is (Z/2)^" << k;
  std::cout << std::endl;
}

void cartan_f() {
  currentRealGroup().fillCartan();
  ioutils::OutputFile file;
  file << std::endl;
  realredgp_io::printCartanClasses(file, currentRealInterface()) << std::endl;
}

void corder_f() {
  currentRealGroup().fillCartan();
  std::cout << "Hasse diagram of Cartan class ordering:" << std::endl;
  realredgp_io::printCartanOrder(std::cout, currentRealGroup());
}

void gradings_f() {
  currentRealGroup().fillCartan();
  const unsigned cn = askCartanClass();
  ioutils::OutputFile file;
  file << std::endl;
  complexredgp_io::printGradings(file, cn, mainmode::currentComplexInterface())
      << std::endl;
}

void realweyl_f() {
  currentRealGroup().fillCartan();
  const unsigned cn = askCartanClass();
  ioutils::OutputFile file;
  file << "\n";
  realredgp_io::printRealWeyl(file, currentRealGroup(), cn);
}

void strongreal_f() {
  currentRealGroup().fillCartan();
  const unsigned cn = askCartanClass();
  ioutils::OutputFile file;
  file << "\n";
  realredgp_io::printStrongReal(file, currentRealGroup(),
                                currentRealInterface().realFormInterface(),
                                cn);
}

// Enumerates the Cartan classes and prints the K\G/B size, the line that
// comes before the output question of the K\G/B listings. A set too large
// for 32-bit element numbers is refused after its size is shown.
void kgbSizeLine() {
  realredgp::RealReductiveGroup& G_R = currentRealGroup();
  G_R.fillCartan();
  std::cout << "kgbsize: " << G_R.exactKgbSize() << std::endl;
  G_R.kgbSize();  // throws when too large
}

void kgb_f() {
  kgbSizeLine();
  ioutils::OutputFile file;
  const kgb::KGB kgb(currentRealGroup(), bitmap::BitMap());
  kgb_io::printKGB(file, kgb);
}

void kgborder_f() {
  kgbSizeLine();
  ioutils::OutputFile file;
  kgb::KGB kgb(currentRealGroup(), bitmap::BitMap());
  kgb.fillBruhat();
  kgb_io::printBruhatOrder(file, kgb.bruhatOrder());
}

void realform_f() { changeRealForm(); }

// A new group leaves the real mode, whose real group belonged to the old
// one.
void type_f() {
  mainmode::changeComplexGroup("complex group and real form not changed",
                               commands::exitMode);
}

}  // namespace

commands::CommandMode& realMode() {
  static commands::CommandMode mode("real: ", real_mode_entry, real_mode_exit,
                                    commands::defaultError);
  if (mode.empty()) {
    commands::addCommands(mode, mainmode::mainMode());
    mode.add("components", components_f);
    mode.add("cartan", cartan_f);
    mode.add("corder", corder_f);
    mode.add("gradings", gradings_f);
    mode.add("realform", realform_f);
    mode.add("realweyl", realweyl_f);
    mode.add("strongreal", strongreal_f);
    mode.add("kgb", kgb_f);
    mode.add("kgborder", kgborder_f);
    mode.add("type", type_f);
    special::addSpecialCommands(mode, RealmodeTag());
    test::addTestCommands(mode, RealmodeTag());
  }
  return mode;
}

realredgp::RealReductiveGroup& currentRealGroup() {
  assert(G_R_pointer != nullptr);
  return *G_R_pointer;
}

ulong32 currentRealForm() { return currentRealGroup().realForm(); }

realredgp_io::Interface& currentRealInterface() {
  assert(RI_pointer != nullptr);
  return *RI_pointer;
}

void changeRealForm(void (*leave)()) {
  complexredgp_io::Interface& CI = mainmode::currentComplexInterface();
  realredgp::RealReductiveGroup G_R;
  try {
    interactive::getInteractive(G_R, CI);
  } catch (error::InputError& e) {
    e("real form not changed");
    return;
  } catch (error::InnerClassError& e) {
    e("that real form is not in the current inner class\n"
      "real form not changed");
    return;
  }
  leave();
  currentRealGroup().swap(G_R);
  realredgp_io::Interface RI(currentRealGroup(), CI);
  currentRealInterface().swap(RI);
}

}  // namespace realmode
}  // namespace kalvor
