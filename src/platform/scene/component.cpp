/*
 * Gives components their link to the object and world they live in, plus methods callable by name.
 * Delayed calls and routines are handed to the world and its scheduler with this component as
 * their owner, which is how they can later be cancelled together.
 */
#include "platform/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_names.h"
#include "platform/scene/world.h"

namespace rv {

Component::~Component() = default;

// The object pointer starts out null and is not checked, so a derived constructor cannot use this
// or world().
Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

// Setting the current value again does nothing. The flag changes before the refresh, so the world
// sees the new state.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->world().refreshLive(*object_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
    // Component is polymorphic, so typeid yields the derived class of the instance.
    if (const std::string* registered = registeredTypeName(typeid(*this))) return *registered;
    return demangledTypeName(typeid(*this));
}

std::string Component::displayName() const {
    return object_->name() + " (" + typeName() + ")";
}

// Exposing a name a second time replaces the earlier method.
void Component::exposeMethod(std::string name, std::function<void()> method) {
    methods_[std::move(name)] = std::move(method);
}

void Component::callLater(std::string_view name, float delaySeconds) {
    // Checked when scheduling, so a wrong name warns at the call and leaves nothing pending.
    if (!hasMethod(name)) {
        Log::warning("callLater: " + displayName() + " has no method named \"" + std::string(name) +
                     "\"");
        return;
    }
    world().scheduleCall(*this, std::string(name), delaySeconds);
}

void Component::cancelCallsLater() {
    world().cancelCalls(*this);
}

bool Component::isCallPending(std::string_view name) const {
    return world().isCallPending(*this, name);
}

bool Component::invokeMethod(std::string_view name) {
    auto it = methods_.find(std::string(name));
    if (it == methods_.end()) {
        Log::warning(displayName() + " has no method named \"" + std::string(name) + "\"");
        return false;
    }
    auto method = it->second;  // the method may re-register itself
    method();
    return true;
}

RoutineHandle Component::startRoutine(Routine routine) {
    RoutineOptions options;
    options.owner.reset(this);
    return world().scheduler().start(std::move(routine), std::move(options));
}

void Component::stopRoutines() {
    world().scheduler().killOwned(this);
}

}  // namespace rv
