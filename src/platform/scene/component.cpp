/*
 * Passes a component's requests to the engine of its owning object, which does the destroying,
 * delayed calls and enable notices. Once isAlive() is false, such requests are dropped.
 */
#include "platform/scene/component.h"

#include <typeinfo>

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

RectTransform& Component::transform() const { return owner_->transform; }

const std::string& Component::objectName() const { return owner_->name; }

void Component::Destroy() {
  if (isAlive()) owner_->engine().DestroyComponent(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || !isAlive()) return;
  // Compares the effective state before and after the flag flips: on an inactive object only the
  // flag changes and the engine is not told.
  bool wasActive = isActiveAndEnabled();
  enabled_ = enabled;
  if (wasActive != isActiveAndEnabled()) owner_->engine().EnableChanged(*this, !wasActive);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view operation, float delay) {
  if (isAlive()) owner_->engine().AddInvoke(*this, operation, delay);
}

bool Component::IsInvoking(std::string_view operation) const {
  return isAlive() && owner_->engine().HasInvoke(*this, operation);
}

void Component::CancelInvoke(std::string_view operation) {
  if (isAlive()) owner_->engine().CancelInvoke(*this, operation);
}

// typeid gives the most derived class, so an unregistered subclass of a registered type yields
// null.
const ComponentType* Component::type() const { return ComponentRegistry::instance().Find(typeid(*this)); }
