// The commanders selected in the province view, their army numbers, and
// small commander queries of the view.
#pragma once
#include <cstdint>

enum { MAXSELCOMS = 1000 };
enum { FX_SCOUT = 214 };  // a scout: sees and spreads what a province holds

extern int32_t selcoms[MAXSELCOMS];  // in selection order
extern int32_t selcomlast;           // last used index, -1 none
extern int32_t tokencolumns, tokenrows;  // the token page of the province view

int32_t firstselcom();
int32_t selcomindex(int32_t cnr);
// His index when already selected; else appends him (unless his order is
// frozen or the list is full) and answers -1.
int32_t selectcom(int32_t cnr);
void selectarmy(int32_t nation, int32_t lnr, int32_t armynr);
int32_t selectonly(int32_t cnr);
// Mode 1 the same type, 2 the same magic, else all of his nation in his province.
int32_t selectsimilar(int32_t cnr, int32_t mode);
void deselectcom(int32_t cnr);
int32_t selarmynr();
void dropfollows();
void dropfollow(int32_t nation, int32_t armynr, int32_t lnr);
// -1 off the map; 1 when on the token page that starts after first, else 0.
int32_t comonpage(int32_t cnr, int32_t first);
int32_t idlecom(int32_t cnr);
// The nation's commanders with a living unit in the province: 1 one is
// there, 2 one is a scout, 4 one is a priest.
int32_t comflags(int32_t lnr, int32_t nation);
