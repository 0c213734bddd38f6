// The omens that tell every nation of a new global enchantment, and the
// words for the seats of the gods.
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/rules_alliance.h"
#include "gamedata/nations.h"
#include "magic/domes.h"

namespace {

// One kind's announcement: the public text and the advice for rivals, each
// with the letters of its values in order (G name, T title, N nation, W seat,
// R the receiver's seat; h he, s his, S His, m him, f himself).
struct gemtext {
  // Compared with the enchantment's kind by GEM, which stops at the first match, so a second row
  // for the same kind would never be shown.
  int16_t kind;
  // Each text needs one letter per %s, in the order in which they stand. advice may be null when
  // there is nothing to add for rivals; its letters are then not read.
  const char *pub, *pubvals, *advice, *advvals;
};

// To read a row, pair the letters with the gaps. Kind 43 has GT for its public text, so the god's
// name and title fill the two gaps; its advice has GW, so the name follows "sail for" and the
// caster's seat follows "from the". When a text is reworded, its letters must be moved with it,
// since the compiler checks neither their number nor their order.
const gemtext gemtexts[] = {
    {33, "An unnatural vigor has come upon the people of the world. %s, %s has given %s to the misery of the land, "
         "and from %s well beneath the %s of %s the suffering of every nation is drawn up to feed %s.",
     "GTfsWNG", "\n\nDestroy the well of misery before it drains the strength of your people.", ""},
    {75, "%s the lord of %s has blown in the horn of the hunt. %s rides out with the hunters, and no mage in the "
         "world is safe from the hounds.",
     "GNT", "\n\nYou must silence the horn of the hunt before it reaches your %s, or the hunters of %s will take your "
            "mages one by one.",
     "RN"},
    {24, "The ancient vine creatures that dwell within the deep forest have answered the call of %s. %s, %s, %s now "
         "commands the forests of the world.",
     "NGGT", "\n\nThis must not come to pass. Every forest is now an enemy.", ""},
    {56, "The last few seasons blind soothsayers have been roaming the land speaking of the darkness of %s. Now %s, "
         "%s has let the utter darkness loose. %s and %s servants gather in the dark around the %s.",
     "NGTGsW", nullptr, ""},
    {46, "\n\n%s, lord of %s, %s has proclaimed that the oak growing in %s garden is the root of all the forests of "
         "the world.",
     "GNTs", "\n\nThe possession of this oak is surely a sign of the power of %s. Cut it down.", "G"},
    {53, "The prophesies of %s tell of how the ascendancy of %s will bend %s will upon the world. %s, %s has cast "
         "%s spell, and the unreal answers %s call and walks at %s side.",
     "NGsGTsss", "\n\nProve to %s the flimsiness of the unreal, before the phantoms of %s overrun your lands.", "GN"},
    {16, "In the prophesies of %s it is said that there will be a great war at the end of days. %s, %s has called "
         "up the winds of that war. The armies of %s grow strong, for %s is blessed, and the world trembles before %s.",
     "NGTNNN", "\n\nStill these winds, quell this omen, or %s will crush all who stand against it.", "N"},
    {57, "From time to time seers skilled in the astral ways have warned of a corruption of the astral planes. %s, "
         "%s has brought it about, and %s laughs as the mages of the world begin to fear their own magic. %s alone "
         "seems untouched.",
     "GThG", "\n\nWith one blow %s has crippled much of your forces. Break the corruption of %s or your mages will "
             "fall prey to the horrors that %s has called. %s must be stopped.",
     "GNGG"},
    {17, "%s, %s has acquired a kindling of the fire that fell from the sun. %s now burns the enemies of %s from afar.",
     "GTGG", "\n\nFire is a fickle element. Deprive %s of the fire, for %s will never stop while it burns, and %s "
             "will strike at you next.",
     "GGG"},
    {30, "It is foretold in the prophesies of %s that before their lord ascends, the faithful will be spared all "
         "disease. %s, %s has blessed %s people, and %s has made their bodies whole. In the lands under %s sway the "
         "wounded recover.",
     "NGTshs", "\n\nThe false god of %s has blessed %s followers. Destroy the blessing of %s.", "NsG"},
    {27, "As %s, %s declared the inhabitants of %s %s chosen people, %s swore that %s would give them a land of "
         "plenty. Now %s keeps the promise: the harvests of %s overflow, and the people praise %s.",
     "GTNshhGNG", "\n\nSuch abundance is unseemly amongst mortals. The wealth of %s will feed the armies of %s.", "NG"},
    {49, "Those that speak with the winds have always claimed that the storms would answer a god. %s, %s has made "
         "them true.",
     "GT", "\n\nA pitiful prophesy for a pitiful would be God. Calm the storms.", ""},
    {55, "Who can rightfully claim to be master of all? %s, %s, the god of %s, has made %s claim, has spread %s will "
         "over the world and has given %s power to the ones who serve %s.",
     "GTNsssm", "\n\n%s is a foolish God of a foolish people. Show that the claim is false.", "G"},
    {41, "As a sign of %s coming reign %s of %s has thrust a ball of fire into the sky. %s watches the world burn.",
     "sGNT", "\n\nThis must stop, %s's brazen display of power cannot be allowed. Quench the fire of %s.", "GG"},
    {14, "There is no fury like that of a divinity scorned. %s, %s has turned %s wrath upon the unbelievers. %s "
         "anger falls like rain from the heavens, and %s faithful rejoice as %s punishes the enemies of %s.",
     "GTsSsGN", "\n\nThis insult is unacceptable. %s must be taught that another god's wrath is no god's right, and "
                "%s must fall.",
     "GG"},
    {47, "Long ago it was prophesized that Charybdis of the sea would one day serve a god. %s, %s has bound the "
         "maelstrom.",
     "GT", "\n\nCharybdis the great maelstrom has been enslaved by %s of %s. It swallows the ships and the sea armies "
           "of all who oppose %s. Defeat %s, and free the maelstrom from %s %s.",
     "GNmGsW"},
    {42, "Long ago it was prophesised that during the final battle the gates of hell would open. %s, %s has opened "
         "them, and the devils of hell now loom over the world. %s is their master, and %s followers welcome them.",
     "GTGs", "\n\nAn outrage has been committed against your divine person. The devils of %s walk among your people. "
             "Strike at %s before %s gains more souls, for %s knows no mercy.",
     "NGGG"},
    {44, "Ancient forces, that have long lain dormant, are stirring once again. %s, %s has woken the frost giants of "
         "old.",
     "GT", "\n\nYou must stop this, the Rimtursars will bury your lands in ice.", ""},
    {20, "This is the time of the war to end all wars, and %s is prepared. %s, %s has reopened the forge of the "
         "ancients.",
     "GGT", "\n\nThe reopening of the forge of the ancients gives %s the mightiest weapons of the world. Strike before "
            "%s arms the whole of %s.",
     "GGN"},
    {51, "Scouts and spies have reported that clicking, clonking and ticking sounds fill the workshops of %s. %s, %s "
         "has given %s people an army of metal.",
     "NGTs", "\n\n%s's metal militia might prove to be a serious obstacle. Strike before %s army grows, for %s "
             "will defend %s lands with it.",
     "GsGs"},
    {15, "At the beginning of this month %s, %s cast a great enchantment upon the sky. Now %s sees everything that "
         "the sky sees, and nothing is hidden from %s.",
     "GThG", "\n\nYou are being watched. The eyes of %s see all your armies, and %s keeps what they see to %s. "
             "Nothing can hide from %s.",
     "NGfm"},
    {35, "The people of %s are truly  blessed amongst the peoples of the world. %s, %s has called forth the treasures "
         "of the earth for %s people.",
     "NGTs", "\n\nWhile this trick of calling forth the treasures of the earth lasts, %s will never run short of gold.",
     "G"},
    {48, "%s, %s has wounded the earth, and from the wound %s draws the wealth of the world.", "GTh",
     "\n\nNot only has %s wounded the mother of all, %s grows rich from it. Heal the earth.", "Gh"},
    {43, "%s, %s has awakened the once famous Admiral Torgrin and his ghost ship armada.", "GT",
     "\n\nEven though the Admiral and his undead crew sail for %s, they can be stopped. Guard your coasts from the %s "
     "to the sea.",
     "GW"},
    {80, "%s, %s has called upon the three Kindly Ones, and they hunt the enemies of %s faith.", "GTs",
     "\n\nYou must put an end to the three vengeful spirits of %s, or they will find your way to your %s.", "GW"},
    {54, "All light from the night sky shines down upon %s, %s when he sits on his %s.", "GTW",
     "\n\nThis is not one of the more potent magic rituals, but it should not be ignored.", ""},
    {29, "%s, %s has committed the act of ultimate evil against the world of the living: time itself has turned "
         "against the mortals of the world.",
     "GT", "\n\nThis spell must be dispelled at once, or every living being will age and die.", ""},
};

// The values for one announcement, gathered once by GEM and used for both the public text and the
// advice. Everything but r describes the casting side.
struct gemvalues {
  // Borrowed pointers into the kingdom, title and nation tables; they are not freed and only need
  // to last for one GEM call.
  const char *g, *t, *n;
  // Real copies, because seatname returns the same buffer each time. If two pointers were kept
  // instead, w and r would both show the seat asked for last, the receiver's.
  char w[100], r[100];
  // The god's unit, from which the pronouns are worked out; -1 when the god's commander number
  // lies beyond the commander table.
  int32_t godunr;
};

// Turns one letter into its text. The pronoun helpers run just for the letters that ask for them,
// and a letter not listed gives an empty text.
const char *gemvalue(const gemvalues &v, char code) {
  switch (code) {
    case 'G': return v.g;
    case 'T': return v.t;
    case 'N': return v.n;
    case 'W': return v.w;
    case 'R': return v.r;
    case 'h': return heshe(v.godunr);
    case 's': return hishers(v.godunr);
    case 'S': return HisHer(v.godunr);
    case 'm': return himher(v.godunr);
    case 'f': return himselfherself(v.godunr);
  }
  return "";
}

// The text with each %s in turn given the next value; the values never act as formats.
std::string gemfill(const char *text, const char *codes, const gemvalues &v) {
  std::string out;
  // Index of the next unused letter. It moves on with each filled gap and not with each character
  // of the text.
  size_t next = 0;
  for (const char *p = text; *p; p++) {
    if (p[0] == '%' && p[1] == 's') {
      // With too few letters the index stays on the terminating zero, so the remaining gaps become
      // empty and nothing is read past the end. Surplus letters are ignored.
      out += codes[next] ? gemvalue(v, codes[next++]) : "";
      // Skips the s of the gap; the loop itself steps over the percent sign.
      p++;
    } else {
      // Ordinary characters are copied as they are, including a percent sign that no s follows.
      out += *p;
    }
  }
  return out;
}

// Must hold the longest seat name and its end mark: "blood soaked pyramid" takes 20 characters
// plus one, well within 32.
char seatbuf[32];

}  // namespace

const char *seatname(int32_t nation) {
  // The answer for a nation that no case below lists, so a new nation works without an entry here.
  const char *w = "throne";
  switch (nation) {
    case 87: w = "coral throne"; break;
    case 13: case 45: case 71: w = "burning throne"; break;
    case 36: w = "emerald throne"; break;
    case 83: w = "basalt throne"; break;
    case 17: case 44: case 70: w = "seal"; break;
    case 7: case 39: case 72: w = "iron throne"; break;
    case 9: case 15: case 47: case 61: case 73: w = "serpent throne"; break;
    case 40: case 65: w = "throne of justice"; break;
    case 14: w = "storm throne"; break;
    case 78: w = "gem throne"; break;
    case 8: w = "oak throne"; break;
    case 12: case 66: w = "blood soaked pyramid"; break;
    case 41: w = "feathered throne"; break;
    case 27: w = "demon throne"; break;
    case 16: case 48: w = "verdant throne"; break;
    case 22: case 46: w = "ice throne"; break;
    case 34: w = "throne of darkness"; break;
    case 84: case 88: case 92: w = "twisted pillar"; break;
  }
  // This overwrites the text handed out by the call before. A caller that needs two seats has to
  // copy the first before asking for the second, as GEM does.
  mystrcpy(seatbuf, w, (int32_t)sizeof seatbuf);
  return seatbuf;
}

// Builds the announcement in three steps: gather the values of the casting kingdom, open with a
// line that depends on whether the receiver is its ally, then append the text for the kind. The
// message must already exist, since this only adds to it. ritglobalench calls it for kingdoms
// other than the caster's that got a message.
void GEM(int32_t message, int32_t receiver, int32_t caster, int32_t kind) {
  quitif(caster < 0 || caster >= MAXKINGDOMS, "GEM: bad ep");
  const int32_t god = kingdom[caster].god;
  // A casting kingdom must have a god, as the texts speak of him throughout; a negative number
  // ends the program here before it can be used as an index.
  quitif(god < 0, "GEM: bad godunr");
  gemvalues v;
  v.g = kingdom[caster].name;
  v.t = orvanes[caster].title;
  // The nation table may have fewer rows than there are kingdoms, so a number beyond it gets an
  // empty name.
  v.n = caster < NATIONROWS ? nationdata[caster].name : "";
  v.godunr = god < MAXCOMS ? com[god].unr : -1;
  // Both seats are copied at once, before another seatname call can overwrite the shared buffer.
  mystrcpy(v.w, seatname(caster), (int32_t)sizeof v.w);
  mystrcpy(v.r, seatname(receiver), (int32_t)sizeof v.r);
  // Decides two things below: the tone of the opening line and whether the advice against the
  // caster is shown.
  const int32_t ally = allied(receiver, caster);
  if (ally)
    t2msg(message, "A global enchantment for %s.\n\n", v.g);
  else
    t2msg(message, "A dire portent.\n\n");
  for (const gemtext &g : gemtexts) {
    if (g.kind != kind) continue;
    // The finished text is passed as an argument to "%s" and not as the format itself, so a
    // percent sign in a god's or nation's name is printed as it stands.
    t2msg(message, "%s", gemfill(g.pub, g.pubvals, v).c_str());
    // Allies are not told to fight the enchantment, and kind 56 has no advice for anyone.
    if (!ally && g.advice) t2msg(message, "%s", gemfill(g.advice, g.advvals, v).c_str());
    return;
  }
  // Reached when no row has the kind, so an enchantment without its own omen is still announced
  // with the caster's name and title.
  t2msg(message, "%s, %s has cast a global enchantment.", v.g, v.t);
}
