// The five reference texts as they ship: Windows-1252 bytes, CR LF line
// ends, and the content each window's readers rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assets.h"
#include "base/cp1252.h"

using namespace gt;

namespace {

// Lines of a CR LF text, without their ends (the text ends with CR LF).
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The same lines in UTF-8, as the windows show them.
std::vector<std::string> utf8Lines(const char* asset) {
    std::vector<std::string> out;
    for (const std::string& l : linesOf(assets::text(asset))) out.push_back(cp1252::toUtf8(l));
    return out;
}

struct TextCase {
    const char* asset;
    std::size_t chars;
    std::size_t lines;
};

const TextCase kTexts[] = {
    {"text/comandos.txt", 3516, 107},
    {"text/reglamento.txt", 18661, 325},
    {"text/npc.txt", 509, 25},
    {"text/npc_hostiles.txt", 518, 30},
    {"text/objetos.txt", 8575, 735},
};

TEST(ReferenceTexts, SizeLineEndsAndEncoding) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.asset);
        const std::string_view t = assets::text(c.asset);
        EXPECT_EQ(t.size(), c.chars);
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << "last line ended";
        std::size_t lineEnds = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto b = static_cast<unsigned char>(t[i]);
            if (b == '\r') {
                ASSERT_TRUE(i + 1 < t.size() && t[i + 1] == '\n') << "lone CR at " << i;
                ++lineEnds;
                ++i;
                continue;
            }
            ASSERT_NE(b, '\n') << "lone LF at " << i;
            // Printable Windows-1252 only: no other control byte, none of the
            // five bytes the code page leaves undefined.
            ASSERT_GE(b, 0x20) << "control byte at " << i;
            ASSERT_NE(b, 0x7F) << "at " << i;
            for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
                ASSERT_NE(b, undefined) << "undefined byte at " << i;
        }
        EXPECT_EQ(lineEnds, c.lines);
        EXPECT_EQ(linesOf(t).size(), c.lines);
    }
}

TEST(ReferenceTexts, SpanishLettersAreSingleWindows1252Bytes) {
    // "ñ" and accented vowels are stored as one byte each, never as UTF-8.
    const std::string_view npc = assets::text("text/npc.txt");
    EXPECT_NE(npc.find("Le\xF1" "ador"), std::string_view::npos);
    EXPECT_EQ(npc.find("\xC3\xB1"), std::string_view::npos);
    const std::string_view rules = assets::text("text/reglamento.txt");
    EXPECT_NE(rules.find("Reglamentaci\xF3n de los usuarios"), std::string_view::npos);
}

// --- Command help -------------------------------------------------------

struct CommandEntry {
    const char* syntax;
    int descriptionLines;
};

const CommandEntry kCommands[] = {
    {"/HORA", 1},
    {"/DONDE NICK", 2},
    {"/INFO NICK", 2},
    {"/INV NICK", 1},
    {"/NENE NROMAPA", 1},
    {"/REVIVIR NICK", 1},
    {"/SHOW SOS", 1},
    {"/TELEP NICK MAPA X Y", 3},
    {"/IRA NICK", 2},
    {"/SUM NICK", 2},
    {"/SMSG texto", 2},
    {"/RMSG texto", 2},
    {"/ECHAR NICK", 1},
    {"/BAN MOTIVO@NICK", 1},
    {"/UNBAN nick", 1},
    {"/SEGUIR", 2},
    {"/PERDON nick", 1},
    {"/BLOQ", 3},
    {"/TELEPLOC", 2},
    {"/REINICIAR", 4},
    {"/GMSG TEXTO", 1},
    {"/MOD NICK ORO 1000", 2},
    {"/MOD NICK EXP 1000", 2},
    {"/MOD NICK LEVEL 25", 2},
    {"/CONDEN", 1},
    {"/CC", 1},
    {"/DOBACKUP", 1},
    {"/APAGAR", 1},
    {"/BORRAR SOS", 1},
    {"/LLUVIA", 1},
    {"/ACC NUM", 1},
    {"/RACC NUM", 1},
    {"/INVISIBLE", 1},
    {"/CARCEL TIEMPO NICK", 1},
    {"/MOD NICK BODY NUM", 2},
    {"/MOD NICK HEAD NUM", 2},
    {"/MASSKILL", 1},
    {"/MATA", 2},
    {"/BORRAR SOS", 1},
    {"/CT MAP X Y", 1},
    {"/DT", 1},
    {"/RAJAR NICK", 1},
    {"/IPNICK NICK", 1},
};

TEST(CommandHelp, EntriesInOrderWithTheirDescriptionLines) {
    const std::vector<std::string> lines = utf8Lines("text/comandos.txt");
    // A syntax line is a line that begins with "/"; the lines after it up to
    // the next syntax line describe it.
    std::vector<std::pair<std::string, int>> entries;
    for (const std::string& l : lines) {
        ASSERT_FALSE(l.empty()) << "no empty lines in the command help";
        if (l[0] == '/')
            entries.emplace_back(l, 0);
        else {
            ASSERT_FALSE(entries.empty()) << "text before the first command: " << l;
            ++entries.back().second;
        }
    }
    ASSERT_EQ(entries.size(), std::size(kCommands));
    int descriptions = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(entries[i].first, kCommands[i].syntax);
        EXPECT_EQ(entries[i].second, kCommands[i].descriptionLines);
        descriptions += entries[i].second;
    }
    EXPECT_EQ(descriptions, 64);
}

// --- Rules ----------------------------------------------------------------

// Every numbered line of the rules in order: chapter headings (one number),
// section lines (two) and rules (three, or two in chapter 4), with the
// heading text where the numbering carries a title.
struct Numbered {
    const char* number;
    const char* heading;  // nullptr for a rule paragraph
};

const Numbered kRules[] = {
    {"1.1", "Validez del reglamento"},
    {"1.1.1", nullptr}, {"1.1.2", nullptr},
    {"1.2", "Reglas y sus Actualizaciones"},
    {"1.2.1", nullptr}, {"1.2.2", nullptr}, {"1.2.3", nullptr},
    {"1.3", "Identificadores Personales"},
    {"1.3.1", nullptr}, {"1.3.2", nullptr}, {"1.3.3", nullptr}, {"1.3.4", nullptr},
    {"2", "Reglamentación de los usuarios"},
    {"2.1", "Uso de bugs y programas externos no autorizados"},
    {"2.1.1", nullptr}, {"2.1.2", nullptr}, {"2.1.3", nullptr}, {"2.1.4", nullptr},
    {"2.1.5", nullptr},
    {"2.2", "Macreo Aceptable"},
    {"2.2.1", nullptr}, {"2.2.2", nullptr}, {"2.2.3", nullptr}, {"2.2.4", nullptr},
    {"2.3", "Libre circulación y bloqueos"},
    {"2.3.1", nullptr}, {"2.3.2", nullptr}, {"2.3.3", nullptr}, {"2.3.4", nullptr},
    {"2.3.4", nullptr}, {"2.3.5", nullptr},
    {"2.4", "Discrepancias con decisiones de nuestro personal"},
    {"2.4.1", nullptr}, {"2.4.2", nullptr}, {"2.4.3", nullptr}, {"2.4.4", nullptr},
    {"2.4.5", nullptr}, {"2.4.6", nullptr}, {"2.4.7", nullptr}, {"2.4.8", nullptr},
    {"2.5", "Creación de personajes."},
    {"2.5.1", nullptr}, {"2.5.2", nullptr}, {"2.5.3", nullptr}, {"2.5.4", nullptr},
    {"2.6", "Expulsiones y Sanciones"},
    {"2.6.1", nullptr}, {"2.6.2", nullptr}, {"2.6.3", nullptr}, {"2.6.4", nullptr},
    {"2.6.5", nullptr}, {"2.6.7", nullptr},
    {"2.7", "Objetos de GMs e intercambios de objetos"},
    {"2.7.1", nullptr}, {"2.7.2", nullptr},
    {"3", "Reglamentación de GMs y miembros del Staff"},
    {"3.1", "Admisión y permanencia"},
    {"3.1.1", nullptr}, {"3.1.2", nullptr}, {"3.1.3", nullptr},
    {"3.2", "Manual  de procedimientos"},
    {"3.2.1", nullptr},
    {"3.3", "Comportamiento adecuado"},
    {"3.3.1", nullptr},
    {"3.4", "Relaciones de los GMs"},
    {"3.4.1", nullptr},
    {"3.5", "Frecuencia de entrada"},
    {"3.5.1", nullptr},
    {"3.6", "Confidencialidad"},
    {"3.6.1", nullptr}, {"3.6.2", nullptr}, {"3.6.3", nullptr},
    {"3.7", "Coordinación y organización"},
    {"3.7.1", nullptr},
    {"3.8", "Discusiones internas"},
    {"3.8.1", nullptr},
    {"3.9", "Exposición publica"},
    {"3.9.1", nullptr}, {"3.9.2", nullptr},
    {"3.10", "Falta a procedimientos y reglamentos"},
    {"3.10.1", nullptr},
    {"4", "Aclaraciones Importantes"},
    {"4.1", nullptr}, {"4.2", nullptr}, {"4.3", nullptr}, {"4.4", nullptr},
    {"4.5", nullptr}, {"4.6", nullptr}, {"4.7", nullptr}, {"4.8", nullptr},
};

TEST(Rules, HeadingsAndNumberingInOrder) {
    const std::vector<std::string> lines = utf8Lines("text/reglamento.txt");
    // A number, a run of spaces, the text. Any line that begins with a digit
    // must be one of these: a wrapped line never starts with a number.
    const std::regex numbered(R"(^(\d+(?:\.\d+)*) {2,}(\S.*)$)");
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& l : lines) {
        if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0]))) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, numbered)) << l;
        found.emplace_back(m[1], m[2]);
    }
    ASSERT_EQ(found.size(), std::size(kRules));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(kRules[i].number);
        EXPECT_EQ(found[i].first, kRules[i].number);
        if (kRules[i].heading) { EXPECT_EQ(found[i].second, kRules[i].heading); }
    }
    // No chapter-1 heading: the text opens with section 1.1.
    EXPECT_EQ(lines.front().rfind("1.1 ", 0), 0u) << lines.front();
}

TEST(Rules, ListsGameNamesAndTheCharacterPage) {
    const std::vector<std::string> lines = utf8Lines("text/reglamento.txt");
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    // Short bulleted lists, in more than one rule.
    int bullets = 0, lists = 0;
    bool inList = false;
    for (const std::string& l : lines) {
        const bool bullet = l.rfind("   - ", 0) == 0;
        bullets += bullet;
        lists += bullet && !inList;
        inList = bullet;
    }
    EXPECT_GE(lists, 2);
    EXPECT_LE(bullets, 15);
    EXPECT_NE(all.find("Velmora Online"), std::string::npos);
    EXPECT_NE(all.find("Velmora-Online"), std::string::npos);
    // Rule 2.4.7 points to the character-control page, a reserved example
    // domain; the address sits whole on one line.
    const std::size_t r247 = all.find("\n2.4.7 ");
    const std::size_t r248 = all.find("\n2.4.8 ");
    ASSERT_NE(r247, std::string::npos);
    const std::size_t url = all.find("https://personajes.velmora.example/", r247);
    EXPECT_LT(url, r248);
}

// --- NPC lists ------------------------------------------------------------

TEST(NpcLists, CommonNpcLinesExactly) {
    const std::vector<std::string> expected = {
        "NPC 1 =  Aldeano",       "NPC 5 =  Sacerdote",     "NPC 6 =  Guardia Imperial",
        "NPC 8 =  Comida",        "NPC 10 = Bardo",         "NPC 12 = Sastre",
        "NPC 13 = Gobernador",    "NPC 14 = Pociones",      "NPC 15 = Tabernero",
        "NPC 33 = Leñador",       "NPC 36 = Banquero",      "NPC 41 = Pescador",
        "NPC 45 = Espiritu",      "NPC 46 = Mago de Ulla",  "NPC 47 = Mago de Nix",
        "NPC 51 = Mago de Banderbill", "NPC 61 = Mago de Lindos", "NPC 48 = Minero",
        "NPC 55 = Armas",         "NPC 56 = Armaduras",     "NPC 60 = Entrenador",
        "NPC 98 = Enlistar Caos", "NPC 72 = Enlistar Armada", "NPC 80 = Mercader",
        "NPC 83 = Druida",
    };
    EXPECT_EQ(utf8Lines("text/npc.txt"), expected);
}

TEST(NpcLists, HostileNpcLinesExactly) {
    const std::vector<std::string> expected = {
        "NPC520 Dragon",         "NPC521 Araña gigante",   "NPC522 Orco",
        "NPC523 Orco",           "NPC524 Orco",            "NPC525 Aguila",
        "NPC526 Araña gigante",  "NPC530 Bandido",         "NPC531 Caballero klox",
        "NPC532 Aguila",         "NPC533 Cuervo",          "NPC534 Hormiga Gigante",
        "NPC535 Hormiga",        "NPC536 Rata",            "NPC537 Beholder",
        "NPC538 Oso pardo",      "NPC539 Torguga gigante", "NPC540 Duende",
        "NPC541 Ogro",           "NPC542 Gran Dragon Rojo", "NPC543 Demonio",
        "NPC548 Leviatán",       "NPC549 Orco Brujo",      "NPC550 Bruja",
        "NPC551 Mago malvado",   "NPC552 Golem",           "NPC553 Medusa",
        "NPC554 Liche",          "NPC555 Lord Orco",       "NPC557 Jabalí Salvaje",
    };
    EXPECT_EQ(utf8Lines("text/npc_hostiles.txt"), expected);
}

// --- Objects --------------------------------------------------------------

struct ObjectSection {
    int number = 0;
    std::string line;  // the section line as written
    bool hasName = false;
    std::string name;
    int emptyLinesAfter = 0;
};

// Reads the list strictly: a section line, an optional "Name=" line, empty
// lines. Anything else fails the test that calls it.
std::vector<ObjectSection> parseObjects(const std::vector<std::string>& lines) {
    const std::regex section(R"(^\[(OBJ|Obj)(\d+)(\]?)( ?)$)");
    std::vector<ObjectSection> out;
    for (const std::string& l : lines) {
        std::smatch m;
        if (std::regex_match(l, m, section)) {
            out.push_back({std::stoi(m[2]), l, false, "", 0});
        } else if (l.rfind("Name=", 0) == 0) {
            EXPECT_FALSE(out.empty());
            if (out.empty()) continue;
            EXPECT_FALSE(out.back().hasName) << "second name in " << out.back().line;
            EXPECT_EQ(out.back().emptyLinesAfter, 0) << "name after an empty line";
            out.back().hasName = true;
            out.back().name = l.substr(5);
        } else {
            EXPECT_EQ(l, "") << "unexpected line";
            if (!out.empty()) ++out.back().emptyLinesAfter;
        }
    }
    return out;
}

TEST(Objects, BuildOfTheList) {
    const std::vector<std::string> lines = utf8Lines("text/objetos.txt");
    const std::vector<ObjectSection> s = parseObjects(lines);
    ASSERT_EQ(s.size(), 243u);

    std::set<int> distinct;
    int names = 0, trailingSpace = 0, doubleGap = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(s[i].line);
        distinct.insert(s[i].number);
        names += s[i].hasName;
        if (!s[i].line.empty() && s[i].line.back() == ' ') ++trailingSpace;
        if (i > 0) { EXPECT_LE(s[i - 1].number, s[i].number) << "ascending"; }
        if (i + 1 < s.size()) {
            EXPECT_TRUE(s[i].emptyLinesAfter == 1 || s[i].emptyLinesAfter == 2);
            doubleGap += s[i].emptyLinesAfter == 2;
        }
        if (s[i].hasName) { EXPECT_FALSE(s[i].name.empty()); }
    }
    EXPECT_EQ(distinct.size(), 242u);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 560);
    EXPECT_EQ(names, 242);
    EXPECT_EQ(trailingSpace, 9);
    EXPECT_EQ(doubleGap, 8);
    // Gaps in the numbering.
    EXPECT_LT(distinct.size(), 560u);
}

TEST(Objects, Irregularities) {
    const std::vector<std::string> lines = utf8Lines("text/objetos.txt");
    const std::vector<ObjectSection> s = parseObjects(lines);
    ASSERT_FALSE(s.empty());

    // 527 twice, with different names; the only repeated number.
    std::vector<const ObjectSection*> s527;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].number == 527) s527.push_back(&s[i]);
        if (i > 0 && s[i].number == s[i - 1].number) { EXPECT_EQ(s[i].number, 527); }
    }
    ASSERT_EQ(s527.size(), 2u);
    EXPECT_TRUE(s527[0]->hasName && s527[1]->hasName);
    EXPECT_NE(s527[0]->name, s527[1]->name);

    // Section 13 has no name, only its empty line.
    for (const ObjectSection& o : s) {
        if (o.number != 13) continue;
        EXPECT_FALSE(o.hasName);
        EXPECT_EQ(o.emptyLinesAfter, 1);
    }
    // One section line in mixed case and without its bracket; every other is
    // "[OBJn]", some followed by a space.
    int mixed = 0;
    for (const ObjectSection& o : s) {
        if (o.line == "[Obj356") {
            ++mixed;
            continue;
        }
        const std::string plain = "[OBJ" + std::to_string(o.number) + "]";
        EXPECT_TRUE(o.line == plain || o.line == plain + " ") << o.line;
    }
    EXPECT_EQ(mixed, 1);
    // The list ends with the last section's name: no empty line after it.
    EXPECT_EQ(s.back().emptyLinesAfter, 0);
    EXPECT_EQ(lines.back().rfind("Name=", 0), 0u);
}

TEST(Objects, FirstAndLastRows) {
    const std::vector<std::string> lines = utf8Lines("text/objetos.txt");
    const std::vector<std::string> head = {
        "[OBJ1]",  "Name=Manzana Roja",   "", "[OBJ2]",  "Name=Espada larga",   "",
        "[OBJ3]",  "Name=Hacha",          "", "[OBJ9]",  "Name=Horquilla",      "",
        "[OBJ10]", "Name=Cofre abierto",  "", "[OBJ11]", "Name=Cofre cerrado",  "",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 18), head);

    const std::vector<ObjectSection> s = parseObjects(lines);
    auto nameOf = [&](int number) -> std::string {
        for (const ObjectSection& o : s)
            if (o.number == number) return o.name;
        return "<missing>";
    };
    EXPECT_EQ(nameOf(552), "Flecha + 2");
    EXPECT_EQ(nameOf(553), "Flecha + 3");
    EXPECT_EQ(nameOf(557), "Armadura Imperial Pesada Mujer (Elite)");
    EXPECT_EQ(nameOf(558), "Túnica de mago del Caos Enano");
    EXPECT_EQ(nameOf(559), "Daga de Plata");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().number, 560);
    EXPECT_EQ(s.back().line, "[OBJ560]");
}

}  // namespace
