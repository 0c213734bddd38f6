// Who holds a province after a conquest, how a province relates to a
// player, how strong a unit looks to scouts, and the one scout report per
// province that keeps the best accuracy.
#pragma once
#include <cstdint>

// 1 when the province's owner is allied with p, 0 when it is below 5 (the
// independents and special sides), -1 otherwise; 0 for a negative p or lnr.
int32_t landrelation(int32_t p, int32_t lnr);
// The fort goes to kdm; temple, both recruitment queues, their paid counts
// and repeat marks are emptied.
void setlandowner(int32_t lnr, int32_t kdm);
// kdm takes the countryside; a fort another kingdom holds is besieged.
void conquerland(int32_t lnr, int32_t kdm);
// Hit points (doubled for an ethereal type) + 10 x fear + 5 x awe, and for a
// commander 15 x his magic over all paths.
int32_t unitpresence(int32_t unr);
// The scout report of a human kingdom about a province, kind 8 for an allied
// report, else 5; lower accuracy is better. A report that is already as good
// stays and -1 is answered; a worse one takes the accuracy and the flags and
// loses its text; without one a new report is made. -1 for none made.
int32_t getscoutmsg(int32_t kdm, int32_t lnr, int32_t accuracy, int32_t allied, int32_t flags);
