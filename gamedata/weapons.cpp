/*
 * Looks up weapons and armors by name and derives protection values and damage type text from
 * their rows. The three protection functions share protsum, each choosing the body parts and
 * weights it needs.
 */
#include "gamedata/weapons.h"

#include "foundation/fatal.h"
#include "foundation/strings.h"

static int32_t lastweapon() {
  int32_t w = 0;
  while (w < WEAPONROWS && weapondata[w].dmg != -999) w++;
  return w - 1;
}

int32_t weaponnr(const char *name) {
  if (!name) return -1;
  int32_t last = lastweapon();
  // Names can repeat, so a first pass accepts only rows with the strength bit; the second takes
  // any match.
  for (int32_t w = 0; w <= last; w++)
    if ((weapondata[w].flags & WF_STRENGTH) && strcaseeq(weapondata[w].name, name) == 0) return w;
  for (int32_t w = 0; w <= last; w++)
    if (strcaseeq(weapondata[w].name, name) == 0) return w;
  return -1;
}

int32_t armornr(const char *name) {
  if (!name) return -1;
  for (int32_t a = 0; a < ARMORROWS && armordata[a].def != -999; a++)
    if (strcaseeq(armordata[a].name, name) == 0) return a;
  return -1;
}

// Sum of the protection entries of the given part, weighted; 0 for no armor.
static int32_t protsum(const char *who, int32_t armor, int32_t part, int32_t weight) {
  // Row 0 means no armor, so it and negative numbers protect nothing.
  if (armor < 1) return 0;
  failif(armor >= ARMORROWS, "%s: bad armor", who);
  const armorrow &a = armordata[armor];
  int32_t sum = 0;
  for (int32_t i = 0; i < ARMORPROT && a.protpart[i] != AP_END; i++)
    if (a.protpart[i] == part) sum += weight * a.protval[i];
  return sum;
}

// A weighted average over body, arms and legs, rounded toward zero. With body 12, arm 8 and leg 4
// it is (24 + 8 + 4) / 4 = 9; a whole-body entry counts in full.
int32_t armorbodyprot(int32_t armor) {
  const char *n = "armorbodyprot";
  int32_t s = protsum(n, armor, AP_WHOLE, 4) + protsum(n, armor, AP_BODY, 2) + protsum(n, armor, AP_ARM, 1) +
              protsum(n, armor, AP_LEG, 1);
  return s / 4;
}

int32_t armorheadprot(int32_t armor) {
  return protsum("armorheadprot", armor, AP_HEAD, 1) + protsum("armorheadprot", armor, AP_WHOLE, 1);
}

int32_t armorshieldprot(int32_t armor) { return protsum("armorshieldprot", armor, AP_SHIELD, 1); }

const char *armortypename(int32_t part) {
  // AP_WHOLE (6) has no name in the table and gives "nil" as well.
  if (part < 0 || part > 5) return "nil";
  return armslotnames[part];
}

// The next call overwrites the returned text, so copy it to keep it. Each word brings its own
// comma and space, leaving a trailing pair.
const char *dmgtypetext(uint32_t low, uint32_t high) {
  static char buf[100];
  uint64_t f = (uint64_t)high << 32 | low;
  buf[0] = 0;
  static const struct {
    uint64_t bit;
    const char *text;
  } parts[] = {{WF_ARMORPIERCING, "ap, "}, {WF_ARMORNEGATING, "an, "}, {WF_PIERCE, "pierce, "},
               {WF_BLUNT, "blunt, "},      {WF_SLASH, "slash, "}};
  for (auto &p : parts)
    if (f & p.bit) mystrcat(buf, p.text, sizeof buf);
  return buf;
}
