// The bids of a nation on the mercenary companies of the month, as the bid
// box places them: what a company demands of the nation, what the box says
// of it, and the gold that moves between the treasury and a bid.
#pragma once
#include <cstdint>

// The host reads a stored bid as a signed 16-bit word: a bid above this
// would count for nothing and its gold would never come back.
enum { MAXMERCBID = 32767 };

// What the company demands of the player: his price percentage of its base
// price, a quarter more for nation 48, half for its current employer.
int32_t mercprice(int32_t player, int32_t company);
// The box's text about the company for the player (the commander, and the
// contract or the demand), and the line about most other nations' price,
// empty when there is none.
void mercoffer(int32_t company, int32_t player, char *text, int32_t size, char *others, int32_t othersize);
// 1 when the company's contract lets it be bid on this month.
int32_t mercbiddable(int32_t company);

// "Reset": the stored bid goes back to the treasury; bid 0, no province.
void withdrawmercbid(int32_t player, int32_t company);
// "Hire": the earlier bid goes back, and the new bid starts at the price
// (at most what the treasury holds) and leaves the treasury; the new bid.
int32_t startmercbid(int32_t player, int32_t company);
// The panel's plus and minus: 1 gold from the treasury into the bid or
// back; the bid after the step. The plus is offered only while
// mercbidplusok holds, the minus while the bid is above 0.
int32_t mercbidplusok(int32_t player, int32_t bid);
int32_t raisemercbid(int32_t player, int32_t bid);
int32_t lowermercbid(int32_t player, int32_t bid);
// The panel's Ok: a bid above 0 is stored with the province where the
// company is wanted; 0 stores nothing.
void placemercbid(int32_t player, int32_t company, int32_t bid, int32_t lnr);
