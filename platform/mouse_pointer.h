// An object's mouse pointer (the MousePointer property of a form, a control, the screen or an
// Office application): the shape the pointer takes over it.
#pragma once

#include <cstdint>

namespace zk::platform {

// The shapes by number: 0 the default, 11 the hourglass, 15 size all.
inline constexpr int32_t vbDefault = 0, vbHourglass = 11, vbSizeAll = 15;

class IMousePointer {
 public:
  virtual ~IMousePointer() = default;
  virtual int32_t MousePointer() const = 0;
  virtual void MousePointer(int32_t shape) = 0;
};

// The mouse pointer of an object that keeps it as a plain property.
class MousePointerProperty : public IMousePointer {
 public:
  explicit MousePointerProperty(int32_t& property) : property_(property) {}
  int32_t MousePointer() const override { return property_; }
  void MousePointer(int32_t shape) override { property_ = shape; }

 private:
  int32_t& property_;
};

}  // namespace zk::platform
