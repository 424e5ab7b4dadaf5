#pragma once

#include <atomic>
#include <memory>

namespace Assets::Script {

// How many turns ahead the computer's search looks: one value for every agent that holds
// it. Each agent's construction sets it to the agent's level + 1, a turn without a capture
// sets it for Medium and Expert (MinimaxAgents::StartAiMakeMove), and each search reads it
// once as it starts. The board's worker writes it while the frame thread may be making a
// new game's agent, so the value is atomic.
class SearchDepthLimit {
public:
    // The limit before any agent has set one.
    static constexpr int kBeforeAnyAgent = 2;

    explicit SearchDepthLimit(int turns = kBeforeAnyAgent) : turns_(turns) {}
    SearchDepthLimit(const SearchDepthLimit&) = delete;
    SearchDepthLimit& operator=(const SearchDepthLimit&) = delete;

    int load() const { return turns_.load(); }
    void store(int turns) { turns_.store(turns); }

    // The game's own limit, held by every agent made without one of its own: so every
    // computer player of the game, on whichever board and thread, shares one value.
    static const std::shared_ptr<SearchDepthLimit>& shared();

private:
    std::atomic<int> turns_;
};

}  // namespace Assets::Script
