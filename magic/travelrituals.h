// Rituals on the caster himself: travel alone or with his army, the journey
// through the realm of death, and the marks, years, death, new shapes and
// feasts of his own body.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum { TRANSFORMDRAWS = 1000 };  // form draws before a transformation gives up

void rittravelalone(ritcast &c);          // effects 19, 95
void rittravelarmy(ritcast &c);           // effects 77, 78, 80
void rittravelforest(ritcast &c);         // effect 79
void rittraveldeath(ritcast &c);          // effect 90
// Effects 23, 101 and 111; RIT_ENDRESOLUTION when the body cannot take them.
int32_t ritbodymark(ritcast &c, int32_t effect);
void ritcasterdeath(ritcast &c);          // effect 112
void rittransform(ritcast &c);            // effect 44
void ritfeast(ritcast &c);                // effect 118

// A form of the list that can live in the province, drawn as effect 44
// draws; -1 when TRANSFORMDRAWS draws found none.
int32_t transformform(const int16_t *forms, int32_t n, int32_t lnr);
