// Distance tables of the computer players' moves, kept for one kingdom's
// turn by target and move flags: they answer findpath, pathmovecost and the
// yes-or-no of mapmove exactly as the pathfinder would, without a search of
// the whole map per question. Nothing that the AI phase does changes a step
// cost, so a table stays right until the next kingdom's turn.
#pragma once
#include <cstdint>

// Forgets every table; the next question of any kingdom searches anew.
void aipathreset();
// Keeps the tables when they belong to this kingdom and turn, else forgets them.
void aipathbegin(int32_t knr);

// findpath(knr, from, to, flags, ok, dist) from a kept table.
int32_t aifindpath(int32_t knr, int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist);
// pathmovecost(cnr, src, dst, flags): a question of this month only, so the
// table is searched one month deep.
int32_t aipathmovecost(int32_t cnr, int32_t src, int32_t dst, int32_t flags);
// mapmove(cnr, target, 0): the kept tables where mapmove would only search,
// mapmove itself where it would drop units or look for a boat.
int32_t aimapmoveok(int32_t cnr, int32_t target);

// Fewest own provinces findfront must step through from lnr before a
// hostile province lies next door, for kingdom knr and move flags; 9999
// when no front is reached at all.
int32_t aifrontdepth(int32_t knr, int32_t lnr, int32_t flags);
// One step of findfront's walk: from lnr into nbr (own, suited, passable).
int32_t aifrontstep(int32_t knr, int32_t lnr, int32_t nbr, int32_t flags);
// 1 when findfront stops at lnr: a hostile suited neighbour it may step into.
int32_t aifrontat(int32_t knr, int32_t lnr, int32_t flags);

// How many searches the kept tables made since the last reset (for the tests).
int32_t aipathsearches();
