#include "engine/platform/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/object/Log.h"
#include "engine/platform/WebSupport.h"
#endif

namespace engine::platform {

#ifdef __EMSCRIPTEN__
namespace {

std::function<bool()>& PageFrame() {
  static std::function<bool()> frame;
  return frame;
}

void RunPageFrame() {
  if (PageFrame()()) return;
  emscripten_cancel_main_loop();
  log::Info("lanebeat: the game ended; reload the page to play again");
}

}  // namespace

void RunFrames(std::function<bool()> frame) {
  PageFrame() = std::move(frame);
  DescribeBrowserServices();
  // 0: the browser's own frame rate. The last argument ends this call by unwinding to the browser, without
  // destroying the caller's stack.
  emscripten_set_main_loop(RunPageFrame, 0, 1);
}
#else
void RunFrames(std::function<bool()> frame) {
  while (frame()) {
  }
}
#endif

}  // namespace engine::platform
