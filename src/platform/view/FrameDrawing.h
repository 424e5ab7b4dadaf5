#pragma once

namespace platform {

class DrawList;
class World;

// Turns the world into the frame's draw list: the scene's image renderers and particle
// effects back to front under the main camera, then the user interface on top.
//
// Scene rules:
//  - only active, enabled renderers with a picture are drawn; effects draw their live
//    particles (plain boxes when they have no picture);
//  - lower drawing orders first; equal orders in the order the renderers and effects were
//    created (renderers and effects share one creation count, CreationOrder);
//  - a renderer sits centred on its object's world position, its drawing size stretched
//    by the object's world scale and turned by its world rotation as the camera sees it
//    (a mirroring scale shows as flipX); depth does not matter, drawing order decides;
//  - anything whose screen rectangle lies wholly outside the screen is left out, so views
//    parked far away (the board's parking square) cost nothing;
//  - without a camera the scene draws nothing (the user interface still does).
class FrameDrawing {
public:
    // Clears `out`, then appends the scene and the user interface.
    static void build(World& world, DrawList& out);
    // Appends only the scene's renderers and particles.
    static void appendScene(World& world, DrawList& out);
};

}  // namespace platform
