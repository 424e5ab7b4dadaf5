/*
 * Makes scene objects from builders stored by path. Creation looks up the builder, makes an object
 * named after the path's last part, and then runs the builder on it, so the object already has its
 * parent or scene when components are added.
 */
#include "platform/objects/TemplateLibrary.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

namespace platform {

void TemplateLibrary::registerTemplate(std::string path, Builder build) {
    // Erased first, because the next statement moves from path.
    reported_.erase(path);
    templates_[std::move(path)] = std::move(build);
}

bool TemplateLibrary::has(const std::string& path) const {
    return templates_.count(path) != 0;
}

SceneObject* TemplateLibrary::create(const std::string& path, SceneObject* parent) {
    auto found = templates_.find(path);
    if (found == templates_.end()) {
        // insert reports true only for a path not yet in the set, which limits the error to once.
        if (reported_.insert(path).second) {
            world_.log().error("no object template at \"" + path + "\"");
        }
        return nullptr;
    }
    // A copy: the builder may register templates and so move the stored one.
    Builder build = found->second;
    SceneObject* object = parent != nullptr
                              ? SceneObject::create(lastPart(path), parent)
                              : SceneObject::createIn(world_.activeScene(), lastPart(path));
    if (build) build(*object);
    return object;
}

// Trailing slashes are ignored: "prefabs/msgBox/" ends at 14, the slash is at 7, and "msgBox" is
// returned. A path of slashes alone gives an empty string.
std::string TemplateLibrary::lastPart(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    const std::size_t begin = (slash == std::string::npos || end == 0) ? 0 : slash + 1;
    return path.substr(begin, end - begin);
}

}  // namespace platform
