#pragma once

namespace platform {

class Component;
class FrameClock;

// Placeholder: timed routines fill this in.
class Routine {};
class RoutineHandle {};

class RoutineScheduler {
public:
    void resumeTimed(const FrameClock&) {}
    void resumeEndOfFrame() {}
    void stopHost(const Component*) {}
};

}  // namespace platform
