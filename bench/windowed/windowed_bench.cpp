// The windowed bench: notes on screen against their sound in the real output, and presses sent at known times.
//
// It runs beside `lanebeat` started in a window on an X display with SDL's `disk` audio driver (the output
// written to a file as it is played) and LANEBEAT_FRAME_LOG (what each presented frame showed, see
// src/app/FrameLog.cpp). run.sh starts everything; this program:
//   - follows the capture file as it grows (polled every 0.2 ms), which gives when each output sample was
//     handed to the "sound card" on the steady clock (run.sh makes SDL's writes to it unbuffered, see
//     unbuffered_capture.c; each buffer is heard from its write until the next);
//   - finds where the song's music starts in the capture (its reference rendering, `lanebeat audio
//     render-song`, matched sample by sample);
//   - with --press, sends real key presses through the X server (XTest) at the moment each player note's
//     sound is in the output, and records when each was sent;
//   - then matches every note's crossing of the target line on screen (from the frame log, interpolated
//     between presented frames) with its sound in the capture, and every pressed note's judged position.
// Build: g++ -O2 -std=c++20 bench/windowed/windowed_bench.cpp -o build/windowed_bench -lX11 \
//        /usr/lib/x86_64-linux-gnu/libXtst.so.6 -lpthread

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" int XTestFakeKeyEvent(Display*, unsigned int keycode, int isPress, unsigned long delay);

namespace {

constexpr double kRate = 48000.0;
constexpr double kTargetY = -3.5;

int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Write {
  int64_t ns;
  int64_t frames;  // frames in the file after this write
};

// ---- the capture, followed as it grows ----

class Capture {
 public:
  explicit Capture(std::string path) : path_(std::move(path)) {}
  void Follow(std::atomic<bool>& stop) {
    int64_t last = -1, lastChangeNs = NowNs();
    while (!stop) {
      struct stat st {};
      if (::stat(path_.c_str(), &st) == 0 && st.st_size != last) {
        last = st.st_size;
        lastChangeNs = NowNs();
        std::lock_guard lock(lock_);
        writes_.push_back({lastChangeNs, int64_t(st.st_size) / 8});
      }
      if (last > 0 && NowNs() - lastChangeNs > 4'000'000'000LL) break;  // the game has closed its output
      timespec pause{0, 200'000};
      nanosleep(&pause, nullptr);
    }
    done_ = true;
  }
  [[nodiscard]] bool done() const { return done_; }
  // The whole buffers written (SDL writes one 512-frame buffer at a time; a size caught in the middle of a
  // write is left out).
  [[nodiscard]] std::vector<Write> writes() const {
    std::lock_guard lock(lock_);
    std::vector<Write> out;
    out.reserve(writes_.size());
    for (const Write& w : writes_)
      if (w.frames % 512 == 0) out.push_back(w);
    return out;
  }
  // Interleaved stereo floats written so far.
  [[nodiscard]] std::vector<float> Samples() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<float> out;
    in.seekg(0, std::ios::end);
    const auto bytes = size_t(in.tellg()) / 8 * 8;
    in.seekg(0);
    out.resize(bytes / 4);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(bytes));
    return out;
  }

 private:
  std::string path_;
  mutable std::mutex lock_;
  std::vector<Write> writes_;
  std::atomic<bool> done_{false};
};

// When output frame `f` was heard: a written buffer plays from its write until the next one.
double WallOfFrame(const std::vector<Write>& w, double f) {
  if (w.size() < 2) return 0;
  auto it = std::upper_bound(w.begin(), w.end(), f, [](double x, const Write& a) { return x < double(a.frames); });
  if (it == w.begin()) it = w.begin() + 1;
  if (it == w.end()) {
    // Not written yet: on from the start of the last buffer written (heard from its write, as below), at
    // the pace of the last few hundred buffers. (Going on from its end instead would put every frame not
    // written yet one buffer early, and so the presses sent on them.)
    const Write& a = w[w.size() > 300 ? w.size() - 300 : 0];
    const Write& b = w.back();
    const Write& beforeLast = w[w.size() - 2];
    const double nsPerFrame = double(b.ns - a.ns) / double(std::max<int64_t>(1, b.frames - a.frames));
    return double(b.ns) + (f - double(beforeLast.frames)) * nsPerFrame;
  }
  // Buffer starting at prev.frames was written at it->ns; it plays until the write after it.
  const Write& start = *(it - 1);  // frames before this buffer
  const Write& written = *it;
  const Write* next = (it + 1) != w.end() ? &*(it + 1) : nullptr;
  const double begin = double(written.ns);
  const double end = next ? double(next->ns) : begin + double(written.frames - start.frames) / kRate * 1e9;
  const double frac = (f - double(start.frames)) / double(std::max<int64_t>(1, written.frames - start.frames));
  return begin + frac * (end - begin);
}

// ---- the reference music ----

std::vector<float> ReadWav16(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  for (size_t i = 12; i + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, &bytes[i + 4], 4);
    if (std::memcmp(&bytes[i], "data", 4) == 0) {
      const size_t n = std::min<size_t>(size, bytes.size() - i - 8) / 2;
      out.resize(n);
      for (size_t k = 0; k < n; ++k) {
        int16_t v;
        std::memcpy(&v, &bytes[i + 8 + k * 2], 2);
        out[k] = float(v) / 32767.f;
      }
      return out;
    }
    i += 8 + size;
  }
  return out;
}

// The capture frame where reference frame `refFrame` is, searched in [from, to); -1 when not found.
int64_t FindInCapture(const std::vector<float>& cap, const std::vector<float>& ref, int64_t refFrame, int64_t from,
                      int64_t to, int window = 1024) {
  const int64_t capFrames = int64_t(cap.size() / 2);
  for (int64_t c = std::max<int64_t>(0, from); c < std::min(to, capFrames - window); ++c) {
    bool same = true;
    for (int k = 0; k < window && same; k += 3) {
      const size_t r = size_t(refFrame + k) * 2, s = size_t(c + k) * 2;
      same = std::fabs(cap[s] - ref[r]) < 2.5e-4f;
    }
    if (same) return c;
  }
  return -1;
}

// The first reference frame with a clear sound after `after`, and silence-free around it.
int64_t FirstLoud(const std::vector<float>& ref, int64_t after) {
  for (size_t i = size_t(after) * 2; i < ref.size(); i += 2)
    if (std::fabs(ref[i]) > 0.05f) return int64_t(i / 2);
  return -1;
}

// ---- the frame log ----

struct MusicNote {
  int lane, owner;
  double seconds;
};
struct Drawn {
  int64_t ns;
  double y;
  bool active;
};
struct NoteTrack {
  int type = 0;
  bool player = false;
  double speed = 0;
  std::vector<Drawn> frames;
};
struct Judged {
  int lane;
  bool perfect;
  double errorMs;
};
struct FrameLog {
  std::vector<MusicNote> notes;
  std::vector<Judged> judged;  // the game's own judgements (J lines), when it writes them
  std::map<std::string, NoteTrack> tracks;
};

FrameLog ReadFrameLog(const std::string& path) {
  FrameLog log;
  std::ifstream in(path);
  int64_t frameNs = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    char kind = 0;
    s >> kind;
    if (kind == 'M') {
      MusicNote n{};
      s >> n.lane >> n.owner >> n.seconds;
      log.notes.push_back(n);
    } else if (kind == 'F') {
      double chart;
      s >> frameNs >> chart;
    } else if (kind == 'J') {
      Judged j{};
      int perfect = 0;
      s >> j.lane >> perfect >> j.errorMs;
      j.perfect = perfect != 0;
      log.judged.push_back(j);
    } else if (kind == 'N') {
      std::string id;
      int type, player, active;
      double y, speed;
      s >> id >> type >> player >> active >> y >> speed;
      NoteTrack& t = log.tracks[id];
      t.type = type, t.player = player != 0, t.speed = speed;
      t.frames.push_back({frameNs, y, active != 0});
    }
  }
  return log;
}

struct Crossing {
  int lane;
  bool player;
  double ns;           // when the drawn note reached the target line
  std::optional<double> hitY;  // where a pressed note was judged
  double speed;
};

// Each drawn note's crossing: between the two presented frames around the line, or, for a note judged above
// it, carried on its path from the last frame it moved.
std::vector<Crossing> Crossings(const FrameLog& log) {
  std::vector<Crossing> out;
  for (const auto& [id, t] : log.tracks) {
    if (t.type < 0 || t.frames.size() < 2 || t.speed == 0) continue;
    std::optional<double> crossNs, hitY;
    for (size_t i = 1; i < t.frames.size(); ++i) {
      const Drawn& a = t.frames[i - 1];
      const Drawn& b = t.frames[i];
      if (a.active && !b.active && t.player) hitY = b.y;
      if (!crossNs && a.y > kTargetY && b.y <= kTargetY && b.y < a.y) {
        crossNs = double(a.ns) + (a.y - kTargetY) / (a.y - b.y) * double(b.ns - a.ns);
      }
      if (!crossNs && a.active && !b.active && b.y > kTargetY) {
        crossNs = double(a.ns) + (a.y - kTargetY) / std::fabs(t.speed) * 1e9;
      }
    }
    if (crossNs) out.push_back({t.type, t.player, *crossNs, hitY, std::fabs(t.speed)});
  }
  std::sort(out.begin(), out.end(), [](const Crossing& a, const Crossing& b) { return a.ns < b.ns; });
  return out;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const double at = p * double(v.size() - 1);
  const size_t lo = size_t(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

}  // namespace

int main(int argc, char** argv) {
  std::string capturePath, framesPath, refPath, display = ":55", outPath;
  bool press = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--capture") capturePath = next();
    else if (a == "--frames") framesPath = next();
    else if (a == "--ref") refPath = next();
    else if (a == "--display") display = next();
    else if (a == "--out") outPath = next();
    else if (a == "--press") press = true;
  }
  if (capturePath.empty() || framesPath.empty() || refPath.empty()) {
    std::fprintf(stderr, "usage: windowed_bench --capture RAW --frames LOG --ref REF.wav [--press] [--display :N] [--out F]\n");
    return 2;
  }
  const std::vector<float> ref = ReadWav16(refPath);
  const int64_t refStart = FirstLoud(ref, 0);
  if (refStart < 0) {
    std::fprintf(stderr, "the reference music is silent\n");
    return 1;
  }
  Capture capture(capturePath);
  std::atomic<bool> stop{false};
  std::thread follower([&] { capture.Follow(stop); });

  // Where the music starts in the capture: a stretch 1.5 s into it (clear of the countdown's last sound),
  // matched sample by sample.
  const int64_t probe = refStart + int64_t(1.5 * kRate);
  int64_t musicStart = -1;
  while (musicStart < 0 && !capture.done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<float> cap = capture.Samples();
    const int64_t found = FindInCapture(cap, ref, probe, 0, int64_t(cap.size() / 2));
    if (found >= 0) musicStart = found - probe;
  }
  if (musicStart < 0) {
    stop = true;
    follower.join();
    std::fprintf(stderr, "the song's music never appeared in the capture\n");
    return 1;
  }
  std::fprintf(stderr, "music starts at capture frame %lld\n", (long long)musicStart);

  struct Sent {
    int lane;
    double targetNs, sentNs;
    double frame;  // the note's sound, capture frame
  };
  std::vector<Sent> sent;
  if (press) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) {
      std::fprintf(stderr, "cannot open display %s\n", display.c_str());
      return 1;
    }
    const char* keys[4] = {"d", "f", "j", "k"};
    unsigned codes[4];
    for (int l = 0; l < 4; ++l) codes[l] = XKeysymToKeycode(dpy, XStringToKeysym(keys[l]));
    FrameLog early = ReadFrameLog(framesPath);
    std::vector<MusicNote> player;
    for (const MusicNote& n : early.notes)
      if (n.owner == 0) player.push_back(n);
    std::sort(player.begin(), player.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    std::vector<std::pair<double, int>> ups;  // ns, lane
    for (const MusicNote& n : player) {
      if (capture.done()) break;  // the game has ended
      // The note's sound in the output, at the pace the output has kept so far.
      const double frame = double(musicStart) + n.seconds * kRate;
      double target = WallOfFrame(capture.writes(), frame);
      while (double(NowNs()) < target - 3e6 && !capture.done()) {
        for (auto it = ups.begin(); it != ups.end();) {
          if (double(NowNs()) >= it->first) {
            XTestFakeKeyEvent(dpy, codes[it->second], False, 0);
            XFlush(dpy);
            it = ups.erase(it);
          } else {
            ++it;
          }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        target = WallOfFrame(capture.writes(), frame);
      }
      while (double(NowNs()) < target) {
      }
      for (auto it = ups.begin(); it != ups.end();) {
        if (it->second == n.lane) {
          XTestFakeKeyEvent(dpy, codes[it->second], False, 0);
          it = ups.erase(it);
        } else {
          ++it;
        }
      }
      XTestFakeKeyEvent(dpy, codes[n.lane], True, 0);
      XFlush(dpy);
      sent.push_back({n.lane, target, double(NowNs()), frame});
      ups.push_back({target + 30e6, n.lane});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (auto& u : ups) XTestFakeKeyEvent(dpy, codes[u.second], False, 0);
    XFlush(dpy);
    XCloseDisplay(dpy);
  }
  follower.join();

  // ---- the figures ----
  const std::vector<Write> writes = capture.writes();
  const std::vector<float> cap = capture.Samples();
  // Drift of the capture against the reference (samples lost or doubled would show here): none expected.
  const FrameLog log = ReadFrameLog(framesPath);
  std::vector<Crossing> crossings = Crossings(log);
  std::vector<bool> used(crossings.size(), false);
  std::vector<double> offsetsMs, soundSeconds, errorsMs;
  int perfect = 0, pressedJudged = 0;
  for (const MusicNote& n : log.notes) {
    if (n.owner == 2) continue;
    const double soundNs = WallOfFrame(writes, double(musicStart) + n.seconds * kRate);
    // The drawn note of that lane and side nearest to its sound.
    int best = -1;
    double bestGap = 0.15e9;
    for (size_t i = 0; i < crossings.size(); ++i) {
      const Crossing& c = crossings[i];
      if (used[i] || c.lane != n.lane || c.player != (n.owner == 0)) continue;
      const double gap = std::fabs(c.ns - soundNs);
      if (gap < bestGap) bestGap = gap, best = int(i);
    }
    if (best < 0) continue;
    used[size_t(best)] = true;
    offsetsMs.push_back((crossings[size_t(best)].ns - soundNs) / 1e6);
    soundSeconds.push_back(n.seconds);
    if (const auto hitY = crossings[size_t(best)].hitY) {
      ++pressedJudged;
      // Where it was judged, as a time from the line: above it early (negative), below it late.
      errorsMs.push_back((kTargetY - *hitY) / crossings[size_t(best)].speed * 1000.0);
      if (*hitY >= -3.6 && *hitY < -3.3) ++perfect;
    }
  }
  // A hold's head goes on moving once hit, so where a note was left does not time every press: the game's own
  // judgements are used when the log has them.
  if (!log.judged.empty()) {
    errorsMs.clear();
    perfect = 0;
    for (const Judged& j : log.judged) {
      errorsMs.push_back(j.errorMs);
      if (j.perfect) ++perfect;
    }
    pressedJudged = int(log.judged.size());
  }
  // Drift: the least-squares slope of the offset against the song's time, per minute.
  double drift = NAN;
  if (offsetsMs.size() > 2) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(offsetsMs.size());
    for (size_t i = 0; i < offsetsMs.size(); ++i) {
      sx += soundSeconds[i], sy += offsetsMs[i], sxx += soundSeconds[i] * soundSeconds[i];
      sxy += soundSeconds[i] * offsetsMs[i];
    }
    drift = (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60.0;
  }
  std::vector<double> absOffsets;
  for (double o : offsetsMs) absOffsets.push_back(std::fabs(o));
  std::vector<double> sendLagMs;
  std::vector<double> soundLagMs;  // against the sound as the whole capture times it afterwards
  for (const Sent& s : sent) {
    sendLagMs.push_back((s.sentNs - s.targetNs) / 1e6);
    soundLagMs.push_back((s.sentNs - WallOfFrame(writes, s.frame)) / 1e6);
  }
  const double outputPace = writes.size() > 2 ? double(writes.back().frames - writes.front().frames) /
                                                   (double(writes.back().ns - writes.front().ns) / 1e9)
                                             : NAN;
  std::ostringstream report;
  report.setf(std::ios::fixed);
  report.precision(2);
  report << "notes matched: " << offsetsMs.size() << " of " << log.notes.size() << "\n"
         << "screen - sound, ms: median " << Percentile(offsetsMs, 0.5) << ", p95 |x| " << Percentile(absOffsets, 0.95)
         << ", max |x| " << (absOffsets.empty() ? NAN : *std::max_element(absOffsets.begin(), absOffsets.end()))
         << ", drift " << drift << " ms/min\n"
         << "output pace: " << outputPace << " frames/s of steady time\n";
  if (press) {
    report << "presses sent: " << sent.size() << ", send lag median " << Percentile(sendLagMs, 0.5) << " ms, max "
           << (sendLagMs.empty() ? NAN : *std::max_element(sendLagMs.begin(), sendLagMs.end())) << " ms\n"
           << "presses sent - their sound: median " << Percentile(soundLagMs, 0.5) << " ms, p5 "
           << Percentile(soundLagMs, 0.05) << ", p95 " << Percentile(soundLagMs, 0.95) << "\n"
           << "presses judged: " << pressedJudged << ", PERFECT " << perfect << " ("
           << (pressedJudged ? 100.0 * perfect / pressedJudged : 0.0) << "%), judged error median "
           << Percentile(errorsMs, 0.5) << " ms, p5 " << Percentile(errorsMs, 0.05) << ", p95 "
           << Percentile(errorsMs, 0.95) << "\n";
  }
  if (!outPath.empty()) {
    std::ofstream list(outPath + ".presses");
    for (const Sent& p : sent) list << p.lane << ' ' << int64_t(p.targetNs) << ' ' << int64_t(p.sentNs) << '\n';
  }
  std::fputs(report.str().c_str(), stdout);
  if (!outPath.empty()) std::ofstream(outPath) << report.str();
  (void)cap;
  return 0;
}
