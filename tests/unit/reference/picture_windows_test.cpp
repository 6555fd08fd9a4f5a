// The map, credits and configuration windows: their designs and how they open.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "forms/reference/frmConfigurar.h"
#include "forms/reference/frmCreditos.h"
#include "forms/reference/frmMapa.h"
#include "base/cp1252.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

const ControlDesign& control(const FormDesign& d, const char* name) {
    const int slot = d.slotOf(name);
    EXPECT_GE(slot, 0) << name;
    return d.controls.at(static_cast<std::size_t>(slot));
}

// A picture box's size against its picture is what the user sees of it.
void expectBox(const ControlDesign& c, int left, int top, int width, int height) {
    EXPECT_EQ(c.left, left) << c.name;
    EXPECT_EQ(c.top, top) << c.name;
    EXPECT_EQ(c.width, width) << c.name;
    EXPECT_EQ(c.height, height) << c.name;
}

TEST(PictureWindows, MapDesign) {
    const FormDesign& d = frmMapa::Design();
    EXPECT_EQ(d.caption, "Mapa Velmora Online");
    EXPECT_EQ(d.border, BorderKind::SizableToolWindow);
    EXPECT_EQ(d.clientWidth, 7500);
    EXPECT_EQ(d.clientHeight, 7365);
    EXPECT_FALSE(d.backColor.has_value());
    EXPECT_FALSE(d.hasIcon);
    EXPECT_FALSE(d.showInTaskbar);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    EXPECT_EQ(d.picture, "");
    ASSERT_EQ(d.controls.size(), 2u);

    const ControlDesign& map = control(d, "map");
    EXPECT_EQ(map.kind, ControlKind::PictureBox);
    // A little larger than the client area, so its right and bottom edges
    // stay hidden.
    expectBox(map, 0, 0, 7575, 7455);
    EXPECT_EQ(map.picture, "pictures/map.jpg");
    EXPECT_FALSE(map.backColor.has_value());
    EXPECT_EQ(map.container, "");

    const ControlDesign& note = control(d, "Label1");
    EXPECT_EQ(note.kind, ControlKind::Label);
    EXPECT_EQ(note.container, "map");
    EXPECT_EQ(note.text, "En la proxima versi\xC3\xB3n se agregara informaci\xC3\xB3n de cada mapa");
    EXPECT_TRUE(note.transparent);
    EXPECT_TRUE(note.wordWrap);
    EXPECT_EQ(note.alignment, Alignment::Left);
    EXPECT_FALSE(note.foreColor.has_value());
    EXPECT_FALSE(note.backColor.has_value());
    EXPECT_EQ(note.fontName, "");
}

TEST(PictureWindows, CreditsDesign) {
    const FormDesign& d = frmCreditos::Design();
    EXPECT_EQ(d.caption, "Creditos");
    EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
    EXPECT_EQ(d.clientWidth, 5130);
    EXPECT_EQ(d.clientHeight, 3480);
    EXPECT_EQ(d.backColor, Color{0});
    EXPECT_FALSE(d.hasIcon);
    EXPECT_FALSE(d.showInTaskbar);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    ASSERT_EQ(d.controls.size(), 2u);

    const ControlDesign& pic = control(d, "Picture1");
    EXPECT_EQ(pic.kind, ControlKind::PictureBox);
    // 185 x 233 pixels: the picture's right edge cut off, a strip of black
    // below it.
    expectBox(pic, 0, 0, 2775, 3495);
    EXPECT_EQ(pic.picture, "pictures/credits.jpg");
    EXPECT_EQ(pic.backColor, Color{0});

    const ControlDesign& note = control(d, "Label1");
    EXPECT_EQ(note.kind, ControlKind::Label);
    EXPECT_EQ(note.text, frmCreditos::kNote);
    EXPECT_EQ(note.foreColor, Color{0x000000FF});
    EXPECT_EQ(note.alignment, Alignment::Center);
    EXPECT_TRUE(note.wordWrap);
    EXPECT_TRUE(note.transparent);
    EXPECT_EQ(note.fontName, "");
    EXPECT_EQ(note.container, "");
}

// One line of 195 Windows-1252 characters: the fixed opening, an address
// under a reserved example domain, " - " and the advertisement.
TEST(PictureWindows, CreditsNote) {
    const std::string note = frmCreditos::kNote;
    std::vector<char32_t> bad;
    const std::string ansi = cp1252::fromUtf8(note, &bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(ansi.size(), 195u);
    EXPECT_EQ(note.find_first_of("\r\n"), std::string::npos);

    const std::string opening = "Cualquier duda y/o consulta mandame un mail a ";
    ASSERT_EQ(note.rfind(opening, 0), 0u);
    const std::size_t dash = note.find(" - ", opening.size());
    ASSERT_NE(dash, std::string::npos);
    const std::string address = note.substr(opening.size(), dash - opening.size());
    EXPECT_EQ(address.find(' '), std::string::npos);
    EXPECT_NE(address.find('@'), std::string::npos);
    EXPECT_EQ(address.substr(address.size() - 8), ".example");
    EXPECT_GT(note.size(), dash + 3);
}

TEST(PictureWindows, ConfigurationWindowIsEmpty) {
    const FormDesign& d = frmConfigurar::Design();
    EXPECT_EQ(d.caption, "Configurar Gm Tolvane");
    EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
    EXPECT_EQ(d.clientWidth, 4680);
    EXPECT_EQ(d.clientHeight, 3195);
    EXPECT_EQ(d.backColor, Color{0});
    EXPECT_TRUE(d.controls.empty());
}

// Opened from the main menu, each window shows its design-time content;
// closed and opened again, the same; one instance at a time.
TEST(PictureWindows, OpenCloseAndOpenAgain) {
    test::Harness h;
    h.startToMainMenu();
    const std::string mapNote = h.form<frmMapa>().design().controls[1].text;

    h.click<frmMain>("cmdMapa");
    h.click<frmMain>("cmdCreditos");
    frmMapa& map = h.form<frmMapa>();
    frmCreditos& credits = h.form<frmCreditos>();
    ASSERT_TRUE(map.loaded() && map.visible());
    ASSERT_TRUE(credits.loaded() && credits.visible());
    EXPECT_EQ(h.text<frmMapa>("Label1"), mapNote);
    EXPECT_EQ(h.text<frmCreditos>("Label1"), frmCreditos::kNote);
    // Labels take no focus.
    EXPECT_EQ(credits.focusSlot(), -1);

    h.app.closeRequested(map);
    h.app.closeRequested(credits);
    EXPECT_FALSE(map.loaded());
    EXPECT_FALSE(credits.loaded());
    EXPECT_TRUE(h.form<frmMain>().visible());

    h.click<frmMain>("cmdMapa");
    h.click<frmMain>("cmdMapa");
    EXPECT_TRUE(map.loaded() && map.visible());
    EXPECT_EQ(h.text<frmMapa>("Label1"), mapNote);
    EXPECT_FALSE(h.form<frmConfigurar>().loaded());
}

}  // namespace
