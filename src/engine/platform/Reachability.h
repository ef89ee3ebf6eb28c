#pragma once
// Whether the device can reach the network at all (not whether a given server answers).

namespace engine {

class Reachability {
 public:
  virtual ~Reachability() = default;
  [[nodiscard]] virtual bool IsReachable() const = 0;
};

// Reachable when some network interface is up with an address that is not loopback; `forcedOffline`
// (the --offline flag) makes it unreachable whatever the interfaces say.
class DesktopReachability : public Reachability {
 public:
  explicit DesktopReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  [[nodiscard]] bool IsReachable() const override;

 private:
  bool forcedOffline_;
};

class TestReachability : public Reachability {
 public:
  explicit TestReachability(bool reachable = true) : reachable_(reachable) {}
  [[nodiscard]] bool IsReachable() const override { return reachable_; }
  void Set(bool reachable) { reachable_ = reachable; }

 private:
  bool reachable_;
};

}  // namespace engine
