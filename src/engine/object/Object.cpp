/*
 * Implements the object tree and what follows from a node's place in it. Ownership runs downward
 * through unique_ptr lists, from a scene's roots_ through each children_, while parent_ and, on
 * roots, scene_ point back up. World transforms are not cached but worked out by walking up the
 * parents on each call. A change of active flag or parent ends in RefreshActive, which walks down
 * the subtree and tells the engine about the components it reaches.
 */
#include "engine/object/Object.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/routine/Routine.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

Affine2D Transform::LocalMatrix() const {
  return Affine2D::TRS(localPosition.xy(), localEulerAngles.z, {localScale.x, localScale.y});
}

// Each ancestor's matrix goes on the left, so the local one acts first and the root's last. A
// child at x 3 under an unrotated root at x 10 with scale 2 lands at 10 + 2 * 3 = 16.
Affine2D Transform::WorldMatrix() const {
  Affine2D m = LocalMatrix();
  for (Object* p = owner_->parent(); p; p = p->parent()) m = p->transform.LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  Vec2 xy = p ? p->WorldMatrix().Apply(localPosition.xy()) : localPosition.xy();
  return {xy.x, xy.y, localPosition.z};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  // Undoes the parent's matrix: under a parent at x 10 with scale 2, world x 16 gives local (16 -
  // 10) / 2 = 3. If that matrix has no inverse, Inverse returns the identity and the world value
  // is stored as local.
  Vec2 xy = p ? p->WorldMatrix().Inverse().Apply(world.xy()) : world.xy();
  localPosition = {xy.x, xy.y, world.z};
}

float Transform::worldRotation() const {
  float r = localEulerAngles.z;
  for (Object* p = owner_->parent(); p; p = p->parent()) r += p->transform.localEulerAngles.z;
  return r;
}

// Multiplies the scales axis by axis and ignores rotation, so below a turned, unevenly scaled
// parent it differs from what WorldMatrix does.
Vec2 Transform::lossyScale() const {
  Vec2 s{localScale.x, localScale.y};
  for (Object* p = owner_->parent(); p; p = p->parent()) {
    s.x *= p->transform.localScale.x;
    s.y *= p->transform.localScale.y;
  }
  return s;
}

// ---- Component ----

Component::Component() : life_(std::make_shared<LifeToken>()) {}
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is inactive only the flag is recorded; RefreshActive reports the component to
  // the engine once the object turns active.
  if (destroyed_ || !object_->activeInHierarchy()) return;
  Engine& engine = Engine::Current();
  if (enabled) {
    engine.ComponentActivated(this);
  } else if (enableDelivered_) {
    enableDelivered_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->activeInHierarchy()) {
    log::Warning("StartRoutine on '" + object_->name + "' refused: the object is inactive");
    return 0;
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().routines().Stop(id); }
void Component::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  if (destroyed_ || !object_->activeInHierarchy()) return;
  Engine::Current().invokes().Add(this, std::move(name), delaySeconds, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float rateSeconds, std::function<void()> fn) {
  if (destroyed_ || !object_->activeInHierarchy()) return;
  // The clamp turns a rate of -2 into 0, so it cannot be taken for the -1 that Invoke passes in
  // the same place.
  Engine::Current().invokes().Add(this, std::move(name), delaySeconds, std::max(rateSeconds, 0.0f), std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().invokes().Cancel(this, name); }
void Component::CancelInvoke() { Engine::Current().invokes().CancelAll(this); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().invokes().IsInvoking(this, name); }

// ---- Object ----

Object::Object(std::string objectName, Scene* owningScene)
    : name(std::move(objectName)), life_(std::make_shared<LifeToken>()), scene_(owningScene) {}

// Members are destroyed in reverse order of declaration, which would take components_ before
// children_; the explicit clears turn that round. life_ goes only after this body, so handles
// still return the object meanwhile.
Object::~Object() {
  // Children first, so that a child's components never outlive its parent's.
  children_.clear();
  components_.clear();
}

Object* Object::Create(std::string name, Object* parent) {
  Engine& engine = Engine::Current();
  std::unique_ptr<Object> owned(new Object(std::move(name), nullptr));
  Object* raw = owned.get();
  if (parent) {
    parent->AdoptChild(std::move(owned));
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    Scene* scene = engine.activeScene() ? engine.activeScene() : &engine.persistentScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  return raw;
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the engine hears of the component, because Component's methods use object_ without
  // a null check.
  raw->object_ = this;
  components_.push_back(std::move(component));
  Engine& engine = Engine::Current();
  engine.RegisterComponent(raw);
  if (activeInHierarchy_) engine.ComponentActivated(raw);
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  bool newState = parentActive && activeSelf_;
  // The same state here means the same state below, so the walk can stop. A child whose own flag
  // is off stops it this way and keeps its subtree inactive.
  if (newState == activeInHierarchy_) return;
  activeInHierarchy_ = newState;
  if (destroyed_) return;
  Engine& engine = Engine::Current();
  // A callback may flip the state again; stop walking once it has.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == newState; ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed()) continue;
    if (newState) engine.ComponentActivated(c); else engine.ComponentDeactivated(c);
  }
  for (size_t i = 0; i < children_.size() && activeInHierarchy_ == newState; ++i) {
    children_[i]->RefreshActive(newState);
  }
}

// Hands ownership to the caller, who must store the result: letting it go deletes this object.
// Null means no owner's list held it.
std::unique_ptr<Object> Object::DetachFromOwner() {
  std::vector<std::unique_ptr<Object>>* list = nullptr;
  if (parent_) list = &parent_->children_;
  else if (scene_) list = &scene_->roots_;
  std::unique_ptr<Object> self;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it != list->end()) {
      self = std::move(*it);
      list->erase(it);
    }
  }
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

// Leaves activeInHierarchy_ alone, so the caller must bring it in line: Create copies the
// parent's, SetParent calls RefreshActive.
void Object::AdoptChild(std::unique_ptr<Object> child, int index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  if (index < 0 || size_t(index) >= children_.size()) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return;
  // Starts at newParent itself, so making an object its own parent is refused too. A cycle would
  // make the walks up the parents endless.
  for (Object* p = newParent; p; p = p->parent_) {
    if (p == this) {
      log::Error("SetParent: '" + name + "' cannot become a child of its own descendant '" + newParent->name + "'");
      return;
    }
  }
  // These values and the scene are read before detaching, because they depend on the old parent
  // chain.
  Vec3 worldPos = transform.position();
  float worldRot = transform.worldRotation();
  Vec2 worldScale = transform.lossyScale();
  Scene* rootScene = scene();
  std::unique_ptr<Object> self = DetachFromOwner();
  if (!self) return;
  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else {
    Scene* target = rootScene ? rootScene : &Engine::Current().persistentScene();
    scene_ = target;
    target->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    Transform* p = transform.parent();
    // World 90 under a parent at 30 becomes local 60, and below, world scale 6 under 3 becomes 2.
    // A parent scale of 0 cannot be divided out, so the world scale is then stored as it is.
    transform.localEulerAngles.z = worldRot - (p ? p->worldRotation() : 0);
    Vec2 ps = p ? p->lossyScale() : Vec2{1, 1};
    transform.localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
    transform.localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
  }
  // Done last, so that callbacks it sets off see the final parent and transform.
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int Object::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return int(i);
  }
  return 0;
}

void Object::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, int(list->size()) - 1);
  if (from == to) return;
  std::unique_ptr<Object> self = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // The target index counts after the erase: moving A to 1 in A, B, C leaves B, C and then gives
  // B, A, C.
  list->insert(list->begin() + to, std::move(self));
}

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes one name per step and enters the first child that matches, without trying later siblings
// of the same name. An empty path returns this object.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Object* next = nullptr;
    for (const auto& child : cur->children_) {
      if (child->name == part) {
        next = child.get();
        break;
      }
    }
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const {
  std::string out = name;
  for (const Object* p = parent_; p; p = p->parent_) out = p->name + "/" + out;
  return out;
}

Scene* Object::scene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void Destroy(Object* object) {
  if (!object || object->isDestroyed()) return;
  Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || component->isDestroyed()) return;
  Engine::Current().QueueDestroy(component);
}

// ---- Scene ----

Scene::~Scene() { roots_.clear(); }

Object* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  for (const auto& r : roots_) {
    // The first root with the name decides: if the rest of the path is not found under it, later
    // roots of that name are not tried.
    if (r->name == root) return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace engine
