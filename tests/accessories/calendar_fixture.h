// The calendar form on a simulated machine whose clock says `today`, shown as the menus show it.
#pragma once

#include <memory>
#include <string>

#include "accessories/frm_calan.h"
#include "base/text.h"
#include "platform/machine.h"

namespace zk::accessories {

struct Calendar {
  platform::Machine m;
  platform::App app;
  platform::Forms forms{m.windows, m.messageBoxes, app};
  std::unique_ptr<frmCalan> form;
  explicit Calendar(platform::CivilDate today) {
    m.clock.Set(today);
    form = std::make_unique<frmCalan>(forms, m.clock);
    form->Show();
  }
  // The six date boxes: "day/month/year = day1/month1/year1".
  std::string Fields() const {
    auto t = [](const platform::TextBox& b) { return ToUtf8(b.Text()); };
    return t(form->txtDay) + "/" + t(form->txtMonth) + "/" + t(form->txtYear) + " = " + t(form->txtDay1) + "/" +
           t(form->txtMonth1) + "/" + t(form->txtYear1);
  }
  std::string Shown() const { return std::to_string(form->ShownMonth()) + "/" + std::to_string(form->ShownYear()); }
  std::string LastMessage() const {
    return m.messageBoxes.shown.empty() ? "" : ToUtf8(m.messageBoxes.shown.back().prompt);
  }
};

}  // namespace zk::accessories
