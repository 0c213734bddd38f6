// The recording each sample file is made from, and the length of a
// recording read from its header alone.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "tools/datatool/soundfile.h"

namespace {

// Where each file of the table comes from: a recording of the art package's
// sounds ("sounds/..."), its interface sounds ("ui/...") or its music
// ("music/...").
struct soundsource {
  const char *file;    // under rawsound/
  const char *source;
};
const soundsource sources[] = {
    {"club.smp", "sounds/club.ogg"},
    {"repulse.smp", "sounds/magic-dark-miss.ogg"},
    {"sirrobin.smp", "sounds/horse-canter.wav"},
    {"game_click.sw", "ui/checkbox.wav"},
    {"game_highlight.sw", "ui/button.wav"},
    {"sword.smp", "sounds/sword-1.ogg"},
    {"whip.sw", "sounds/tail.ogg"},
    {"donk.smp", "sounds/mace.ogg"},
    {"spear.smp", "sounds/spear.ogg"},
    {"crossb.smp", "sounds/crossbow.ogg"},
    {"pil.smp", "sounds/bow.ogg"},
    {"sling.sw", "sounds/sling.ogg"},
    {"fire.smp", "sounds/flame-big.ogg"},
    {"quake.smp", "sounds/cave-in.ogg"},
    {"drain.smp", "sounds/magic-dark-big.ogg"},
    {"javelin.smp", "sounds/spear.wav"},
    {"dland.smp", "sounds/mud-glob.ogg"},
    {"rapid.smp", "sounds/magicmissile.wav"},
    {"fear.smp", "sounds/wail-sml.wav"},
    {"airduct.smp", "sounds/wail.wav"},
    {"el.smp", "sounds/lightning-miss.ogg"},
    {"growl.smp", "sounds/wolf-growl-1.ogg"},
    {"howl.smp", "sounds/wolf-die-2.ogg"},
    {"thunder.smp", "sounds/lightning.ogg"},
    {"sag.smp", "sounds/axe.ogg"},
    {"godlat.smp", "sounds/magic-holy-1.ogg"},
    {"chyme.smp", "sounds/magic-faeriefire.ogg"},
    {"magic.smp", "sounds/magic-missile-1.ogg"},
    {"tortyr.smp", "sounds/human-old-die-3.ogg"},
    {"hit1.smp", "sounds/human-hit-1.ogg"},
    {"hit2.smp", "sounds/human-hit-2.ogg"},
    {"hit3.smp", "sounds/human-hit-3.ogg"},
    {"hit4.smp", "sounds/human-hit-4.ogg"},
    {"hit5.smp", "sounds/human-hit-5.ogg"},
    {"snow.smp", "sounds/slowed.wav"},
    {"shatter.smp", "sounds/petrified.ogg"},
    {"trump.smp", "sounds/horn-signals/horn-1.ogg"},
    {"emuller.smp", "sounds/explosion.ogg"},
    {"skeleton.smp", "sounds/skeleton-die-1.ogg"},
    {"harpa.smp", "sounds/heal.wav"},
    {"earth.smp", "sounds/mud-fist.ogg"},
    {"blasror.smp", "sounds/dart.wav"},
    {"kor.smp", "sounds/magic-holy-3.ogg"},
    {"elefant.smp", "sounds/tusker-charge.ogg"},
    {"argele.smp", "sounds/ogre-hit-1.ogg"},
    {"vasande.smp", "sounds/hiss-big.wav"},
    {"gris.smp", "sounds/tusker-hit.ogg"},
    {"air.smp", "sounds/wail-long.wav"},
    {"muller.smp", "sounds/rumble.ogg"},
    {"whip.smp", "sounds/magic-thorns-1.ogg"},
    {"xxx.sw", "sounds/ugg.wav"},
    {"lion.sw", "sounds/yeti-hit.ogg"},
    {"lion2.sw", "sounds/troll-hit-1.ogg"},
    {"f_death.sw", "sounds/human-female-die-1.ogg"},
    {"f_death2.sw", "sounds/human-female-die-2.ogg"},
    {"m_death2.sw", "sounds/human-die-2.ogg"},
    {"m_death.sw", "sounds/human-die-1.ogg"},
    {"hit_impact.sw", "sounds/claws.ogg"},
    {"snake.sw", "sounds/hiss.wav"},
    {"iron.sw", "sounds/mace.wav"},
    {"insect2.sw", "sounds/bat-flapping.wav"},
    // The tracks that chain, the two battle tracks and the two no music
    // table holds; the title's three come first of the main tracks.
    {"draam1.al", "music/breaking_the_chains.ogg"},
    {"draam2.al", "music/casualties_of_war.ogg"},
    {"draam4.al", "music/elvish-theme.ogg"},
    {"draam5.al", "music/into_the_shadows.ogg"},
    {"draam13.al", "music/knalgan_theme.ogg"},
    {"draam10.al", "music/battle.ogg"},
    {"maria2.al", "music/loyalists.ogg"},
    {"maria5.al", "music/northern_mountains.ogg"},
    {"maria7.al", "music/northerners.ogg"},
    {"maria8.al", "music/nunc_dimittis.ogg"},
    {"maria12.al", "music/siege_of_laurelmor.ogg"},
    {"fikon4.al", "music/silvan_sanctuary.ogg"},
    {"fikon9.al", "music/suspense.ogg"},
    {"fikon11.al", "music/the_city_falls.ogg"},
    {"fikon67.al", "music/the_deep_path.ogg"},
    {"fikon2.al", "music/the_king_is_dead.ogg"},
    {"an_dro.al", "music/main_menu.ogg"},
    {"astra_tenenti.al", "music/heroes_rite.ogg"},
    {"can_vei_la_lauzeta.al", "music/journeys_end.ogg"},
    {"in_vernali.al", "music/wanderer.ogg"},
    {"procurans_odium.al", "music/frantic.ogg"},
    {"falso4.sw", "music/knolls.ogg"},
    {"falso6.sw", "music/legends_of_the_north.ogg"},
    {"falso11.sw", "music/traveling_minstrels.ogg"},
};

}  // namespace

bool dt_soundsource(const std::string &file, std::string *path) {
  const std::string name = file.substr(file.find('/') + 1);
  for (const soundsource &s : sources) {
    if (name != s.file) continue;
    const std::string rel = s.source;
    // The interface sounds lie beside the package's data, the rest in it.
    if (rel.compare(0, 3, "ui/") == 0)
      *path = std::string(ORV4_ARTDIR) + "/sounds/" + rel.substr(3);
    else
      *path = std::string(ORV4_ARTDIR) + "/data/core/" + rel;
    return true;
  }
  return false;
}

bool dt_soundlength(const std::string &path, int64_t *frames, int32_t *rate) {
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) {
    dtsound s;
    if (!dt_readwav(path, s)) return false;
    *frames = static_cast<int64_t>(s.wave.size());
    *rate = s.rate;
    return true;
  }
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info *vi = ov_info(&vf, -1);
  *frames = ov_pcm_total(&vf, -1);
  *rate = vi ? static_cast<int32_t>(vi->rate) : 0;
  ov_clear(&vf);
  return *frames > 0 && *rate > 0;
}
