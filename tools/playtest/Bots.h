// Who chooses the next swipe: a fixed script, or a bot that picks among the
// swaps the board would keep.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "Moves.h"
#include "PlaytestOptions.h"

class KernelGame;

namespace playtest {

// Every swipe the board would keep now: both pieces can move and the swap
// makes a run through one of the two cells (the board's own check). While a
// tutorial tip is shown, only the swipe it highlights.
std::vector<Move> legalMoves(KernelGame& board);

// How much a good player would like the swipe (higher is better): progress
// on unmet targets, special shapes, lower rows first.
double greedyScore(KernelGame& board, const Move& move);

class Driver {
public:
    virtual ~Driver() = default;
    // The next swipe for the board waiting now, avoiding `tried` (swipes
    // already refused or reverted this turn); nothing to stop playing.
    virtual std::optional<Move> next(KernelGame& board, const std::vector<Move>& tried) = 0;
    // Scripts tell refused swipes apart from bots' mistakes.
    virtual bool scripted() const { return false; }
};

class ScriptDriver : public Driver {
public:
    explicit ScriptDriver(std::vector<Move> moves) : m_moves(std::move(moves)) {}
    std::optional<Move> next(KernelGame& board, const std::vector<Move>& tried) override;
    bool scripted() const override { return true; }

private:
    std::vector<Move> m_moves;
    size_t m_next = 0;
};

class GreedyDriver : public Driver {
public:
    std::optional<Move> next(KernelGame& board, const std::vector<Move>& tried) override;
};

class RandomDriver : public Driver {
public:
    explicit RandomDriver(uint64_t seed) : m_rng(seed) {}
    std::optional<Move> next(KernelGame& board, const std::vector<Move>& tried) override;

private:
    // Its own generator, so the board's draws stay those of a replay.
    std::mt19937_64 m_rng;
};

std::unique_ptr<Driver> makeBot(BotKind kind, int level, long seed);

}  // namespace playtest
