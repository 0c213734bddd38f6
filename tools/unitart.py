#!/usr/bin/env python3
"""Writes gamedata/unitart.txt: every monster type's picture in the installed
art package, chosen from the type's row (name, arms, flags, size, magic), with
the troops of one nation told apart and every pretender form its own.

  tools/unitart.py [artdir]

artdir is the package's folder, the ORV4_ARTDIR of the build; without it the
one build/release was configured with. Deterministic: the same tables and
package give the same file."""
import os, re, sys, struct

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def artdir():
    if len(sys.argv) > 1:
        return sys.argv[1]
    try:
        for line in open(f'{SRC}/build/release/CMakeCache.txt', encoding='utf-8'):
            if line.startswith('ORV4_ARTDIR:'):
                return line.split('=', 1)[1].strip()
    except OSError:
        pass
    sys.exit('unitart.py: name the art package\'s folder (ORV4_ARTDIR), or configure build/release first')


ART = artdir() + '/data/core/images/units'


def rows(path, key='number'):
    """The rows of a gamedata table: {number: {field: value}}."""
    out, cur = {}, None
    for line in open(path, encoding='utf-8'):
        line = re.sub(r'#.*$', '', line) if '"' not in line else line
        m = re.match(r'^(\d+):(.*)$', line)
        if m:
            cur = {}
            out[int(m.group(1))] = cur
            body = m.group(2)
        elif cur is not None and line.startswith((' ', '\t')):
            body = line
        else:
            cur = None
            continue
        for k, v in re.findall(r'(\w+)=("(?:[^"\\]|\\.)*"|[^\s]+)', body):
            if v.startswith('"'):
                cur[k] = v[1:-1]
            elif k in cur and k in ('fx', 'feat'):
                cur[k] += ',' + v
            else:
                cur[k] = v
    return out


mons = rows(f'{SRC}/gamedata/monsters.txt')
nats = rows(f'{SRC}/gamedata/nations.txt')
weps = rows(f'{SRC}/gamedata/weapons.txt')
arms = rows(f'{SRC}/gamedata/armors.txt')
paths = {}
for r in rows(f'{SRC}/gamedata/spellab.txt').values():
    k = r.get('key', '')
    names = ['fire', 'air', 'water', 'earth', 'astral', 'death', 'nature', 'blood', 'holy']
    if k in names:
        m = int(r['mnr'])
        paths.setdefault(m, {})[k] = paths.get(m, {}).get(k, 0) + int(r['value'])


def ilist(v):
    return [int(x) for x in v.split(',') if x.strip() not in ('',)] if v else []


# ---- the package's pictures: a standing frame and, where there is one, an attack frame

def pngsize(p):
    with open(p, 'rb') as f:
        h = f.read(24)
    return struct.unpack('>II', h[16:24])


ATTACKWORDS = ('attack', 'melee', 'ranged', 'blade', 'pierce', 'impact', 'magic', 'kick', 'spear', 'sword',
               'bow', 'staff', 'fire-se', 'lance', 'axe', 'mace', 'sling', 'club', 'bite', 'claw', 'sting',
               'crossbow', 'javelin', 'hammer', 'dagger', 'fist', 'slam', 'flail', 'trident', 'whip', 'scythe',
               'net', 'knife', 'cleaver', 'throw')
NOTATTACK = ('defend', 'die', 'death', 'dying', 'idle', 'moving', 'fly', 'takeoff', 'inhale', 'lead', 'heal',
             '-n-', '-ne-', '-nw-', '-s-', '-sw-', 'shadow', 'glow', 'halo', 'overlay', 'mask', 'water', 'miss',
             'abs', 'upstroke', 'swoosh', 'base', '-n.', '-ne.')


def attackframe(rel):
    d, f = os.path.split(rel)
    stem = f[:-4]
    female = stem.endswith('+female')
    plain = stem.replace('+female', '')
    cands = []
    for g in sorted(os.listdir(os.path.join(ART, d))):
        if not g.endswith('.png') or not g.startswith(stem + '-') or (not female and '+female' in g):
            continue
        rest = g[len(stem):]
        if not any(w in rest for w in ATTACKWORDS) or any(w in rest for w in NOTATTACK):
            continue
        # Only frames that face the way the standing frame does.
        if re.search(r'-(n|s|ne|nw|sw)(-|\d|\.)', rest):
            continue
        cands.append(g)
    if not cands:
        return ''
    # The middle of the swing: the second or third numbered frame.
    def rank(g):
        n = re.findall(r'(\d+)', g)
        k = int(n[-1]) if n else 1
        return (0 if 'se' in g or not re.search(r'-(s|n|ne|sw|nw)-', g) else 1, abs(k - 2.5), g)
    return os.path.join(d, sorted(cands, key=rank)[0])


def pic(rel):
    if not os.path.exists(os.path.join(ART, rel)):
        sys.exit(f'unitart.py: {rel} is not in the package')
    return rel


def P(*names):
    return [pic(n + ('' if n.endswith('.png') else '.png')) for n in names]


HL = 'human-loyalists/'
HO = 'human-outlaws/'
DF = 'dunefolk/'
EL = 'elves-wood/'
DW = 'dwarves/'
OR = 'orcs/'
MG = 'human-magi/'
UN = 'undead/'
US = 'undead-skeletal/'
NE = 'undead-necromancers/'
MO = 'monsters/'
POOL = {
    'spear': P(HL+'spearman', HL+'pikeman', HL+'halberdier', DF+'soldier/spearguard', DF+'soldier/spearmaster',
               HL+'javelineer'),
    'sword': P(HL+'swordsman', HL+'sergeant', HL+'fencer', HL+'duelist', HL+'royal-warrior', DF+'soldier/soldier',
               DF+'soldier/swordsman', DF+'soldier/blademaster', HL+'master-at-arms', HO+'footpad', HO+'thug',
               DF+'soldier/paragon'),
    'heavy': P(HL+'heavyinfantry', HL+'shocktrooper', HL+'siegetrooper', HL+'royalguard', DF+'soldier/paragon',
               HL+'halberdier', HL+'master-at-arms'),
    'axe': P(HO+'thug', HO+'bandit', 'human-peasants/woodsman', 'human-peasants/ruffian', HO+'highwayman'),
    'bow': P(HL+'bowman', HL+'longbowman', HL+'masterbowman', HO+'poacher', HO+'trapper', HO+'huntsman', HO+'ranger'),
    'crossbow': P(HL+'sergeant-crossbow', HL+'lieutenant-crossbow', HL+'general-crossbow', HL+'marshal-crossbow'),
    'sling': P(HO+'outlaw', HO+'outlaw+female', HO+'fugitive', HO+'fugitive+female', HO+'footpad+female'),
    'militia': P('human-peasants/peasant', 'human-peasants/ruffian', 'human-peasants/woodsman', HO+'thief',
                 HO+'thief+female', HO+'footpad', HO+'footpad+female', HO+'fugitive', HO+'bandit'),
    'stealth': P(HO+'thief', HO+'thief+female', HO+'rogue', HO+'rogue+female', HO+'assassin', HO+'assassin+female',
                 DF+'rover/rover', DF+'rover/explorer', DF+'rover/wayfarer', DF+'skirmisher/skirmisher',
                 DF+'skirmisher/strider', DF+'skirmisher/harrier'),
    'lightcav': P(HL+'cavalryman/cavalryman', HL+'horseman/horseman', DF+'rider/rider', DF+'rider/raider',
                  DF+'rider/marauder', DF+'rider/horse-archer', DF+'rider/windbolt', HL+'dragoon/dragoon'),
    'heavycav': P(HL+'knight/knight', HL+'lancer/lancer', HL+'cavalier/cavalier', HL+'grand-knight/grand-knight',
                  HL+'paladin/paladin', HL+'dragoon/dragoon', DF+'rider/cataphract', DF+'rider/sunderer',
                  HL+'horseman/horseman', HL+'cavalryman/cavalryman'),
    'leader': P(HL+'lieutenant', HL+'general', HL+'marshal', HL+'sergeant', DF+'soldier/captain',
                DF+'soldier/warmaster', HL+'royal-warrior', HL+'lieutenant-crossbow', HL+'general-crossbow'),
    'fire': P(MG+'red-mage', MG+'red-mage+female', DF+'burner/burner', DF+'burner/burner+female',
              DF+'burner/firetrooper', DF+'burner/firetrooper+female', DF+'burner/scorcher', DF+'burner/scorcher+female',
              MG+'arch-mage', MG+'arch-mage+female'),
    'air': P(MG+'silver-mage', MG+'silver-mage+female', EL+'sylph', EL+'shyde', 'nagas/zephyr', MG+'mage',
             'saurians/augur/augur'),
    'water': P('merfolk/diviner', 'merfolk/siren', 'merfolk/enchantress', 'merfolk/initiate', 'merfolk/priestess',
               'nagas/ringcaster', 'saurians/soothsayer/soothsayer'),
    'earth': P(DW+'runesmith', DW+'runemaster', DW+'arcanister', 'trolls/shaman', 'woses/wose-shaman'),
    'astral': P(MG+'mage', MG+'mage+female', MG+'great-mage', MG+'great-mage+female', MG+'elder-mage',
                MG+'arch-mage', MG+'arch-mage+female', 'saurians/oracle/oracle', 'saurians/augur/augur'),
    'death': P(NE+'adept', NE+'adept+female', NE+'necromancer', NE+'necromancer+female', NE+'dark-sorcerer',
               NE+'dark-sorcerer+female', NE+'lich'),
    'nature': P(EL+'druid', EL+'shaman', EL+'sorceress', EL+'enchantress', 'woses/wose-shaman', DF+'herbalist/herbalist',
                DF+'herbalist/apothecary', 'saurians/soothsayer/soothsayer'),
    'blood': P(NE+'dark-sorcerer', NE+'dark-sorcerer+female', OR+'nightblade', NE+'necromancer', NE+'adept+female'),
    'holy': P(MG+'white-mage', MG+'white-mage+female', MG+'white-cleric', MG+'white-cleric+female',
              DF+'herbalist/luminary', DF+'herbalist/alchemist', DF+'herbalist/herbalist', 'merfolk/priestess',
              HL+'paladin/paladin'),
    'flyer': P(DW+'gryphon-rider', DW+'gryphon-master', DF+'skirmisher/falconer', DF+'skirmisher/sky_hunter',
               DF+'wyvern-rider', 'drakes/glider', 'drakes/sky', 'drakes/hurricane', MO+'gryphon', MO+'roc'),
    'sea': P('merfolk/fighter', 'merfolk/hunter', 'merfolk/warrior', 'merfolk/netcaster', 'merfolk/entangler',
             'merfolk/spearman', 'merfolk/hoplite', 'merfolk/triton', 'merfolk/javelineer', 'nagas/fighter',
             'nagas/warrior', 'nagas/myrmidon', 'nagas/guardian', 'nagas/sentinel', 'nagas/warden', 'nagas/dirkfang',
             'nagas/ophidian', 'nagas/sicarius'),
    'skeleton': P(US+'skeleton/skeleton', US+'revenant/revenant', US+'deathblade', US+'draug', US+'archer/archer',
                  US+'bone-shooter', US+'banebow', US+'deathknight', US+'deathknight-crossbow'),
    'zombie': P(UN+'zombie', UN+'soulless', UN+'ghoul', UN+'ghast', UN+'necrophage', UN+'zombie-dwarf',
                UN+'soulless-dwarf', UN+'zombie-troll', UN+'soulless-troll', UN+'zombie-saurian', UN+'zombie-goblin',
                UN+'zombie-wose', UN+'soulless-wose'),
    'undeadbeast': P(UN+'zombie-wolf', UN+'soulless-wolf', UN+'zombie-horse', UN+'soulless-horse', UN+'zombie-boar',
                     UN+'zombie-rat', UN+'zombie-spider', UN+'zombie-scorpion', UN+'zombie-serpent',
                     UN+'zombie-gryphon', UN+'zombie-drake', UN+'zombie-falcon', UN+'soulless-spider'),
    'undeadcav': P(US+'chocobone', UN+'zombie-mounted', UN+'soulless-mounted', UN+'zombie-beastrider',
                   UN+'soulless-beastrider'),
    'spirit': P(UN+'ghost-s-1', UN+'wraith-s', UN+'shadow-s-1', UN+'spectre', UN+'nightgaunt', MO+'fireghost',
                MO+'firewraith/firewraith', MO+'jinn/jinn'),
    'lich': P(NE+'lich', NE+'ancient-lich', NE+'dark-sorcerer'),
    'bat': P(UN+'bat-se-1', UN+'bloodbat-se-1', UN+'dreadbat-se-1'),
    'wolf': P(MO+'wolf', MO+'wolf-great', MO+'direwolf', MO+'wolf-great+red'),
    'bear': P(MO+'bear/bear'), 'boar': P(MO+'boar/woodland', MO+'boar/piglet'),
    'cat': P(MO+'stoat/stoat', MO+'wolf-great'), 'rat': P(MO+'giant-rat'),
    'spider': P(MO+'spider'), 'scorpion': P(MO+'scorpion/scorpion', MO+'scorpion/rock-scorpion',
                                           MO+'scorpion/sand-scuttler', MO+'scorpion/scorpling'),
    'insect': P(MO+'ant/ant', MO+'ant/fire-ant', MO+'scarab/scarab'),
    'serpent': P(MO+'water-serpent', MO+'seaserpent', MO+'croc/crocodile'),
    'seabeast': P(MO+'cuttlefish', MO+'deep-tentacle', MO+'seaserpent', MO+'seahorse', MO+'croc/crocodile'),
    'bird': P(MO+'falcon/falcon', MO+'falcon/elder-falcon', MO+'roc', MO+'gryphon'),
    'horse': P(MO+'horse/horse', MO+'horse/horse-larger', MO+'horse/horse-larger+female'),
    'ooze': P(MO+'mudcrawler', MO+'giant-mudcrawler'),
    'troll': P('trolls/whelp', 'trolls/grunt', 'trolls/warrior', 'trolls/lobber', 'trolls/troll-hero'),
    'ogre': P('ogres/young-ogre', 'ogres/ogre', MO+'yeti'),
    'tree': P('woses/wose-sapling', 'woses/wose', 'woses/wose-elder', 'woses/wose-ancient', 'woses/wose-shaman'),
    'drake': P('drakes/fighter', 'drakes/warrior', 'drakes/blademaster', 'drakes/burner', 'drakes/fire',
               'drakes/flare', 'drakes/clasher', 'drakes/thrasher-blade', 'drakes/arbiter', 'drakes/warden',
               'drakes/glider', 'drakes/sky', 'drakes/enforcer', 'drakes/slasher'),
    'dragon': P(MO+'fire-dragon', MO+'skeletal-dragon/skeletal-dragon', 'drakes/armageddon', 'drakes/inferno',
                'drakes/flameheart', MO+'wyvern/wild-wyvern'),
    'icebeast': P(MO+'icemonax/young-icemonax', MO+'icemonax/great-icemonax', MO+'yeti'),
    'saurian': P('saurians/skirmisher/skirmisher', 'saurians/ambusher/ambusher', 'saurians/flanker/flanker',
                 'saurians/augur/augur', 'saurians/soothsayer/soothsayer', 'saurians/oracle/oracle'),
    'elf': P(EL+'fighter', EL+'hero', EL+'champion', EL+'captain', EL+'lord', EL+'archer', EL+'ranger',
             EL+'scout/scout'),
    'dwarf': P(DW+'fighter', DW+'guard', DW+'steelclad', DW+'lord', DW+'thunderer/thunderer', DW+'berserker/berserker'),
    'orc': P(OR+'grunt', OR+'warrior', OR+'leader', OR+'archer', OR+'assassin', OR+'slayer'),
    'goblin': P('goblins/spearman', 'goblins/impaler', 'goblins/rouser', 'goblins/wolf-rider', 'goblins/pillager'),
    'ship': P('transport/boat', 'transport/galleon'),
    'golem': P(DW+'stalwart', DW+'sentinel', 'woses/wose-elder', 'trolls/warrior', US+'draug'),
}
# Where a nation's troops outnumber a pool's human pictures, the other peoples'.
FALLBACK = {
    'spear': P('goblins/spearman', 'goblins/impaler', 'saurians/skirmisher/skirmisher', EL+'fighter', DW+'guard'),
    'sword': P(EL+'hero', EL+'champion', OR+'grunt', OR+'warrior', DW+'fighter', DW+'steelclad'),
    'heavy': P(DW+'guard', DW+'stalwart', DW+'sentinel', DW+'steelclad'),
    'axe': P(DW+'fighter', DW+'berserker/berserker', DW+'ulfserker', OR+'warrior', OR+'grunt', DW+'lord', OR+'slayer'),
    'bow': P(EL+'archer', EL+'archer+female', EL+'marksman', EL+'marksman+female', EL+'ranger', EL+'ranger+female',
             EL+'sharpshooter', EL+'sharpshooter+female', EL+'avenger', EL+'avenger+female', OR+'archer'),
    'crossbow': P(OR+'xbowman', OR+'slurbow', DW+'thunderer/thunderer', DW+'thunderguard/thunderguard',
                  DW+'dragonguard/dragonguard'),
    'sling': P('saurians/skirmisher/skirmisher', 'saurians/flanker/flanker', HO+'rogue'),
    'stealth': P(OR+'assassin', OR+'nightblade', 'saurians/ambusher/ambusher', DW+'scout', DW+'pathfinder',
                 DW+'explorer'),
    'lightcav': P(EL+'scout/scout', EL+'rider/rider', EL+'outrider/outrider', 'goblins/wolf-rider', 'goblins/pillager',
                  'goblins/direwolver', 'goblins/knight'),
    'leader': P(EL+'captain', EL+'lord', EL+'high-lord', EL+'marshal', EL+'lady', OR+'leader', OR+'ruler',
                OR+'warlord', OR+'sovereign', DW+'lord', 'goblins/rouser', 'trolls/troll-hero'),
}
# The pretender forms: the largest and most striking pictures first.
GRAND = P(MO+'fire-dragon', MO+'skeletal-dragon/skeletal-dragon', 'drakes/armageddon', 'drakes/inferno',
          'drakes/flameheart', 'drakes/hurricane', NE+'ancient-lich', NE+'lich', 'woses/wose-ancient',
          'trolls/troll-hero', MO+'great-icemonax' if False else MO+'icemonax/great-icemonax', MO+'roc',
          MO+'gryphon', MO+'seaserpent', MO+'deep-tentacle', MO+'jinn/jinn', MO+'firewraith/firewraith',
          UN+'spectre', UN+'nightgaunt', MO+'yeti', 'ogres/ogre', MO+'wyvern/wild-wyvern', MO+'giant-mudcrawler',
          'drakes/blademaster', 'drakes/arbiter', 'drakes/warden', 'drakes/enforcer', 'drakes/flare', MG+'arch-mage',
          MG+'great-mage', MG+'elder-mage', MG+'great-mage+female', MG+'arch-mage+female', MG+'white-mage',
          EL+'high-lord', EL+'enchantress', EL+'sorceress', EL+'shyde', 'merfolk/siren', 'merfolk/triton',
          'nagas/ringcaster', 'saurians/oracle/oracle', DW+'runemaster', DW+'arcanister', OR+'sovereign',
          HL+'marshal', HL+'grand-knight/grand-knight', HL+'paladin/paladin', DF+'soldier/warmaster',
          DF+'herbalist/luminary', NE+'dark-sorcerer', NE+'necromancer+female', MO+'fireghost', UN+'wraith-s',
          UN+'dreadbat-se-1', MO+'direwolf', MO+'bear/bear', MO+'croc/crocodile', MO+'cuttlefish',
          MO+'scorpion/rock-scorpion', MO+'falcon/elder-falcon', 'woses/wose-elder', 'trolls/shaman',
          US+'deathknight', US+'draug', US+'banebow', UN+'necrophage', 'drakes/sky', 'drakes/fire', 'drakes/warrior',
          'drakes/thrasher-blade', 'drakes/clasher', 'goblins/direwolver', DF+'wyvern-rider', DW+'gryphon-master',
          MO+'wolf-great+red', MO+'horse/horse-larger', MO+'scarab/scarab', MO+'ant/fire-ant', MO+'water-serpent')
ALL = []
for v in list(POOL.values()) + list(FALLBACK.values()) + [GRAND]:
    for p in v:
        if p not in ALL:
            ALL.append(p)

# ---- what a type is

KEYWORDS = [  # (pattern in the name, pools)
    (r'lich|dust king|bone lord', ['lich', 'death']),
    (r'dragon|wyrm|wyvern', ['dragon', 'drake']),
    (r'drake|salamander|lizard king', ['drake', 'dragon']),
    (r'\bbat\b|bats\b|\bbat ', ['bat']),
    (r'ghost|spectre|specter|wraith|shade\b|phantom|spirit|wisp|banshee|haunt|apparition|shadow', ['spirit']),
    (r'skeleton|bone|skull|ossuary|revenant|draug|barrow|mound', ['skeleton']),
    (r'zombie|ghoul|soulless|corpse|carrion|rot|mummy|husk|dead\b|risen|cadaver', ['zombie']),
    (r'wolf|hound|dog|jackal|warg|fox', ['wolf']),
    (r'bear', ['bear']), (r'boar|swine|hog|pig', ['boar']),
    (r'lion|tiger|panther|leopard|cat\b|lynx|sphinx|manticore|chimera', ['cat', 'wolf']),
    (r'\brat\b|rats\b|vermin|weasel|stoat', ['rat', 'cat']),
    (r'spider|arachn', ['spider']), (r'scorpion', ['scorpion']),
    (r'\bant\b|beetle|scarab|insect|locust|wasp|bee\b|mantis|swarm', ['insect', 'scorpion']),
    (r'serpent|snake|viper|cobra|naga|basilisk|hydra|wurm|worm|eel', ['serpent', 'seabeast']),
    (r'crocodile|alligator|croc|sobek', ['serpent']),
    (r'octopus|squid|kraken|tentacle|cuttle|shark|whale|leviathan|crab|lobster|jelly|seahorse|fish', ['seabeast']),
    (r'eagle|hawk|falcon|owl|raven|crow|vulture|bird|roc\b|harpy|griffin|gryphon|pegasus|phoenix', ['bird', 'flyer']),
    (r'horse|steed|stallion|unicorn|mare\b', ['horse']),
    (r'ooze|slime|jelly|blob|mud|bog\b', ['ooze']),
    (r'troll', ['troll']), (r'ogre|yeti|cyclops|ettin|brute', ['ogre', 'troll']),
    (r'giant|titan|colossus|jotun|fomor', ['troll', 'ogre']),
    (r'treant|tree|oak|willow|wood spirit|dryad|thorn|vine|mandrake|wose|sylvan spirit', ['tree']),
    (r'golem|statue|construct|gargoyle|colossus|automaton|juggernaut|idol', ['golem']),
    (r'mammoth|elephant|behemoth|monax|frost beast|ice beast', ['icebeast']),
    (r'triton|mer(man|maid|folk)|siren', ['sea']),
    (r'elf|elven|sylph', ['elf']), (r'dwarf|dwarven', ['dwarf']),
    (r'\borc\b|orcish', ['orc']), (r'goblin|hobgoblin|kobold|imp\b', ['goblin']),
    (r'saurian|lizard|reptil|kappa|sauro', ['saurian']),
    (r'\bship\b|galley|barge|boat', ['ship']),
]
ROLES = [  # the arm a type's name tells, for men of every people
    (r'crossbow|arbalest', ['crossbow']), (r'archer|bowman|longbow|hunter', ['bow']),
    (r'sling', ['sling']), (r'javelin', ['spear']),
    (r'knight|cataphract|lancer|heavy cavalry|paladin', ['heavycav']),
    (r'cavalry|rider|horse|hussar|outrider|mounted', ['lightcav']),
    (r'heavy infantry|guard|legion|phalanx|hoplite|warden|sentinel|templar|black', ['heavy']),
    (r'spear|pike|halberd|hoplite|lance', ['spear']),
    (r'axe|berserk|barbarian|reaver|raider|marauder|clansm', ['axe']),
    (r'scout|spy|assassin|thief|infiltrator|shadow|ranger|skirmisher', ['stealth']),
    (r'priest|monk|acolyte|cleric|templar|missionary|hierophant|bishop|healer', ['holy']),
    (r'militia|peasant|serf|levy|conscript|slave|tribesm|villager', ['militia']),
    (r'swordsm|warrior|soldier|infantry|blade', ['sword']),
]


BEASTS = {'wolf', 'bear', 'boar', 'cat', 'rat', 'spider', 'scorpion', 'insect', 'serpent', 'seabeast', 'bird',
          'horse', 'ooze', 'icebeast', 'bat'}


def weaponnames(m):
    return [weps.get(w, {}).get('name', '').lower() for w in ilist(m.get('weapons', ''))]


def armornames(m):
    return [arms.get(a, {}).get('name', '').lower() for a in ilist(m.get('armors', ''))]


def flags(m):
    return set(m.get('flags', '').split('|')) if m.get('flags') else set()


def preference(nr, m):
    """The pools a type's picture comes from, most fitting first."""
    name = m['name'].lower()
    fl = flags(m)
    wn = ' '.join(weaponnames(m))
    an = ' '.join(armornames(m))
    pa = paths.get(nr, {})
    size = int(m.get('size', 2))
    pref = []
    named = [pool for pat, pools in KEYWORDS if re.search(pat, name) for pool in pools]
    roles = [pool for pat, pools in ROLES if re.search(pat, name) for pool in pools]
    # A beast's name tells its picture; a rider shows the mount it names; the
    # men of other peoples show their people, then their arm.
    if 'animal' in fl or 'mounted' in fl:
        pref += named
    else:
        pref += [p for p in named if p not in BEASTS]
        if 'aquatic' in fl:
            pref += ['sea']
        pref += roles + [p for p in named if p in BEASTS]
    if 'undead' in fl:
        if 'mounted' in fl:
            pref += ['undeadcav']
        if 'ethereal' in fl or 'flying' in fl and 'animal' not in fl:
            pref += ['spirit']
        if 'animal' in fl:
            pref += ['undeadbeast', 'bat' if 'flying' in fl else 'undeadbeast']
        if pa:
            pref += ['lich', 'death']
        pref += ['skeleton', 'zombie']
    if 'ethereal' in fl:
        pref += ['spirit']
    if 'demon' in fl:
        pref += ['spirit', 'ogre', 'troll'] if size >= 3 else ['goblin', 'spirit']
    if 'inanimate' in fl and 'undead' not in fl:
        pref += ['golem', 'tree']
    if 'animal' in fl:
        if 'aquatic' in fl:
            pref += ['seabeast']
        if 'flying' in fl:
            pref += ['bird']
        pref += ['wolf', 'bear', 'boar', 'cat', 'insect', 'spider', 'serpent'] if size >= 2 else ['rat', 'wolf', 'insect']
    if pa:
        # The strongest path leads; priests are holy.
        order = sorted(pa.items(), key=lambda kv: (-kv[1], kv[0]))
        pref += [k for k, _ in order]
    if 'aquatic' in fl or ('amphibian' in fl and 'animal' not in fl and size <= 3 and 'trident' in wn):
        pref += ['sea']
    if 'flying' in fl:
        pref += ['flyer', 'bird']
    if 'mounted' in fl:
        heavy = 'lance' in wn or any(a in an for a in ('plate', 'full', 'chain', 'scale'))
        pref += ['heavycav', 'lightcav'] if heavy else ['lightcav', 'heavycav']
    if size >= 4:
        pref += ['troll', 'ogre', 'icebeast', 'dragon']
    pref += roles
    ldr = m.get('flags3', '')
    if re.search(r'goodleader|expertleader|superiorleader', ldr) or re.search(
            r'commander|captain|lord|general|prince|king|chief|marshal|warlord|baron|noble|lieutenant', name):
        pref += ['leader']
    if 'stealthy' in fl:
        pref += ['stealth']
    ranged = [w for w in weaponnames(m) if w]
    if any('crossbow' in w or 'arbalest' in w for w in ranged):
        pref += ['crossbow']
    if any('bow' in w and 'crossbow' not in w for w in ranged):
        pref += ['bow']
    if any('sling' in w for w in ranged):
        pref += ['sling']
    if any(w in wn for w in ('spear', 'pike', 'halberd', 'javelin', 'trident', 'glaive', 'lance')):
        pref += ['spear']
    if any(w in wn for w in ('axe', 'hammer', 'maul', 'club', 'flail', 'morningstar', 'mace')):
        pref += ['axe']
    heavy = any(a in an for a in ('plate', 'full', 'tower shield', 'scale', 'chain', 'black steel'))
    if heavy:
        pref += ['heavy']
    if 'militia' in name or int(m.get('gcost', 10)) < 9:
        pref += ['militia']
    pref += ['sword', 'spear', 'heavy', 'axe', 'militia', 'stealth']
    out = []
    for p in pref:
        if p not in out:
            out.append(p)
    return out


def candidates(nr, m):
    seen, out = set(), []
    pref = preference(nr, m)
    for pool in pref:
        items = POOL[pool]
        k = (nr * 7) % len(items)
        for p in items[k:] + items[:k]:
            if p not in seen:
                seen.add(p)
                out.append(p)
    for pool in pref:
        for p in FALLBACK.get(pool, []):
            if p not in seen:
                seen.add(p)
                out.append(p)
    for p in ALL:
        if p not in seen:
            seen.add(p)
            out.append(p)
    return out


def colour(c):
    r, g, b = (min(255, max(0, int(round(float(x) * 255)))) for x in c.split(','))
    return (r << 16) | (g << 8) | b


NEUTRAL = 0x8a8478  # independents and monsters
GODS = 0xc8a040     # the pretender forms
typenations = {}
lineups = {}
pretenders = []
for n in sorted(nats):
    r = nats[n]
    if n < 5 or r.get('state') == 'free' or 'recruit' not in r:
        continue
    lst = [t for t in ilist(r['recruit']) if t > 0]
    lineups[n] = lst
    for t in lst:
        typenations.setdefault(t, [])
        if n not in typenations[t]:
            typenations[t].append(n)
    for t in ilist(r.get('pretenders', '')):
        if t > 0 and t not in pretenders:
            pretenders.append(t)

# The gods' forms, each chosen by hand for what its name says.
GODFORMS = {
    1772: 'trolls/troll-hero', 1773: MG+'silver-mage+female', 1774: 'drakes/hurricane', 1775: MO+'seaserpent',
    1776: 'drakes/armageddon', 1777: MG+'great-mage', 1778: NE+'ancient-lich', 1779: 'woses/wose-ancient',
    1780: MO+'yeti', 1781: MO+'gryphon', 1782: 'merfolk/siren', 1783: MO+'deep-tentacle',
    1784: NE+'dark-sorcerer+female', 1785: MO+'roc', 1786: MO+'icemonax/great-icemonax', 1787: 'woses/wose-elder',
    3200: 'ogres/ogre', 3201: MO+'jinn/jinn', 3202: DW+'sentinel', 3203: MO+'skeletal-dragon/skeletal-dragon',
    3204: NE+'lich', 3205: MO+'fire-dragon', 3206: 'merfolk/enchantress', 3207: MO+'cuttlefish',
    3208: 'merfolk/triton', 3209: US+'draug', 3210: EL+'shyde', 3211: NE+'necromancer+female',
}
choice = {t: pic(p + '.png') for t, p in GODFORMS.items() if t in mons}
used = {n: set() for n in lineups}
for t in sorted(pretenders):
    if t not in mons or t in choice:
        continue
    taken = {choice[p] for p in pretenders if p in choice}
    m = mons[t]
    pref = [p for p in GRAND if p not in taken]
    # Human-shaped gods keep a human-shaped picture when one is free.
    c = [p for p in candidates(t, m) if p not in taken]
    grand = [p for p in pref if p in c[:12]]
    choice[t] = (grand or pref or c)[0]
for n in sorted(lineups):
    for t in lineups[n]:
        if t in choice or t not in mons:
            if t in choice:
                for k in typenations.get(t, []):
                    used[k].add(choice[t])
            continue
        nations = typenations[t]
        for p in candidates(t, mons[t]):
            if all(p not in used[k] for k in nations):
                choice[t] = p
                break
        for k in nations:
            used[k].add(choice[t])
for t in sorted(mons):
    if t not in choice:
        choice[t] = candidates(t, mons[t])[0]

SCALE = {1: 120, 2: 140, 3: 160, 4: 180, 5: 200, 6: 220}
attacks = {}
out = ['# The unit pictures (unitart): one row per monster type, numbered as in',
       '# monsters.txt. pic is the standing frame and attack the attack frame (the',
       '# second sprite frame, empty where the package has none), both paths under',
       '# the art package\'s images/units/; tc is the colour that takes the place of',
       '# the pictures\' magenta (the nation\'s, or a neutral one); scale is the',
       '# percent the data tool draws the picture at, larger for larger types.',
       '# Written by tools/unitart.py. Format: gamedata/FORMAT.md.',
       '%table unitart unitartrow 7001 gamedata/unitart.h gaps',
       '%field pic ref', '%field attack ref', '%field tc u32', '%field scale i16',
       '%end scale=-1', '']
for t in sorted(mons):
    if t == 0:  # no one
        continue
    m = mons[t]
    p = choice[t]
    if p not in attacks:
        attacks[p] = attackframe(p)
    size = max(1, min(6, int(m.get('size', 2))))
    w, h = pngsize(os.path.join(ART, p))
    sc = SCALE[size]
    if max(w, h) > 72:  # the package draws its great beasts in larger frames
        sc = max(SCALE[1], int(sc * (72 / max(w, h)) ** 0.5 + 0.5))
    tc = NEUTRAL
    if t in pretenders:
        tc = GODS
    elif t in typenations:
        tc = colour(nats[typenations[t][0]]['color'])
    line = f'{t}: pic="{p}"'
    if attacks[p]:
        line += f' attack="{attacks[p]}"'
    line += f' tc=0x{tc:06x} scale={sc}  # {m["name"]}'
    out.append(line)
open(f'{SRC}/gamedata/unitart.txt', 'w').write('\n'.join(out) + '\n')
print(f'{len(mons)} types, {len(set(choice.values()))} pictures, {len(pretenders)} pretender forms', file=sys.stderr)
