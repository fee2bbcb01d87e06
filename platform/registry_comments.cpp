#include "platform/registry_comments.h"

#include <map>
#include <vector>

namespace zk::platform {

namespace {

struct Line {
  std::string_view text;  // without its line end
  std::string key;        // the key line it belongs to ("" before the first), folded
  std::string anchor;     // what identifies the line: "" for none (blank), else key + value name
};

std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The name part of a value line: "@" or the quoted name with its escapes, as written.
std::string_view ValueName(std::string_view line) {
  if (line.empty()) return {};
  if (line[0] == '@') return line.substr(0, 1);
  if (line[0] != '"') return {};
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      return line.substr(0, i + 1);
    }
  }
  return {};
}

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> out;
  std::string key;
  bool continued = false;  // the previous value line ended with a backslash
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Every carriage return before the line end goes: the reader takes one, and a comment
    // written back with one more would not read back the same.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Line l{line, key, {}};
    const bool wasContinued = continued;
    continued = false;
    if (wasContinued) {
      continued = !line.empty() && line.back() == '\\';
    } else if (!line.empty() && line.front() == '[') {
      key = Fold(line);
      l.key = key;
      l.anchor = key;
    } else if (!line.empty() && line.front() != ';') {
      const std::string_view name = ValueName(line);
      l.anchor = name.empty() ? key + "\n" + std::string(line) : key + "\n" + Fold(name);
      continued = line.back() == '\\';
    }
    out.push_back(l);
  }
  return out;
}

}  // namespace

std::string KeepComments(std::string_view oldText, std::string newText) {
  // The comment blocks of the old text by the anchor of the line after them.
  struct Block {
    std::string anchor, key, lines;
  };
  std::vector<Block> blocks;
  std::string pending;
  for (const Line& l : Lines(oldText)) {
    if (!l.text.empty() && l.text.front() == ';' && l.anchor.empty()) {
      pending.append(l.text).push_back('\n');
    } else if (!l.anchor.empty() && !pending.empty()) {
      blocks.push_back({l.anchor, l.key, std::move(pending)});
      pending.clear();
    }
  }
  if (blocks.empty() && pending.empty()) return newText;
  const std::vector<Line> lines = Lines(newText);
  std::map<std::string, size_t> lineOf;  // anchor -> index in lines (the first)
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].anchor.empty()) lineOf.emplace(lines[i].anchor, i);
  }
  std::map<size_t, std::string> before;  // line index -> comments to put before it
  std::string atEnd;
  for (Block& b : blocks) {
    auto it = lineOf.find(b.anchor);
    if (it == lineOf.end()) it = lineOf.find(b.key);
    if (it == lineOf.end()) {
      atEnd += b.lines;
    } else {
      before[it->second] += b.lines;
    }
  }
  atEnd += pending;
  std::string out;
  out.reserve(newText.size() + oldText.size() / 4);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto it = before.find(i); it != before.end()) out += it->second;
    out.append(lines[i].text).push_back('\n');
  }
  if (!atEnd.empty()) out += atEnd;
  return out;
}

}  // namespace zk::platform
