/*
 * Runs timed routines as coroutines, one step at a time. Component::startRoutine hands the
 * coroutine frame to the world's scheduler, which stores it with its host and an id and runs the
 * first step at once. A co_await records its condition in the promise through beginWait;
 * resumeTimed and resumeEndOfFrame later walk the list and call runStep for entries whose
 * condition holds. Ending a routine only nulls its entry's frame, and compact erases such entries
 * when neither a pass nor a step is under way. Routines are looked up by id because entries can
 * move in memory.
 */
#include "platform/objects/Routine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

namespace platform {

namespace {

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

void RoutinePromise::beginWait(RoutineWait wait) noexcept {
    waitKind = wait.kind;
    switch (wait.kind) {
        case RoutineWaitKind::ScaledSeconds:
            // The deadline is fixed when the wait begins: 0.5 seconds awaited at time 2.0 gives
            // 2.5, and the first timed pass that reads 2.5 or later resumes it.
            waitUntil = clock->time() + static_cast<double>(wait.seconds);
            break;
        case RoutineWaitKind::RealSeconds:
            waitUntil = clock->realTime() + static_cast<double>(wait.seconds);
            break;
        case RoutineWaitKind::NextFrame:
            waitFrame = clock->frameCount();
            break;
        case RoutineWaitKind::EndOfFrame:
        case RoutineWaitKind::None:
            break;
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = other.release();
    }
    return *this;
}

Routine::~Routine() {
    if (frame_) frame_.destroy();
}

bool RoutineHandle::isRunning() const {
    const RoutineScheduler* s = live();
    return s != nullptr && s->isRunning(id_);
}

void RoutineHandle::stop() const {
    if (RoutineScheduler* s = live()) s->stop(id_);
}

RoutineScheduler::~RoutineScheduler() {
    // Frames left over (normally none: the world destroys every host first) go without
    // being resumed. Taken out first so that destructors running now see an empty list.
    auto left = std::move(entries_);
    entries_.clear();
    for (Entry& e : left) {
        if (e.frame) e.frame.destroy();
    }
}

RoutineHandle RoutineScheduler::start(Component& host, Routine routine) {
    std::coroutine_handle<RoutinePromise> frame = routine.release();
    if (!frame) return {};
    if (host.isBeingDestroyed() || !host.object().activeInHierarchy()) {
        // Nothing would ever stop it again: deactivation and destruction already happened.
        host.world().log().warning("timed routine not started: '" + host.object().name() +
                                   "' is inactive or being destroyed");
        frame.destroy();
        return {};
    }
    // Set before runStep, because the first co_await already reads the clock in beginWait.
    frame.promise().clock = &host.world().clock();
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{frame, host.handle(), id});
    runStep(id);
    // A routine that finished without waiting has ended by now, so this handle reads as not
    // running.
    return RoutineHandle(this, token_, id);
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) {
    // Ids only grow and entries are appended, so the list stays sorted. With ids 1, 3, 4 a search
    // for 2 stops at 3, and the mismatch gives null.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->find(id);
}

void RoutineScheduler::runStep(std::uint64_t id) {
    Entry* e = find(id);
    if (e == nullptr || !e->frame) return;
    Component* host = e->host.get();
    if (host == nullptr) {
        end(*e);  // its host went without telling us: never touch it
        return;
    }
    // Taken before the step, which may destroy the host; the log is still needed afterwards.
    World& world = host->world();
    std::coroutine_handle<RoutinePromise> frame = e->frame;
    frame.promise().waitKind = RoutineWaitKind::None;
    e->stepping = true;
    // A count, not a flag: steps nest inside passes and inside other steps that start routines.
    // While it is above zero compact erases nothing, so this entry is still there for the find
    // below.
    ++busy_;
    frame.resume();
    --busy_;
    // The step may have started routines (the list may have moved) or stopped this one.
    e = find(id);
    // Must be cleared before end, which for a stepping entry only sets stopAsked and keeps the
    // frame.
    e->stepping = false;
    RoutinePromise& promise = frame.promise();
    if (promise.failure) {
        const SceneObject* object = e->host ? &e->host->object() : nullptr;
        world.log().error("timed routine of '" + (object != nullptr ? object->name() : "?") +
                          "' failed: " + describe(promise.failure));
    }
    if (e->stopAsked || frame.done() || !e->host) end(*e);
}

void RoutineScheduler::end(Entry& entry) {
    if (!entry.frame) return;
    if (entry.stepping) {
        // Its code is on the stack; the frame goes as soon as the step suspends.
        entry.stopAsked = true;
        return;
    }
    std::coroutine_handle<RoutinePromise> frame = entry.frame;
    // Nulled before destroy, so a local's destructor that stops this same routine returns early
    // instead of destroying the frame twice.
    entry.frame = nullptr;
    ++ended_;
    // Destroying the frame runs its locals' destructors, which may start or stop routines:
    // `entry` must not be touched from here on.
    frame.destroy();
}

void RoutineScheduler::compact() {
    if (ended_ == 0 || busy_ != 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.frame; });
    ended_ = 0;
}

void RoutineScheduler::resumeTimed(const FrameClock& clock) {
    compact();
    ++busy_;
    // Only the routines waiting when the pass begins; those started during it come after.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.frame || e.stepping) continue;
        const RoutinePromise& p = e.frame.promise();
        bool due = false;
        switch (p.waitKind) {
            case RoutineWaitKind::NextFrame:
                // A wait begun in frame 7 is not due while the count is 7, only from 8 on.
                due = clock.frameCount() > p.waitFrame;
                break;
            case RoutineWaitKind::ScaledSeconds:
                due = clock.time() >= p.waitUntil;
                break;
            case RoutineWaitKind::RealSeconds:
                due = clock.realTime() >= p.waitUntil;
                break;
            case RoutineWaitKind::EndOfFrame:
            case RoutineWaitKind::None:
                break;
        }
        // The id goes by value, since the step may add entries and reallocate the list that e
        // refers into.
        if (due) runStep(e.id);
    }
    --busy_;
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    compact();
    ++busy_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.frame && !e.stepping && e.frame.promise().waitKind == RoutineWaitKind::EndOfFrame)
            runStep(e.id);
    }
    --busy_;
    compact();
}

void RoutineScheduler::stopHost(const Component* host) {
    // By index, re-reading the size: ending a routine may start others.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.frame && e.host.get() == host) end(e);
    }
}

void RoutineScheduler::stop(std::uint64_t id, const Component* onlyHost) {
    Entry* e = find(id);
    if (e == nullptr) return;
    if (onlyHost != nullptr && e->host.get() != onlyHost) return;
    end(*e);
}

bool RoutineScheduler::isRunning(std::uint64_t id) const {
    const Entry* e = find(id);
    // A routine stopped during its own step counts as ended at once, though its frame lives until
    // the step suspends.
    return e != nullptr && e->frame && !e->stopAsked;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.frame && !e.stopAsked; }));
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& routine) {
    RoutineScheduler& mine = world().routines();
    // Ids are counted per scheduler, so an id from another world could match an unrelated routine
    // here. Passing this leaves routines of other hosts alone.
    if (routine.live() == &mine) mine.stop(routine.id_, this);
}

void Component::stopAllRoutines() {
    world().routines().stopHost(this);
}

}  // namespace platform
