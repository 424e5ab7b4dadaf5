#include "platform/objects/SceneDirector.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/World.h"

namespace platform {

void SceneLoad::whenDone(std::function<void()> callback) {
    if (done_) {
        if (callback) callback();
        return;
    }
    whenDone_ = std::move(callback);
}

void SceneLoad::finish(bool failed) {
    progress_ = 1;
    done_ = true;
    failed_ = failed;
    target_ = nullptr;
    // Moved out first: the callback may drop the last other reference to this operation.
    if (auto callback = std::move(whenDone_)) callback();
}

SceneDirector::SceneDirector(World& world) : world_(&world) {}

SceneDirector::~SceneDirector() = default;

void SceneDirector::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneDirector::isRegistered(const std::string& name) const {
    return builders_.count(name) != 0;
}

std::vector<std::string> SceneDirector::names() const {
    std::vector<std::string> out;
    out.reserve(builders_.size());
    for (const auto& entry : builders_) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

void SceneDirector::load(const std::string& name, SceneLoadMode mode) {
    if (!isRegistered(name)) {
        world_->log().error("cannot load scene \"" + name + "\": no scene of that name");
        return;
    }
    world_->atEndOfFrame([this, name, mode] { change(name, mode); });
}

std::shared_ptr<SceneLoad> SceneDirector::loadInBackground(const std::string& name,
                                                           SceneLoadMode mode) {
    if (!isRegistered(name))
        return failedOperation(name, "cannot load scene \"" + name + "\": no scene of that name");
    auto op = std::make_shared<SceneLoad>();
    op->kind_ = SceneLoad::Kind::Load;
    op->mode_ = mode;
    op->sceneName_ = name;
    pending_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoad> SceneDirector::unloadInBackground(const std::string& name) {
    Scene* scene = world_->findScene(name);
    if (scene == nullptr || scene == &world_->keptScene()) {
        return failedOperation(name, "cannot unload scene \"" + name + "\": it is not loaded");
    }
    return unloadInBackground(*scene);
}

std::shared_ptr<SceneLoad> SceneDirector::unloadInBackground(Scene& scene) {
    if (&scene == &world_->keptScene() || !isLoaded(&scene)) {
        return failedOperation(scene.name(),
                               "cannot unload scene \"" + scene.name() +
                                   "\": it is not a loaded scene that can be unloaded");
    }
    auto op = std::make_shared<SceneLoad>();
    op->kind_ = SceneLoad::Kind::Unload;
    op->sceneName_ = scene.name();
    op->target_ = &scene;
    pending_.push_back(op);
    return op;
}

Scene& SceneDirector::activeScene() const {
    return world_->activeScene();
}

void SceneDirector::setActiveScene(Scene& scene) {
    world_->setActiveScene(scene);
}

void SceneDirector::tick() {
    // Operations asked for while this runs (by a builder or a completion callback) start
    // making progress next frame.
    auto ops = std::move(pending_);
    pending_.clear();
    std::vector<std::shared_ptr<SceneLoad>> stillRunning;
    for (auto& op : ops) {
        if (op->kind_ == SceneLoad::Kind::Unload) {
            unloadNow(*op);
            continue;
        }
        if (op->framesLoaded_ < loadFrames_) {
            ++op->framesLoaded_;
            op->progress_ = op->framesLoaded_ >= loadFrames_
                                ? SceneLoad::kActivationProgress
                                : SceneLoad::kActivationProgress *
                                      static_cast<float>(op->framesLoaded_) /
                                      static_cast<float>(loadFrames_);
            stillRunning.push_back(std::move(op));
        } else if (!op->allowActivation_) {
            stillRunning.push_back(std::move(op));
        } else if (!isRegistered(op->sceneName_)) {
            // The builder cannot have gone (nothing unregisters), but never build nothing.
            op->finish(true);
        } else {
            change(op->sceneName_, op->mode_);
            op->finish(false);
        }
    }
    // Keep the order of requests: survivors first, then anything asked for meanwhile.
    stillRunning.insert(stillRunning.end(), std::make_move_iterator(pending_.begin()),
                        std::make_move_iterator(pending_.end()));
    pending_ = std::move(stillRunning);
}

void SceneDirector::change(const std::string& name, SceneLoadMode mode) {
    auto found = builders_.find(name);
    if (found == builders_.end()) return;
    // A copy: the builder may register scenes and so move the stored one.
    Builder builder = found->second;

    Scene& scene = world_->createScene(name);
    Scene* previousActive = &world_->activeScene();
    world_->setActiveScene(scene);
    if (mode == SceneLoadMode::Single) {
        std::vector<Scene*> old;
        for (const auto& s : world_->loadedScenes()) {
            if (s.get() != &world_->keptScene() && s.get() != &scene) old.push_back(s.get());
        }
        // A destruction hook may itself unload a scene, so check each is still there.
        for (Scene* s : old) {
            if (isLoaded(s)) world_->destroySceneNow(*s);
        }
    }
    // While the builder runs the new scene is the active one, so objects made without a
    // scene of their own (from templates, or by the components' creation calls) land in it.
    if (builder) builder(scene);
    if (mode == SceneLoadMode::Additive && isLoaded(previousActive))
        world_->setActiveScene(*previousActive);
}

bool SceneDirector::isLoaded(const Scene* scene) const {
    const auto& scenes = world_->loadedScenes();
    return std::any_of(scenes.begin(), scenes.end(),
                       [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

void SceneDirector::unloadNow(SceneLoad& op) {
    // Gone already (unloaded by a single load, say): the unload has nothing left to do.
    if (isLoaded(op.target_) && op.target_->name() == op.sceneName_)
        world_->destroySceneNow(*op.target_);
    op.finish(false);
}

std::shared_ptr<SceneLoad> SceneDirector::failedOperation(const std::string& name,
                                                          const std::string& why) {
    world_->log().error(why);
    auto op = std::make_shared<SceneLoad>();
    op->sceneName_ = name;
    op->finish(true);
    return op;
}

}  // namespace platform
