#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Scene;
class World;

// How a newly loaded scene joins the open ones.
enum class SceneLoadMode {
    // Replaces every open scene except the kept-across-scenes one, and becomes active.
    Single,
    // Joins the open scenes; the active scene stays as it was.
    Additive,
};

// A scene change running in the background: a load (progress, held-back activation) or an
// unload. Shared between the director and whoever asked, so either may outlive the other.
// Lives next to the director because nothing else makes one.
class SceneLoad {
public:
    // A load waiting for activation holds its progress at exactly this value; compare
    // against it (a float) rather than against a literal 0.9, which is a double.
    static constexpr float kActivationProgress = 0.9f;

    // 0 … kActivationProgress while loading, 1 once done.
    float progress() const { return progress_; }
    // Whether the scene may be built once loaded; while false the load waits at
    // kActivationProgress.
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool on) { allowActivation_ = on; }
    // The scene change has happened (or failed).
    bool isDone() const { return done_; }
    // The change could not be made (unknown scene name, scene not loaded); it is done.
    bool failed() const { return failed_; }
    // The scene this operation loads or unloads.
    const std::string& sceneName() const { return sceneName_; }
    // Runs `callback` once the operation is done (at once when it already is).
    void whenDone(std::function<void()> callback);

private:
    friend class SceneDirector;
    enum class Kind { Load, Unload };

    void finish(bool failed);

    Kind kind_ = Kind::Load;
    SceneLoadMode mode_ = SceneLoadMode::Single;
    std::string sceneName_;
    // The scene an unload removes; its name is checked as well, in case the scene went
    // and another took its address.
    Scene* target_ = nullptr;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
    bool failed_ = false;
    std::function<void()> whenDone_;
};

// Opens and closes scenes by name. Each scene is made by a builder registered under its
// name; the builder creates the scene's root objects (SceneObject::createIn) and their
// components. Reached as World::current().scenes().
class SceneDirector {
public:
    // Fills a freshly created, empty scene.
    using Builder = std::function<void(Scene&)>;

    explicit SceneDirector(World& world);
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;
    ~SceneDirector();

    // Registers (or replaces) the builder of the scene `name`.
    void registerScene(std::string name, Builder builder);
    bool isRegistered(const std::string& name) const;
    // The names of the registered scenes, in alphabetical order.
    std::vector<std::string> names() const;

    // Loads `name` at once. Asked during a frame, the change waits for the end of that
    // frame, so the component that asked is never destroyed inside its own call. An
    // unknown name logs an error and changes nothing.
    void load(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
    // Loads `name` over the next few frames; see SceneLoad. An unknown name logs an error
    // and gives an operation that is already done and failed.
    std::shared_ptr<SceneLoad> loadInBackground(const std::string& name,
                                                SceneLoadMode mode = SceneLoadMode::Single);
    // Unloads a loaded scene in the next frame. A name that is not loaded, or the scene
    // of kept objects, logs an error and gives a failed, done operation.
    std::shared_ptr<SceneLoad> unloadInBackground(const std::string& name);
    std::shared_ptr<SceneLoad> unloadInBackground(Scene& scene);

    // The scene new root objects go to.
    Scene& activeScene() const;
    void setActiveScene(Scene& scene);

    // How many frames a background load takes to reach SceneLoad::kActivationProgress
    // (at least 1); activation comes a frame later.
    void setBackgroundLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // Advances background operations; the world calls it at the start of every frame,
    // before any component runs, so a scene built here gets this frame's calls.
    void tick();

private:
    // Makes the scene change now: creates the scene, unloads the others for Single, and
    // runs the builder.
    void change(const std::string& name, SceneLoadMode mode);
    bool isLoaded(const Scene* scene) const;
    void unloadNow(SceneLoad& op);
    std::shared_ptr<SceneLoad> failedOperation(const std::string& name, const std::string& why);

    World* world_;
    std::unordered_map<std::string, Builder> builders_;
    std::vector<std::shared_ptr<SceneLoad>> pending_;
    int loadFrames_ = 4;
};

}  // namespace platform
