// What players learn about provinces they do not hold: scout reports
// composed from the army seen there, blurred by the report's accuracy.
#pragma once
#include <cstdint>

enum {
  AB_FALSEARMY = 419,    // units that look like this many more
  AB_ARMYDISGUISE = 420, // the army's make-up is hidden
  AB_SCOUT = 214,        // a scout who counts close
};

// Writes the report on lnr for player p into message msg (-1 only draws);
// mode 0 a foreign province, 1 an allied one.
void addscoutinfo(int32_t msg, int32_t lnr, int32_t p, int32_t accuracy, int32_t mode);
// p's observation of lnr, for p and, with share, p's allies. ownsiege also
// reports a province whose countryside p's side holds while another holds
// the fort.
void spyreport(int32_t p, int32_t lnr, int32_t accuracy, const char *heading, int32_t scoutflag, int32_t share,
               int32_t ownsiege);
