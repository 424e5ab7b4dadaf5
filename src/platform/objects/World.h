#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/objects/Component.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneObject.h"

namespace platform {

class AudioOutput;
class InputState;
class Log;
class Resources;
class PreferenceStore;
class RoutineScheduler;
class SceneDirector;
class Services;
class TemplateLibrary;
class TweenManager;
class UiInput;

// The engine's world: the loaded scenes, the frame clock and the services every component
// reaches, and the frame loop itself. One world is current at a time (the game has one;
// each test makes its own); everything in it runs on the frame thread.
// The size of the screen (the window's drawing area) in pixels.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The current world; there must be one.
    static World& current();
    static World* currentOrNull();

    // One frame that lasted `realDelta` seconds of real time. The work of a frame, in order:
    //  1. the clock advances (scaled delta = real delta x time scale);
    //  2. scene changes asked for outside a frame, and background loads, make progress;
    //     then the application services deliver what completed since the last frame
    //     (Services::tick); then the user interface takes this frame's pointer input
    //     (UiInput::dispatch: enter, exit, presses, clicks, drags);
    //  3. beforeFirstFrame for components that have not had their first frame;
    //  4. everyFrame for every active, enabled component, in the order they were added;
    //  5. timed routines waiting for a frame or for seconds resume;
    //  6. tweens advance;
    //  7. routines waiting for the end of the frame resume;
    //  8. objects and components destroyed during the frame go (whenDisabled, then
    //     whenDestroyed), then scene changes asked for during the frame happen;
    //  9. this frame's input (presses, releases, the back key) is cleared.
    // The backend fills the input state before calling step.
    void step(float realDelta);
    // True while step() runs.
    bool inFrame() const { return inFrame_; }

    FrameClock& clock() { return clock_; }
    ScreenSize& screen() { return screen_; }
    InputState& input() { return *input_; }
    Log& log() { return *log_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    SceneDirector& scenes() { return *director_; }
    TemplateLibrary& templates() { return *templates_; }
    // Where sounds go; silent until a backend sets its own.
    AudioOutput& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioOutput> output);
    // The application services (quit, web pages, adverts, the review flow, the data
    // folder): test doubles until the application installs its own.
    Services& services() { return *services_; }
    // Hands the pointer to the user interface and answers InputState::pointerOverUi.
    UiInput& uiInput() { return *uiInput_; }
    // Pictures and sounds by resource path, from the asset folder the application sets.
    Resources& resources() { return *resources_; }
    // The player's preferences: a store that forgets everything when the world goes until
    // the application installs the one of its data folder. Saved when the world goes.
    PreferenceStore& prefs() { return *prefs_; }
    // Replaces the preference store; null puts a fresh in-memory one in.
    void setPrefs(std::unique_ptr<PreferenceStore> store);

    // The scene new root objects go to.
    Scene& activeScene() { return *active_; }
    void setActiveScene(Scene& scene) { active_ = &scene; }
    // The scene of objects kept across scene changes; never unloaded.
    Scene& keptScene() { return *scenes_.front(); }
    // Every loaded scene, the kept scene first.
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    Scene* findScene(const std::string& name) const;
    // A new, empty loaded scene.
    Scene& createScene(std::string name);
    // Destroys every object of `scene` at once (their hooks run now) and unloads it. Not
    // for use while a frame walks the components: ask for it with atEndOfFrame then.
    void destroySceneNow(Scene& scene);

    // Runs `work` after this frame's destruction pass (step 8), or at once outside a frame.
    void atEndOfFrame(std::function<void()> work);

    // The first component of type T in the loaded scenes, searching root objects in scene
    // order depth first; only active-and-enabled ones unless `includeInactive`.
    template <typename T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& scene : scenes_) {
            for (std::size_t i = 0; i < scene->rootCount(); ++i) {
                if (T* t = findIn<T>(*scene->root(i), includeInactive)) return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : scenes_) {
            for (std::size_t i = 0; i < scene->rootCount(); ++i)
                collectIn<T>(*scene->root(i), includeInactive, out);
        }
        return out;
    }

    // Destroys at once everything marked for destruction (step 8 of a frame).
    void destroyPending();

private:
    friend class SceneObject;
    friend class Component;

    template <typename T>
    static T* findIn(const SceneObject& o, bool includeInactive) {
        if (!includeInactive && !o.activeInHierarchy()) return nullptr;
        for (std::size_t i = 0; i < o.componentTotal(); ++i) {
            Component* c = o.componentAt(i);
            if (c->isBeingDestroyed()) continue;
            if (!includeInactive && !c->enabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (T* t = findIn<T>(*o.child(i), includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    static void collectIn(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentTotal(); ++i) {
            Component* c = o.componentAt(i);
            if (c->isBeingDestroyed()) continue;
            if (!includeInactive && !c->enabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            collectIn<T>(*o.child(i), includeInactive, out);
    }

    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void markForDestruction(SceneObject* o);
    void markForDestruction(Component* c);
    void destroyObjectNow(SceneObject* o);
    void destroyComponentNow(Component* c);

    FrameClock clock_;
    ScreenSize screen_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    // Every live component in the order it was added; slots of destroyed ones are null
    // until the list is compacted.
    std::vector<Component*> components_;
    bool componentsHaveGaps_ = false;
    std::vector<Handle<SceneObject>> doomedObjects_;
    std::vector<Handle<Component>> doomedComponents_;
    std::vector<std::function<void()>> endOfFrameWork_;
    bool inFrame_ = false;

    std::unique_ptr<Log> log_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneDirector> director_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PreferenceStore> prefs_;
    // Last, so it goes first: its pointer query must not outlive it.
    std::unique_ptr<UiInput> uiInput_;
    World* previous_ = nullptr;
};

}  // namespace platform
