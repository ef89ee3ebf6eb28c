#pragma once
// SimplePool: recycles scene objects built from a prefab instead of creating and destroying them.
//
//   engine::Object* fx = SimplePool::Spawn(hitEffect, pos, {}, true);
//   Note* note = SimplePool::Spawn<Note>(notePrefab);
//   SimplePool::Despawn(&note->object());
//
// Pools are keyed by the Prefab itself (its address), so a prefab must outlive its pool.

#include <cstdint>
#include <vector>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Prefab.h"

class Pool;

// The marker the pool puts on every object it creates.
class PoolMember : public engine::Component {
 public:
  // The pool the object belongs to; kept alive by its members even after the pool is forgotten.
  std::shared_ptr<Pool> myPool;
};

// The parked objects of one prefab.
class Pool : public std::enable_shared_from_this<Pool> {
 public:
  Pool(const engine::Prefab& prefab, int initialQty);

  // The oldest parked object still alive, else a new one from the prefab; placed at `pos` (world) with
  // Euler rotation `rot` and set active or hidden as asked.
  engine::Object* Spawn(engine::Vec3 pos, engine::Vec3 rot, bool isActive);
  // Hides an active object and parks it at the end of the queue. An object already hidden is not queued again.
  void Despawn(engine::Object* obj);
  // Parked objects, counted as queued.
  [[nodiscard]] int StackCount() const { return int(inactive.size() - inactiveHead); }

  const engine::Prefab* template_;
  // Parked objects, oldest first from inactiveHead: a vector used as a queue, so taking and parking objects in
  // steady play reuses its memory (a deque takes a new block every few hundred).
  std::vector<engine::Handle<engine::Object>> inactive;
  size_t inactiveHead = 0;

 private:
  friend class SimplePool;
  // Parks `obj` without looking at its active flag (Preload parks objects it made hidden).
  void Park(engine::Object* obj);
};

class SimplePool {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 3;

  // Creates the map if missing; gives `prefab` (when given) a pool of starting capacity `qty` unless it has one.
  static void Init(const engine::Prefab* prefab = nullptr, int qty = DEFAULT_POOL_SIZE);

  static engine::Object* Spawn(const engine::Prefab& prefab, engine::Vec3 pos, engine::Vec3 rot, bool isActive);
  // At the origin, unrotated, active.
  static engine::Object* Spawn(const engine::Prefab& prefab) { return Spawn(prefab, {}, {}, true); }
  // The same, returning the spawned object's T (nullptr if the prefab's root has none).
  template <class T>
  static T* Spawn(const engine::Prefab& prefab, engine::Vec3 pos, engine::Vec3 rot, bool isActive) {
    engine::Object* o = Spawn(prefab, pos, rot, isActive);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* Spawn(const engine::Prefab& prefab) {
    return Spawn<T>(prefab, {}, {}, true);
  }

  // Nothing for a missing object; an object the pool never made is destroyed; otherwise its pool parks it.
  static void Despawn(engine::Object* obj);

  // Makes `qty` hidden objects at the origin and parks them all; returns them.
  static std::vector<engine::Object*> Preload(const engine::Prefab& prefab, int qty);

  // Destroys every parked object of `prefab` and forgets its pool. Live objects keep their marker: despawning
  // them later parks them in the forgotten pool, from which nothing spawns again.
  static void ClearAllPoolType(const engine::Prefab* prefab);

  // 0 for a missing prefab or one without a pool.
  [[nodiscard]] static int GetStackCount(const engine::Prefab* prefab);

  // Forgets every pool; parked and live objects stay as they are.
  static void ClearPool();

 private:
  using PoolMap = std::unordered_map<const engine::Prefab*, std::shared_ptr<Pool>>;
  // The map of this engine run, or nullptr before its first use.
  static PoolMap* pools();
  static PoolMap& EnsurePools();
};
