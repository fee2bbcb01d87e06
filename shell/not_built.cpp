/*
 * Names each unbuilt part and prints it as one line on standard error.
 */
#include "shell/not_built.h"

#include <iostream>

namespace zk::shell {

void SayNotBuilt(NotBuilt part) {
  const char* name = "";
  switch (part) {
    case NotBuilt::LegacyEngine:
      name = "the legacy-font engine (frmZK, an empty window for now)";
      break;
    case NotBuilt::OptionsDialog:
      name = "the options dialog";
      break;
  }
  std::cerr << "zk2009: " << name << " is not built yet\n";
}

}  // namespace zk::shell
