/*
 * Builds the host's shared state; each status-bar text becomes current and is appended to the log,
 * and message boxes pass through the process's forms.
 */
#include "office/host.h"

namespace zk::office {

Host::Host(std::u16string name, std::vector<std::u16string> barNames, platform::Forms& forms)
    : name_(std::move(name)), forms_(forms), commandBars_(std::move(barNames)) {}

Host::~Host() = default;

void Host::StatusBar(std::u16string_view text) {
  statusBar_ = std::u16string(text);
  statusLog_.push_back(statusBar_);
}

int32_t Host::MsgBox(const std::u16string& prompt, int32_t buttons) {
  return forms_.messageBoxes.MsgBox(prompt, buttons, name_);
}

}  // namespace zk::office
