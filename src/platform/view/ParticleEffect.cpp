/*
 * Simulates a spray of particles in world space. Each frame everyFrame() hands the clock's delta
 * to advance(), which ages and moves the particles already out and then emits new ones, so a
 * newcomer first moves on the next step. play(), stop() and advance() share the emission clock and
 * the fraction of a particle still owed.
 */
#include "platform/view/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/CreationOrder.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"

namespace platform {

ParticleEffect::ParticleEffect() : creation_(CreationOrder::next()) {}

void ParticleEffect::play() {
    emitting_ = true;
    emittedFor_ = 0;
    owed_ = 0;
    emit(burst_);
}

void ParticleEffect::stop() {
    emitting_ = false;
    owed_ = 0;
}

void ParticleEffect::clear() {
    particles_.clear();
}

void ParticleEffect::setFadeOut(float share) {
    fadeOut_ = std::clamp(share, 0.0f, 1.0f);
}

Colour ParticleEffect::drawnColour(const Particle& p) const {
    Colour c = p.colour;
    // With a lifetime of 2 and a share of 0.25 the fade takes the last 0.5 seconds: at age 1.75
    // the factor is 0.25 / 0.5 = 0.5. The guard keeps the divisor above zero.
    if (fadeOut_ > 0 && p.lifetime > 0) {
        const float left = (p.lifetime - p.age) / (p.lifetime * fadeOut_);
        c.a *= std::clamp(left, 0.0f, 1.0f);
    }
    return c;
}

void ParticleEffect::advance(float dt) {
    if (dt < 0) dt = 0;
    // The particles already out age and move; those past their lifetime go.
    std::erase_if(particles_, [dt](const Particle& p) { return p.age + dt >= p.lifetime; });
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity_ * dt;
        p.position = p.position + Vec3(p.velocity.x, p.velocity.y) * dt;
        p.rotation += p.spin * dt;
    }
    // New particles for this stretch of emission. Fractions carry over to later
    // frames so a low rate still emits on average at that rate.
    if (!emitting_) return;
    float window = dt;
    // Only the part of the step inside the duration emits: with duration 1, 0.75 already spent and
    // dt 0.5, the window is 0.25, and a rate of 10 adds 2.5 to what is owed.
    if (duration_ > 0) window = std::min(dt, std::max(0.0f, duration_ - emittedFor_));
    emittedFor_ += dt;
    owed_ += rate_ * window;
    const float whole = std::floor(owed_);
    owed_ -= whole;
    emit(static_cast<int>(whole));
    if (duration_ > 0 && emittedFor_ >= duration_) stop();
}

void ParticleEffect::everyFrame() {
    advance(world().clock().deltaTime());
}

void ParticleEffect::whenDisabled() {
    stop();
    clear();
}

void ParticleEffect::emit(int count) {
    const Vec3 origin = transform().position();
    const float pi = std::numbers::pi_v<float>;
    // At the cap the rest of the count is lost, as advance() has already taken it off what is
    // owed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_; ++i) {
        Particle p;
        p.position = origin + Vec3((random01() - 0.5f) * area_.x, (random01() - 0.5f) * area_.y);
        const float angle = (direction_ + (random01() - 0.5f) * spread_) * pi / 180;
        const float speed = pick(speed_);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.rotation = pick(startRotation_);
        p.spin = pick(spin_);
        p.size = pick(size_);
        p.lifetime = pick(lifetime_);
        if (!colours_.empty()) {
            const auto n = colours_.size();
            // With three colours a draw of 0.5 gives 1.5, so index 1; min holds the index within
            // the list.
            p.colour = colours_[std::min(n - 1, static_cast<std::size_t>(random01() * n))];
        }
        if (p.lifetime > 0) particles_.push_back(p);
    }
}

float ParticleEffect::random01() {
    // splitmix64: small, fast, and the same sequence on every platform (the standard
    // library's distributions are not).
    std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

float ParticleEffect::pick(Range r) {
    return r.min + (r.max - r.min) * random01();
}

}  // namespace platform
