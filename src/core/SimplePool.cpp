#include "core/SimplePool.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace {

// The map belongs to one run (it lives in the run context): objects of an earlier run are gone with it.
struct PoolState {
  std::unordered_map<const engine::Prefab*, std::shared_ptr<Pool>> map;
};

}  // namespace

// ---- Pool ----

Pool::Pool(const engine::Prefab& prefab, int initialQty) : template_(&prefab) {
  inactive.reserve(size_t(std::max(initialQty, 8)));
}

engine::Object* Pool::Spawn(engine::Vec3 pos, engine::Vec3 rot, bool isActive) {
  // Awake/OnEnable of a new object wait until it is placed and its flag is set, so a hidden spawn wakes only
  // when it is first shown.
  engine::Engine::ConstructScope scope;
  engine::Object* obj = nullptr;
  while (!obj) {
    if (inactiveHead == inactive.size()) {
      obj = engine::Instantiate(*template_);
      obj->AddComponent<PoolMember>()->myPool = shared_from_this();
      break;
    }
    engine::Object* next = inactive[inactiveHead].get();
    inactive[inactiveHead++] = {};
    if (inactiveHead == inactive.size()) {
      inactive.clear();
      inactiveHead = 0;
    }
    // Destroyed meanwhile (with its scene, say): skip it.
    if (next && !next->isDestroyed()) obj = next;
  }
  obj->transform.SetPosition(pos);
  engine::Transform* parent = obj->transform.parent();
  obj->transform.localEulerAngles = parent ? rot - engine::Vec3{0, 0, parent->worldRotation()} : rot;
  obj->SetActive(isActive);
  return obj;
}

void Pool::Despawn(engine::Object* obj) {
  if (!obj->activeSelf()) return;
  obj->SetActive(false);
  Park(obj);
}

void Pool::Park(engine::Object* obj) {
  if (inactiveHead > 0 && inactiveHead * 2 >= inactive.size()) {
    inactive.erase(inactive.begin(), inactive.begin() + std::ptrdiff_t(inactiveHead));
    inactiveHead = 0;
  }
  inactive.emplace_back(obj);
}

// ---- SimplePool ----

SimplePool::PoolMap* SimplePool::pools() {
  engine::Engine* e = engine::Engine::TryCurrent();
  PoolState* state = e ? e->ctx().find<PoolState>() : nullptr;
  return state ? &state->map : nullptr;
}

SimplePool::PoolMap& SimplePool::EnsurePools() { return engine::Engine::Current().ctx().ensure<PoolState>().map; }

void SimplePool::Init(const engine::Prefab* prefab, int qty) {
  PoolMap& map = EnsurePools();
  if (prefab && !map.contains(prefab)) map.emplace(prefab, std::make_shared<Pool>(*prefab, qty));
}

engine::Object* SimplePool::Spawn(const engine::Prefab& prefab, engine::Vec3 pos, engine::Vec3 rot, bool isActive) {
  Init(&prefab, DEFAULT_POOL_SIZE);
  // Hold the pool: a builder may clear pools while it runs.
  std::shared_ptr<Pool> pool = EnsurePools().at(&prefab);
  return pool->Spawn(pos, rot, isActive);
}

void SimplePool::Despawn(engine::Object* obj) {
  if (!obj || obj->isDestroyed()) return;
  PoolMember* member = obj->GetComponent<PoolMember>();
  if (!member || !member->myPool) {
    engine::Destroy(obj);
    return;
  }
  std::shared_ptr<Pool> pool = member->myPool;
  pool->Despawn(obj);
}

std::vector<engine::Object*> SimplePool::Preload(const engine::Prefab& prefab, int qty) {
  Init(&prefab, qty);
  std::shared_ptr<Pool> pool = EnsurePools().at(&prefab);
  std::vector<engine::Object*> objects;
  objects.reserve(size_t(std::max(qty, 0)));
  for (int i = 0; i < qty; ++i) objects.push_back(pool->Spawn({}, {}, false));
  // They were made hidden, so a plain despawn would skip them and leave the pool empty: park them directly.
  for (engine::Object* o : objects) pool->Park(o);
  return objects;
}

void SimplePool::ClearAllPoolType(const engine::Prefab* prefab) {
  if (!prefab) return;
  PoolMap* map = pools();
  if (!map) {
    engine::log::Info("pool null");
    map = &EnsurePools();
  }
  auto it = map->find(prefab);
  if (it == map->end()) {
    engine::log::Info("not ct,eturn");
    return;
  }
  std::shared_ptr<Pool> pool = it->second;
  map->erase(it);
  for (size_t i = pool->inactiveHead; i < pool->inactive.size(); ++i) {
    if (engine::Object* o = pool->inactive[i].get()) engine::Destroy(o);
  }
  pool->inactive.clear();
  pool->inactiveHead = 0;
}

int SimplePool::GetStackCount(const engine::Prefab* prefab) {
  PoolMap& map = EnsurePools();
  if (!prefab) return 0;
  auto it = map.find(prefab);
  return it == map.end() ? 0 : it->second->StackCount();
}

void SimplePool::ClearPool() { EnsurePools().clear(); }
