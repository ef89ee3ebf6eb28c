#pragma once
// ParticleSystem: short-lived sparks, stars and glows — a burst at once (Emit, or bursts at set times) or a
// continuous stream (emissionRate per second) — simulated on game time and drawn as shapes or a picture.
//
// Randomness comes from the system's own seeded generator, so a run with a fixed frame time is repeatable.
// Particles live in a fixed-size array reserved once (settings.maxParticles): steady play allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

struct Range {
  float min = 0, max = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds after Play
  int count = 0;
};

struct ParticleSettings {
  enum class Look { Circle, Glow, Star, Square, Picture };
  enum class Space { World, Local };

  float duration = 1;        // seconds of one emission cycle
  bool looping = false;      // restart the cycle (and its bursts) when it ends
  bool playOnEnable = true;
  int maxParticles = 64;
  float emissionRate = 0;    // particles per second while playing; 0 = bursts only
  std::vector<ParticleBurst> bursts;

  Range lifetime{0.5f, 0.8f};   // seconds
  Range speed{1, 2};            // units per second
  Range size{0.1f, 0.2f};       // diameter, units
  float endSizeFactor = 0.2f;   // size at the end of life relative to the start
  float direction = 90;         // degrees; 90 = up
  float spread = 360;           // degrees around `direction`
  float spawnRadius = 0;        // particles start inside this circle
  Range rotation{0, 360};       // start angle
  Range angularVelocity{0, 0};  // degrees per second
  Vec2 gravity{0, 0};           // units per second²
  float drag = 0;               // fraction of speed lost per second
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  Look look = Look::Circle;
  std::string picture;          // Look::Picture: an atlas name
  Space space = Space::World;
  uint32_t seed = 1;
};

struct Particle {
  Vec2 position{}, velocity{};
  float age = 0, lifetime = 1;
  float size = 0.1f;
  float rotation = 0, angularVelocity = 0;
};

class ParticleSystem : public Component, public Drawable {
 public:
  ParticleSettings settings;
  // The space of the object's transform when drawing (the canvas or the world).
  bool canvasSpace = false;

  // Starts (or restarts) the emission cycle; particles already alive keep going.
  void Play();
  // Stops emitting; with `clear`, live particles vanish too.
  void Stop(bool clear = false);
  // Removes every live particle.
  void Clear();
  // Spawns `count` particles now (as many as there is room for).
  void Emit(int count);

  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  [[nodiscard]] bool isAlive() const { return playing_ || !particles_.empty(); }
  [[nodiscard]] size_t particleCount() const { return particles_.size(); }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  // Advances emission and particles by `deltaSeconds` (Update calls it with the frame time).
  void Simulate(float deltaSeconds);

  void Draw(Renderer& renderer) override;
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  float RandomIn(Range r) { return Lerp(r.min, r.max, Random01()); }
  void SpawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  size_t nextBurst_ = 0;
  uint32_t rng_ = 1;
  bool seeded_ = false;
  std::vector<Vec2> outline_;
};

}  // namespace engine::anim
