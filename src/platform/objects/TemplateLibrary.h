#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform {

class SceneObject;
class World;

// Object templates by resource path ("prefabs/msgBox", "AdManager", the board and its
// pieces): each is a builder that fills a fresh scene object with components and
// children. Each world has one (World::templates()), and makes its objects in that world.
class TemplateLibrary {
public:
    // Fills a new, active scene object already named after the template.
    using Builder = std::function<void(SceneObject&)>;

    explicit TemplateLibrary(World& world) : world_(world) {}

    // Registers (or replaces) the template at `path`.
    void registerTemplate(std::string path, Builder build);
    bool has(const std::string& path) const;

    // A new object made from the template at `path`: a child of `parent` (keeping a reset
    // local placement), or a root of the world's active scene. It is named after the last part of
    // the path unless the builder renames it; its components get their creation calls as
    // the builder adds them. An unknown path gives null and logs an error, once per path.
    SceneObject* create(const std::string& path, SceneObject* parent = nullptr);

    // The last part of a resource path: "prefabs/msgBox" gives "msgBox".
    static std::string lastPart(const std::string& path);

private:
    World& world_;
    std::unordered_map<std::string, Builder> templates_;
    // Unknown paths already reported, so a caller retrying every frame logs once.
    std::unordered_set<std::string> reported_;
};

}  // namespace platform
