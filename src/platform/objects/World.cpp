#include "platform/objects/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Resources.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiInput.h"

namespace platform {

namespace {

World* g_current = nullptr;

// The sound of a world without a backend: nothing plays.
class SilentAudio : public AudioOutput {
public:
    int play(const AudioClip&, float, bool) override { return 0; }
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }
};

// Every component of the subtree, parents first, those already being destroyed included.
void collectAll(SceneObject& o, std::vector<Component*>& out) {
    for (std::size_t i = 0; i < o.componentTotal(); ++i) out.push_back(o.componentAt(i));
    for (std::size_t i = 0; i < o.childCount(); ++i) collectAll(*o.child(i), out);
}

}  // namespace

World::World()
    : log_(std::make_unique<Log>()),
      input_(std::make_unique<InputState>()),
      routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      director_(std::make_unique<SceneDirector>(*this)),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      audio_(std::make_unique<SilentAudio>()),
      services_(std::make_unique<Services>()),
      resources_(std::make_unique<Resources>(*log_)),
      prefs_(std::make_unique<PreferenceStore>()),
      uiInput_(std::make_unique<UiInput>(*this)) {
    previous_ = g_current;
    g_current = this;
    scenes_.push_back(std::make_unique<Scene>(*this, "KeptAcrossScenes"));
    active_ = &createScene("Start");
}

World::~World() {
    // Everything goes as when the application quits: every object's hooks run. Objects
    // made by those hooks land in the kept scene, which goes last.
    active_ = scenes_.front().get();
    while (scenes_.size() > 1) destroySceneNow(*scenes_.back());
    destroySceneNow(*scenes_.front());
    destroyPending();
    // While this world is still the current one, so that a failure lands in its log.
    prefs_->save();
    g_current = previous_;
}

void World::setPrefs(std::unique_ptr<PreferenceStore> store) {
    prefs_ = store ? std::move(store) : std::make_unique<PreferenceStore>();
}

void World::setAudio(std::unique_ptr<AudioOutput> output) {
    audio_ = output ? std::move(output) : std::make_unique<SilentAudio>();
}

World& World::current() {
    assert(g_current != nullptr && "no world");
    return *g_current;
}

World* World::currentOrNull() {
    return g_current;
}

Scene* World::findScene(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

Scene& World::createScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *scenes_.back();
}

void World::destroySceneNow(Scene& scene) {
    while (scene.rootCount() > 0) destroyObjectNow(scene.root(scene.rootCount() - 1));
    if (&scene == scenes_.front().get()) return;  // the kept scene stays loaded
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&scene](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == owned.get()) {
        // Another loaded scene becomes the active one; without one, a fresh empty scene.
        active_ = scenes_.size() > 1 ? scenes_.back().get() : &createScene("Start");
    }
}

void World::atEndOfFrame(std::function<void()> work) {
    if (inFrame_) {
        endOfFrameWork_.push_back(std::move(work));
    } else {
        work();
    }
}

void World::step(float realDelta) {
    inFrame_ = true;
    clock_.advance(realDelta);
    director_->tick();
    services_->tick();
    uiInput_->dispatch();

    // Components added during these passes wait for the next frame.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->created_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->beforeFirstFrame();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) c->everyFrame();
    }

    routines_->resumeTimed(clock_);
    tweens_->advance(clock_.deltaTime(), clock_.realDeltaTime());
    routines_->resumeEndOfFrame();

    destroyPending();
    while (!endOfFrameWork_.empty()) {
        auto work = std::move(endOfFrameWork_);
        endOfFrameWork_.clear();
        for (auto& w : work) w();
        destroyPending();
    }
    if (componentsHaveGaps_) {
        std::size_t kept = 0;
        for (Component* c : components_) {
            if (c == nullptr) continue;
            c->slot_ = kept;
            components_[kept++] = c;
        }
        components_.resize(kept);
        componentsHaveGaps_ = false;
    }
    input_->endFrame();
    inFrame_ = false;
}

void World::registerComponent(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
}

void World::unregisterComponent(Component* c) {
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        componentsHaveGaps_ = true;
    }
}

void World::markForDestruction(SceneObject* o) {
    o->destroying_ = true;
    doomedObjects_.push_back(o->handle());
}

void World::markForDestruction(Component* c) {
    c->destroying_ = true;
    doomedComponents_.push_back(c->handle());
}

void World::destroyPending() {
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        auto components = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (const auto& h : components) {
            if (Component* c = h.get()) destroyComponentNow(c);
        }
        auto objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        for (const auto& h : objects) {
            if (SceneObject* o = h.get()) destroyObjectNow(o);
        }
    }
}

void World::destroyObjectNow(SceneObject* o) {
    // First whenDisabled for every live component of the subtree, parents first, so that
    // none is told it is destroyed while another of the subtree still runs as enabled.
    std::vector<Component*> all;
    collectAll(*o, all);
    for (Component* c : all) {
        if (c->live_) {
            c->live_ = false;
            c->whenDisabled();
        }
    }
    // Then whenDestroyed, their routines stopped, and out of the frame's lists.
    for (Component* c : all) {
        c->destroying_ = true;
        routines_->stopHost(c);
        if (c->created_) c->whenDestroyed();
        unregisterComponent(c);
    }
    // Last the objects go; every handle to the subtree now reads as empty.
    std::unique_ptr<SceneObject> owned = o->detach();
    owned.reset();
}

void World::destroyComponentNow(Component* c) {
    if (c->live_) {
        c->live_ = false;
        c->whenDisabled();
    }
    routines_->stopHost(c);
    if (c->created_) c->whenDestroyed();
    unregisterComponent(c);
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

}  // namespace platform
