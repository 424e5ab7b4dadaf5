#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "platform/objects/Component.h"

namespace platform {

// A spray of small pictures (a win's confetti): particles are emitted at the object's
// position, fly off with a random speed and direction, fall under gravity, spin, and go
// when their lifetime is over. They live in world space, so moving the object later does
// not drag the particles already out. Time is the scaled frame delta, so a paused game
// pauses the effect. The same seed and the same calls give the same particles.
// Particles are drawn under the main camera like image renderers, at the effect's drawing
// order; deactivating or disabling the effect ends it (particles and emission).
class ParticleEffect : public Component {
public:
    // A closed interval a value is drawn from, uniformly.
    struct Range {
        float min = 0;
        float max = 0;
    };

    // One live particle, in world space.
    struct Particle {
        Vec3 position;
        // World units per second.
        Vec2 velocity;
        // Degrees counter-clockwise, and degrees per second.
        float rotation = 0;
        float spin = 0;
        // Width in world units; the height follows the picture's shape.
        float size = 0;
        Colour colour;
        float age = 0;
        float lifetime = 0;
    };

    ParticleEffect();

    // Starts emitting: `burstCount` particles at once, then `emissionRate` a second for
    // `emissionDuration` seconds (or until stopped when that is 0). Particles already out
    // stay.
    void play();
    // Stops emitting; particles already out live out their lifetime.
    void stop();
    // Removes every particle at once (emission carries on if it was on).
    void clear();
    bool isEmitting() const { return emitting_; }
    // Emitting, or some particle still alive.
    bool isActive() const { return emitting_ || !particles_.empty(); }

    // Moves the effect on by `dt` seconds: particles age, move and spin, dead ones go, new
    // ones are emitted. The world calls it every frame with the scaled delta.
    void advance(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour as drawn: its own, faded out over the end of its life.
    Colour drawnColour(const Particle& p) const;

    // Particles a second while emitting.
    float emissionRate() const { return rate_; }
    void setEmissionRate(float perSecond) { rate_ = perSecond < 0 ? 0 : perSecond; }
    // Particles emitted at once by play().
    int burstCount() const { return burst_; }
    void setBurstCount(int count) { burst_ = count < 0 ? 0 : count; }
    // How long play() emits, in seconds; 0 means until stop().
    float emissionDuration() const { return duration_; }
    void setEmissionDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    // The most particles alive at once; emission beyond it is dropped.
    int maxParticles() const { return max_; }
    void setMaxParticles(int count) { max_ = count < 0 ? 0 : count; }

    // Seconds each particle lives.
    Range lifetime() const { return lifetime_; }
    void setLifetime(Range seconds) { lifetime_ = seconds; }
    // Initial speed in world units per second.
    Range speed() const { return speed_; }
    void setSpeed(Range unitsPerSecond) { speed_ = unitsPerSecond; }
    // Initial direction in degrees counter-clockwise from +x (90: straight up), and the
    // width of the cone around it that directions are spread over.
    float direction() const { return direction_; }
    void setDirection(float degrees) { direction_ = degrees; }
    float spread() const { return spread_; }
    void setSpread(float degrees) { spread_ = degrees; }
    // Acceleration in world units per second squared ({0, -9.8}: falling).
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    // Initial rotation in degrees, and spin in degrees per second.
    Range startRotation() const { return startRotation_; }
    void setStartRotation(Range degrees) { startRotation_ = degrees; }
    Range spin() const { return spin_; }
    void setSpin(Range degreesPerSecond) { spin_ = degreesPerSecond; }
    // Particle width in world units.
    Range size() const { return size_; }
    void setSize(Range units) { size_ = units; }
    // Width and height of the box around the object's position particles start in.
    Vec2 spawnArea() const { return area_; }
    void setSpawnArea(Vec2 size) { area_ = size; }
    // Each particle takes one of these colours at random (white when empty).
    const std::vector<Colour>& colours() const { return colours_; }
    void setColours(std::vector<Colour> colours) { colours_ = std::move(colours); }
    // The share of its life (0 to 1) over which a particle fades to nothing at the end.
    float fadeOut() const { return fadeOut_; }
    void setFadeOut(float share);

    // What each particle shows; without a picture particles are plain coloured boxes.
    const PictureRef& picture() const { return picture_; }
    void setPicture(PictureRef picture) { picture_ = std::move(picture); }
    // Drawn with image renderers: lower orders further back.
    int drawingOrder() const { return order_; }
    void setDrawingOrder(int order) { order_ = order; }
    std::uint64_t creationIndex() const { return creation_; }

    // Restarts the random sequence; the same seed gives the same particles.
    void setSeed(std::uint64_t seed) { random_ = seed; }

protected:
    void everyFrame() override;
    void whenDisabled() override;

private:
    void emit(int count);
    float random01();
    float pick(Range r);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emittedFor_ = 0;
    float owed_ = 0;

    float rate_ = 10;
    int burst_ = 0;
    float duration_ = 0;
    int max_ = 1000;
    Range lifetime_{2, 2};
    Range speed_{1, 1};
    float direction_ = 90;
    float spread_ = 0;
    Vec2 gravity_;
    Range startRotation_;
    Range spin_;
    Range size_{0.1f, 0.1f};
    Vec2 area_;
    std::vector<Colour> colours_;
    float fadeOut_ = 0;
    PictureRef picture_;
    int order_ = 0;
    std::uint64_t creation_;
    std::uint64_t random_ = 1;
};

}  // namespace platform
