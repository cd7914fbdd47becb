#include "level/TopGame.h"

int TopGame::m_level = 0;
int TopGame::m_star = 0;
int TopGame::m_moves = 0;
_Target* TopGame::m_targets = nullptr;
int TopGame::m_target_num = 0;
std::vector<int> TopGame::m_scores;
_Show* TopGame::m_show = nullptr;
int TopGame::m_show_num = 0;
bool TopGame::win = false;
int TopGame::Game_Score = 0;
TopGame* TopGame::current = nullptr;

void TopGame::AddScore(int points) { Game_Score += points; }

void TopGame::resetLevelState() {
    m_level = 0;
    m_star = 0;
    m_moves = 0;
    m_targets = nullptr;
    m_target_num = 0;
    m_scores.clear();
    m_show = nullptr;
    m_show_num = 0;
    win = false;
    Game_Score = 0;
    current = nullptr;
}
