/*
 * Starting a routine runs nothing and returns an empty handle; stopping does nothing.
 */
#include "platform/Routine.h"

#include "platform/Component.h"

namespace platform {

RoutineHandle Component::startRoutine(Routine) { return {}; }
void Component::stopRoutine(const RoutineHandle&) {}
void Component::stopAllRoutines() {}

}  // namespace platform
