#include "core/AutoDestroy.h"

#include "core/SimplePool.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"

void AutoDestroy::OnEnable() { timeStart = engine::Time::Current().time; }

void AutoDestroy::Update() {
  if (engine::Time::Current().time - timeStart > timeOut) Retire();
}

void AutoDestroy::OnDisable() { Retire(); }

void AutoDestroy::Retire() {
  // Being destroyed (with its object or its scene): there is nothing left to retire into.
  if (isDestroyed() || object().isDestroyed()) return;
  switch (typeDestroy) {
    case TYPE_DESTROY::DISABLE: object().SetActive(false); break;
    // A despawn by the pool hides the object first, so this call finds it hidden and the pool queues it once.
    case TYPE_DESTROY::DESPAWN: SimplePool::Despawn(&object()); break;
    case TYPE_DESTROY::DESTROY: engine::Destroy(&object()); break;
  }
}
