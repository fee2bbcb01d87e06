// ZK2004F: the find-and-replace add-in library.  Word loads it through its registration
// (pQuorvel.AddInDesigner1 under Word's Addins key, LoadBehavior 3: at every start) and connects
// its add-in class, which puts "Find and Replace (Geez)" on the Edit bar.
#include <span>

#include "addins/wordsearch/add_in_designer.h"
#include "office/addins.h"
#include "base/text.h"

namespace {

// The module's host objects: one set for the process.
zk::addins_shared::basSharedCode& Shared() {
  static zk::addins_shared::basSharedCode shared;
  return shared;
}

// The library's one class.
std::span<const zk::office::AddInRegistration> Classes() {
  static const zk::office::AddInRegistration classes[] = {zk::wordsearch::Registration()};
  return classes;
}

}  // namespace

ZK_ADDIN_LIBRARY(zk::wordsearch::kProgId, new zk::wordsearch::AddInDesigner1(Shared()), Classes())
