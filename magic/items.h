// Magic items on commanders: putting them into slots and taking them out,
// the ability flags they give the bearer's unit, and the gem purse in battle.
#pragma once
#include <cstdint>

enum { ITEM_REFUSED = -20, ITEM_SLOTFULL = -10 };  // getitem: -10 - s, s the first full slot

// ORs the flag masks of every carried item into the unit and gives it the
// lost eyes and arms the items cost.
void getiba(int32_t cnr);
// Gives the item: its slot; -20 when impossible; -10 - s when every slot of
// its kind is full, s the first of them.
int32_t getitem(int32_t cnr, int32_t item);
// As getitem, but a full slot gives up its item: to the laboratory with mode
// 2, or with mode 1 where the commander stands in his own laboratory; lost
// otherwise. The slot, or -20.
int32_t getitemf(int32_t cnr, int32_t item, int32_t mode);
// 1 when carried (taken off when remove is set); -1 not carried or no
// commander, -2 the item cannot be taken off, -3 the unit cannot lose items.
int32_t removeitem(int32_t cnr, int32_t item, int32_t remove);
// Gems of the path for spells in battle: carried and battle-only.
int32_t battlegems(int32_t cnr, int32_t path);
// Pays from the battle-only gems first, then from the carried ones.
void spendbattlegems(int32_t cnr, int32_t path, int32_t amount);
