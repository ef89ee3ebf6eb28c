#pragma once
// The program's frame loop. On the desktop frames run back to back; in the browser one runs per animation
// frame (requestAnimationFrame), since a page that never returns to the browser draws nothing.

#include <functional>

namespace engine::platform {

// Calls `frame` until it returns false. In the browser this hands the loop to the page and does not return:
// the caller's locals stay alive for the page's lifetime, and nothing after the call runs. Trap: they stay
// alive only while no exception landing pad lies between main and this call (one would give their stack back
// as the hand-over unwinds), so the browser build compiles those files without exceptions (browser.cmake).
void RunFrames(std::function<bool()> frame);

}  // namespace engine::platform
