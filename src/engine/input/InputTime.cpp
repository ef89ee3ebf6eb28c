#include "engine/input/InputTime.h"

#include "engine/object/Time.h"

namespace engine {

double InputTime::Current() { return depth_ > 0 ? current_ : Time::unscaledTime; }

InputTime::Scope::Scope(double realTime) : previous_(current_) {
  current_ = realTime;
  ++depth_;
}

InputTime::Scope::~Scope() {
  current_ = previous_;
  --depth_;
}

}  // namespace engine
