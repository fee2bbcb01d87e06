// Word's Find object: what to look for and how, the replacement, and Execute, which searches
// the range or selection it belongs to (the rules are written in office/word.h).
#pragma once

#include "base/export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zk::office {

inline constexpr int32_t wdFindStop = 0, wdFindContinue = 1, wdFindAsk = 2;
inline constexpr int32_t wdReplaceNone = 0, wdReplaceOne = 1, wdReplaceAll = 2;

struct RangeState;

// The formatting a find must match or a replacement gets.
struct FindFont {
  std::optional<std::u16string> Name;
};

struct ExecuteArgs {
  std::optional<std::u16string> FindText = {};
  std::optional<bool> MatchCase = {}, MatchWholeWord = {}, MatchAllWordForms = {}, Forward = {}, Format = {};
  std::optional<int32_t> Wrap = {};
  std::optional<std::u16string> ReplaceWith = {};
  std::optional<int32_t> Replace = {};
};

class ZK_HOST_API Find {
 public:
  std::u16string Text;
  bool MatchCase = false, MatchWholeWord = false, MatchAllWordForms = false;
  bool Forward = true;
  int32_t Wrap = wdFindStop;
  bool Format = false;
  bool Found = false;
  struct ZK_HOST_API ReplacementT {
    std::u16string Text;
    FindFont font;
    void FontName(std::u16string name);
    void ClearFormatting();
    Find* owner = nullptr;
  } Replacement;
  const FindFont& Font() const { return font_; }
  void FontName(std::u16string name);
  void ClearFormatting();
  bool Execute(const ExecuteArgs& args = {});

 private:
  friend class WordRange;  // which gives it the range to search from
  FindFont font_;
  // The range or selection it searches from.
  std::weak_ptr<RangeState> scope_;
};

}  // namespace zk::office
