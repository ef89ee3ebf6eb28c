/*
 * Keeps a capped pool of short-lived particles moving and draws them. Update passes the frame time
 * to Simulate, which ages and moves live particles and then, while a cycle plays, calls Emit for
 * due bursts and the steady stream. Emit adds to particles_ through SpawnOne, and Draw reads the
 * result. Stopping ends only emission, so Simulate still carries the remaining particles through
 * their lives.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine::anim {

// Seeds on first use, so later changes to settings.seed have no effect and Play continues the
// sequence. Zero becomes 1 because xorshift can never leave zero.
float ParticleSystem::Random01() {
  if (!seeded_) {
    rng_ = settings.seed ? settings.seed : 1;
    seeded_ = true;
  }
  // xorshift32: tiny, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  if (particles_.capacity() < static_cast<size_t>(settings.maxParticles)) particles_.reserve(settings.maxParticles);
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Bursts at time 0 belong to the moment of Play, not to the next frame.
  Simulate(0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (particles_.capacity() < static_cast<size_t>(settings.maxParticles)) particles_.reserve(settings.maxParticles);
  // The excess is dropped, not queued: with 60 alive and a limit of 64, Emit(10) adds 4.
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(settings.maxParticles); ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  Particle p;
  float angle = (settings.direction + (Random01() - 0.5f) * settings.spread) * kDeg2Rad;
  float speed = RandomIn(settings.speed);
  // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  float r = settings.spawnRadius * std::sqrt(Random01());
  float a = Random01() * 2 * kPi;
  Vec2 offset{r * std::cos(a), r * std::sin(a)};
  p.position = settings.space == ParticleSettings::Space::World ? object().transform.WorldMatrix().Apply(offset) : offset;
  p.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
  p.lifetime = std::max(0.01f, RandomIn(settings.lifetime));
  p.size = RandomIn(settings.size);
  p.rotation = RandomIn(settings.rotation);
  p.angularVelocity = RandomIn(settings.angularVelocity);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Age and move what is alive; swap-remove the dead (order does not matter for drawing sparks).
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += settings.gravity * dt;
    // The clamp stops a long step from reversing the motion: drag 2 keeps 0.8 of the velocity at
    // dt 0.1 and none at dt 1.
    if (settings.drag > 0) p.velocity = p.velocity * std::max(0.0f, 1 - settings.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  if (!playing_) return;
  float before = cycleTime_;
  cycleTime_ += dt;
  // Bursts must be listed by ascending time, since the scan stops at the first one not yet due.
  while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= cycleTime_) {
    Emit(settings.bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (settings.emissionRate > 0) {
    float emitting = std::min(cycleTime_, settings.duration) - std::min(before, settings.duration);
    // The fraction carries over: 30 per second at 1/60 s adds about 0.5 a step, so a particle
    // appears roughly every second step.
    emitDebt_ += emitting * settings.emissionRate;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
  }
  if (cycleTime_ >= settings.duration) {
    if (settings.looping) {
      cycleTime_ -= settings.duration;
      nextBurst_ = 0;
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::Draw(Renderer& renderer) {
  Affine2D base = canvasSpace ? renderer.CanvasToScreen() : renderer.WorldToScreen();
  if (settings.space == ParticleSettings::Space::Local) base = base * object().transform.WorldMatrix();
  const Sprite* sprite =
      settings.look == ParticleSettings::Look::Picture ? renderer.atlas().Find(settings.picture) : nullptr;
  Mesh& mesh = renderer.Scratch();
  for (const Particle& p : particles_) {
    // SpawnOne keeps lifetime at 0.01 or more, so this division is defined.
    float t = p.age / p.lifetime;
    Color c = Lerp(settings.startColor, settings.endColor, t);
    float size = p.size * Lerp(1, settings.endSizeFactor, t);
    if (c.a <= 0.002f || size <= 0) continue;
    Affine2D m = base * Affine2D::TRS(p.position, p.rotation, {1, 1});
    float half = size / 2;
    switch (settings.look) {
      case ParticleSettings::Look::Circle: shapes::Circle(mesh, m, {}, half, c); break;
      case ParticleSettings::Look::Glow: shapes::Glow(mesh, m, {}, half, c); break;
      case ParticleSettings::Look::Star: shapes::Star(mesh, m, {}, half, half * 0.45f, c); break;
      case ParticleSettings::Look::Square: shapes::FillRect(mesh, m, {-half, -half, size, size}, c); break;
      case ParticleSettings::Look::Picture:
        if (sprite) renderer.DrawSprite(*sprite, m, {-half, -half, size, size}, c);
        break;
    }
  }
  // Shapes collect in one mesh and go out in a single draw; pictures were already drawn one by
  // one.
  if (!mesh.empty()) renderer.DrawMesh(mesh);
}

bool ParticleSystem::IsVisible() const { return !particles_.empty() && object().activeInHierarchy(); }

void ParticleSystem::OnEnable() {
  Register();
  if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  Unregister();
  // A pooled effect comes back clean.
  Stop(true);
}

void ParticleSystem::Update() { Simulate(Time::Current().deltaTime); }

}  // namespace engine::anim
